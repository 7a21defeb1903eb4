// The data type family: compare, parse/render, scan-text and indexing
// implementations, and the data type manager that dispatches requests to
// them by data-type name.
//
// Names and references. A data-type name is a type ("bible") or a type, '+'
// and a qualifier ("strongs+h", "bible+kjv"); it never contains '.'. A
// reference is a name, '.', and a value ("bible.64.3.16"); the text before the
// first '.' is its data type (see core/datatypes/data_type_names.h).
//
// Text. Text arguments are NUL-terminated 16-bit arrays; null counts as
// empty. Text handed out is a new array (array new) that the receiver deletes
// with array delete; an array of texts is an array new of pointers, each text
// allocated separately; the receiver deletes each text, then the array.
//
// Results. 0 is success, negative a failure. An implementation answers
// E_NOTIMPL from Parse, Render, MultiParse, MultiRender, Compare, ScanText or
// MakeIndexReferences to decline: the manager then answers with its own
// fallback. Any other failure is raised by the manager.
#pragma once

#include <cstdint>
#include <utility>

#include "core/interfaces/unknown.h"

namespace XmlDom {
class XmlElement;
}

// Compare relations: bits of the mask a compare is asked about and of the
// relations it answers. A value without extent is a point (start = end).
inline constexpr uint32_t dtCompareEqual = 1;           // same start and end
inline constexpr uint32_t dtCompareLessThan = 2;        // left wholly before right
inline constexpr uint32_t dtCompareGreaterThan = 4;     // left wholly after right
inline constexpr uint32_t dtCompareLeftInRight = 8;     // left within right
inline constexpr uint32_t dtCompareRightInLeft = 16;    // right within left
inline constexpr uint32_t dtCompareIntersect = 32;      // at least one shared point
inline constexpr uint32_t dtCompareStartsBefore = 64;
inline constexpr uint32_t dtCompareStartsEqual = 128;
inline constexpr uint32_t dtCompareStartsAfter = 256;
inline constexpr uint32_t dtCompareEndsBefore = 512;
inline constexpr uint32_t dtCompareEndsEqual = 1024;
inline constexpr uint32_t dtCompareEndsAfter = 2048;
// Not a relation but a request flag: values of different subtypes may be
// compared. Implementations that honour it echo it in their answer.
inline constexpr uint32_t dtCompareCrossSubtype = 4096;

// The answers of a text order standing in for a real compare.
inline constexpr uint32_t kCompareOrderedBefore = 0x242;  // less-than, starts and ends before
inline constexpr uint32_t kCompareOrderedEqual = 0x4B9;   // equal, in, intersect, starts and ends equal
inline constexpr uint32_t kCompareOrderedAfter = 0x904;   // greater-than, starts and ends after

// One reference found in running text. The hit owns its reference text; an
// array of hits is allocated with array new and deleted by its receiver with
// array delete, which frees the texts too.
struct DataTypeScanTextHit {
  char16_t* reference = nullptr;  // NUL-terminated, allocated with array new
  uint32_t start = 0;             // first unit of the match in the scanned text
  uint32_t length = 0;            // units of the match
  uint32_t quality = 0;           // the parse score of the match, 0 to 100

  DataTypeScanTextHit() = default;
  DataTypeScanTextHit(const DataTypeScanTextHit&) = delete;
  DataTypeScanTextHit& operator=(const DataTypeScanTextHit&) = delete;
  DataTypeScanTextHit(DataTypeScanTextHit&& other) noexcept
      : reference(std::exchange(other.reference, nullptr)),
        start(other.start),
        length(other.length),
        quality(other.quality) {}
  DataTypeScanTextHit& operator=(DataTypeScanTextHit&& other) noexcept {
    if (this != &other) {
      delete[] reference;
      reference = std::exchange(other.reference, nullptr);
      start = other.start;
      length = other.length;
      quality = other.quality;
    }
    return *this;
  }
  ~DataTypeScanTextHit() { delete[] reference; }
};

// Defined with the objects the manager hands to scripts.
class DIQelDataTypes;
class DIQelDataTypeParseResult;
class DIQelDataTypeMultiParseResult;
class DIQelDataTypeScanTextResults;
// The manager's table of the thirteen relation constants by name; the
// manager keeps it.
class DataTypeConstantTable;
class DIQelMetadata;
class DIQelBaggage;

// One data type's definition: its titles by language. `language` is a list
// of tags separated by blanks, most preferred first; a null or empty `type`
// asks for the plain title. An empty title is a success.
VESTAMAR_DECLARE_INTERFACE(IQelDataType);
class IQelDataType : public virtual IUnknown {
 public:
  virtual HRESULT GetTitle(const char16_t* language, const char16_t* type, char16_t** title) = 0;
  virtual HRESULT GetSortTitle(const char16_t* language, const char16_t* type, char16_t** title) = 0;
};

// The definition as page scripts see it. Name, Title and SortTitle answer 0
// or 1; Metadata and Baggage make a new script object that the caller owns.
VESTAMAR_DECLARE_INTERFACE(DIQelDataType);
class DIQelDataType : public virtual IUnknown {
 public:
  virtual HRESULT Parent(IUnknown** parent) = 0;
  virtual HRESULT Name(char16_t** name) = 0;
  virtual HRESULT Title(const char16_t* language, const char16_t* type, char16_t** title) = 0;
  virtual HRESULT SortTitle(const char16_t* language, const char16_t* type, char16_t** title) = 0;
  virtual HRESULT Metadata(DIQelMetadata** metadata) = 0;
  virtual HRESULT Baggage(DIQelBaggage** baggage) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeCompare);
class IQelDataTypeCompare : public virtual IUnknown {
 public:
  // Which relations of `mask` hold between two references of one data type.
  virtual HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                          uint32_t* relations) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeCompareEx);
class IQelDataTypeCompareEx : public virtual IUnknown {
 public:
  // 0 when the relation named by `op` holds, 1 when it does not or `op` is
  // unknown. The twelve relation names ("equal", "less-than", ...) match
  // exactly; implementations may know further names.
  virtual HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeParseRender);
class IQelDataTypeParseRender : public virtual IUnknown {
 public:
  // Reads one reference from free text; the score rates the reading, 100
  // for a certain one.
  virtual HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                        char16_t** reference, int32_t* score) = 0;
  // Display text of a reference in a language and an implementation-defined
  // style ("short", "long", ...).
  virtual HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                         char16_t** text) = 0;
  // Reads every reference in the input.
  virtual HRESULT MultiParse(const char16_t* dataType, const char16_t* input,
                             const char16_t* language, uint32_t* count, char16_t*** references,
                             int32_t* score) = 0;
  // Display text of several references of one data type.
  virtual HRESULT MultiRender(uint32_t count, const char16_t* const* references,
                              const char16_t* language, const char16_t* style, char16_t** text) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeScanText);
class IQelDataTypeScanText : public virtual IUnknown {
 public:
  // The references of the data type found in running text.
  virtual HRESULT ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language,
                           uint32_t* count, DataTypeScanTextHit** hits) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeIndexing);
class IQelDataTypeIndexing : public virtual IUnknown {
 public:
  // The references under which an index files `reference`. No implementation
  // produces them; every one declines.
  virtual HRESULT MakeIndexReferences(const char16_t* reference, char16_t** first,
                                      char16_t** second) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeImplInit);
class IQelDataTypeImplInit : public virtual IUnknown {
 public:
  // `dataType` is the definition object, deleted as soon as Init returns (copy
  // what is needed); `element` is the definition's element that named the
  // implementation, or null.
  virtual HRESULT Init(IUnknown* dataType, const XmlDom::XmlElement* element) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeImplementations);
class IQelDataTypeImplementations : public virtual IUnknown {
 public:
  // Each hands out the interface `iid` of the implementation that serves the
  // name (and language), or of the manager when none does.
  virtual HRESULT GetCompareImpl(const char16_t* dataType, InterfaceId iid, void** out) = 0;
  virtual HRESULT GetIndexingImpl(const char16_t* dataType, InterfaceId iid, void** out) = 0;
  virtual HRESULT GetParseRenderImpl(const char16_t* dataType, const char16_t* language,
                                     InterfaceId iid, void** out) = 0;
  virtual HRESULT GetScanTextImpl(const char16_t* dataType, const char16_t* language,
                                  InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeManager);
class IQelDataTypeManager : public virtual IUnknown {
 public:
  // A new definition object for a known name; null for an unknown one.
  virtual HRESULT GetDataType(const char16_t* name, InterfaceId iid, void** out) = 0;
  // A new string list of every data-type name, and their number.
  virtual HRESULT GetDataTypeNames(InterfaceId iid, void** names, uint32_t* count) = 0;
  virtual HRESULT GetDataTypeCount(uint32_t* count) = 0;
  // The definition object of the index-th name in name order; null outside.
  virtual HRESULT GetDataTypeByIndex(uint32_t index, InterfaceId iid, void** out) = 0;
  // The change stamp of the definitions held.
  virtual HRESULT GetLastUpdate(int32_t* stamp) = 0;
  virtual HRESULT GetDataTypeFromAlias(const char16_t* alias, const char16_t* language,
                                       InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeManager2);
class IQelDataTypeManager2 : public virtual IQelDataTypeManager {
 public:
  // The alias that fits the language best; null when there is none.
  virtual HRESULT GetAlias(const char16_t* dataType, const char16_t* language, char16_t** alias) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeManager3);
class IQelDataTypeManager3 : public virtual IQelDataTypeManager2 {
 public:
  // Rereads every definition.
  virtual HRESULT Refresh() = 0;
};

// The manager as report pages see it: results are objects, not raw arrays.
VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeManager);
class DIQelDataTypeManager : public virtual IUnknown {
 public:
  // 0 when the parent answers DIQelDataTypeManager, 1 otherwise.
  virtual HRESULT Parent(IUnknown** parent) = 0;
  virtual HRESULT DataTypes(DIQelDataTypes** collection) = 0;
  // The relation constants by name; the manager keeps the table.
  virtual HRESULT Constants(const DataTypeConstantTable** table) = 0;
  // 0 with a new result object, 1 when nothing was read.
  virtual HRESULT Parse(const char16_t* dataType, const char16_t* input, const char16_t* language,
                        DIQelDataTypeParseResult** result) = 0;
  virtual HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                         char16_t** text) = 0;
  // 0 with a new result object, 1 when the parse failed.
  virtual HRESULT MultiParse(const char16_t* dataType, const char16_t* input,
                             const char16_t* language, DIQelDataTypeMultiParseResult** result) = 0;
  // `references` is any object that offers the string list interface.
  virtual HRESULT MultiRender(IUnknown* references, const char16_t* language, const char16_t* style,
                              char16_t** text) = 0;
  virtual HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t mask,
                          uint32_t* relations) = 0;
  // 0 also when no data type has the alias (null out); 1 when the lookup failed.
  virtual HRESULT GetDataTypeFromAlias(const char16_t* alias, const char16_t* language,
                                       DIQelDataType** dataType) = 0;
  // 0 with a new results object, 1 when the scan failed.
  virtual HRESULT ScanText(const char16_t* dataType, const char16_t* text, const char16_t* language,
                           DIQelDataTypeScanTextResults** results) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeManager2);
class DIQelDataTypeManager2 : public virtual DIQelDataTypeManager {
 public:
  virtual HRESULT CompareEx(const char16_t* left, const char16_t* right, const char16_t* op,
                            bool* holds) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeManager3);
class DIQelDataTypeManager3 : public virtual DIQelDataTypeManager2 {
 public:
  virtual HRESULT GetAlias(const char16_t* dataType, const char16_t* language, char16_t** alias) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelDataTypeManager4);
class DIQelDataTypeManager4 : public virtual DIQelDataTypeManager3 {
 public:
  virtual HRESULT Refresh() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeManagerProvider);
class IQelDataTypeManagerProvider : public virtual IUnknown {
 public:
  // 0 when the held manager answers `iid`; 1 when none is held or it lacks
  // the interface; E_POINTER for a null out pointer.
  virtual HRESULT QueryDataTypeManager(InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelDataTypeManagerConsumer);
class IQelDataTypeManagerConsumer : public virtual IUnknown {
 public:
  // 0 when a manager is now held; 1 when `manager` is null or is no manager.
  virtual HRESULT SetDataTypeManager(IUnknown* manager) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelFileManagerConsumer);
class IQelFileManagerConsumer : public virtual IUnknown {
 public:
  virtual HRESULT SetFileManager(IUnknown* fileManager) = 0;
};

// The interfaces through which tools reach an opened resource's search
// articles and text ranges. A range is an object of the resource passed as
// its IUnknown. New texts are new[] arrays of 16-bit units that the caller
// deletes with delete[]; new ranges are deleted through IUnknown; arrays of
// texts or ranges are new[] arrays whose items the caller deletes too. A
// reserved argument is passed as 0 and ignored.
//
// Operations held only as slots, Call(SlotTag<slot>, ...), are not provided
// on this platform; they keep their places (slot n + 2 is operation n of an
// interface, those of the interface it extends counted first) and answer what
// their comment says without reading their arguments.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"
#include "core/interfaces/unprovided.h"

// An opened resource; tools cast it to the interfaces below.
VESTAMAR_DECLARE_INTERFACE(IQelResource);
class IQelResource : public virtual IUnknown {
 public:
  // New copies of the title and the sort title.
  virtual HRESULT GetTitle(char16_t** title) = 0;
  virtual HRESULT GetSortTitle(char16_t** title) = 0;
  // 0 while the resource can be used.
  virtual HRESULT IsAvailable() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchArticleConvert);
class IQelResourceSearchArticleConvert : public virtual IUnknown {
 public:
  // The position text of a search article, or of a hit in it (`hit` null
  // for the article itself).
  virtual HRESULT ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit,
                                                 std::uint32_t reserved, char16_t** position) = 0;
  // The data types with references at that position, the reference of one
  // data type there, and all its references there.
  virtual HRESULT ConvertSearchArticleToTextReferences(const char16_t* article, const char16_t* hit,
                                                       std::uint32_t option, std::uint32_t* count,
                                                       char16_t*** names) = 0;
  virtual HRESULT ConvertSearchArticleToReference(const char16_t* article, const char16_t* hit,
                                                  const char16_t* dataType, std::uint32_t reserved,
                                                  char16_t** reference) = 0;
  virtual HRESULT ConvertSearchArticleToReferences(const char16_t* article, const char16_t* hit,
                                                   const char16_t* dataType, std::uint32_t countArgument,
                                                   std::uint32_t reserved, std::uint32_t* count,
                                                   char16_t*** references) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchArticleInfo);
class IQelResourceSearchArticleInfo : public virtual IUnknown {
 public:
  // 0 when the search article and hit name a place of the resource.
  virtual HRESULT IsValidSearchArticle(const char16_t* article, const char16_t* hit) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeText);
class IQelResourceTextRangeText : public virtual IUnknown {
 public:
  // The range's text in an output format ("plain", "plain-lang", ...).
  virtual HRESULT GetText(IUnknown* range, const char16_t* format, std::uint32_t reserved, char16_t** text) = 0;
  // Not provided: logs the port notice and answers -1.
  virtual HRESULT Call(SlotTag<4>, IUnknown* range) = 0;
};

// Bits of CompareEndPoints' `which`: the two ends compared, the first bit
// set deciding.
inline constexpr std::uint32_t kTextRangeStartToStart = 0x1;
inline constexpr std::uint32_t kTextRangeStartToEnd = 0x2;
inline constexpr std::uint32_t kTextRangeEndToStart = 0x4;
inline constexpr std::uint32_t kTextRangeEndToEnd = 0x8;

// Bits of SetEndPoint's `which`, applied in this order: the other range's
// end named first is copied into this range's end named second.
inline constexpr std::uint32_t kTextRangeSetStartFromStart = 0x1;
inline constexpr std::uint32_t kTextRangeSetEndFromStart = 0x2;
inline constexpr std::uint32_t kTextRangeSetStartFromEnd = 0x4;
inline constexpr std::uint32_t kTextRangeSetEndFromEnd = 0x8;

// The end of a range that Move and GetPositionInfo work on: this value for
// the start, any other for the end.
inline constexpr std::int32_t kTextRangeStart = 1;

// Move kinds.
inline constexpr std::int32_t kTextRangeMoveByCount = 0;
inline constexpr std::int32_t kTextRangeMoveToLast = 1;
inline constexpr std::int32_t kTextRangeMoveToFirst = 2;
inline constexpr std::int32_t kTextRangeMoveToUnitStart = 3;
inline constexpr std::int32_t kTextRangeMoveToUnitEnd = 4;
inline constexpr std::int32_t kTextRangeCollapse = 5;

// Position codes of GetPositionInfo (0 when the unit gives no answer).
inline constexpr std::int32_t kTextRangeAtUnitStart = 1;
inline constexpr std::int32_t kTextRangeAtUnitEnd = 2;
inline constexpr std::int32_t kTextRangeBetweenUnits = 3;
inline constexpr std::int32_t kTextRangeInsideUnit = 4;
inline constexpr std::int32_t kTextRangeInNoUnit = 5;
inline constexpr std::int32_t kTextRangeBeforeFirstUnit = 6;
inline constexpr std::int32_t kTextRangeAfterLastUnit = 7;

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeRelative);
class IQelResourceTextRangeRelative : public virtual IUnknown {
 public:
  // 0 when the chosen ends are at one place, 1 when the other range's is
  // before, -1 when it is after.
  virtual HRESULT CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t which, std::uint32_t reserved,
                                   std::int32_t* comparison) = 0;
  // Copies whole ends of `other` into `range` (kTextRangeSet... bits); ends
  // left crossed are put back in order, the one copied last staying.
  virtual HRESULT SetEndPoint(IUnknown* range, IUnknown* other, std::uint32_t which) = 0;
  // Moves one end by units of text named by `unit` ("character", "word",
  // "article", "sr:<name>[:<level>]", ...); `moved` counts the units crossed.
  virtual HRESULT Move(IUnknown* range, std::int32_t end, const char16_t* unit, std::int32_t kind,
                       std::int32_t count, std::uint32_t reserved, std::int32_t* moved) = 0;
  // Where one end lies relative to the units (kTextRangeAt... codes).
  virtual HRESULT GetPositionInfo(IUnknown* range, std::int32_t end, const char16_t* unit, std::uint32_t reserved,
                                  std::int32_t* position) = 0;
};

// Bits of SetPositions' `which`.
inline constexpr std::uint32_t kTextRangeSetStart = 0x1;
inline constexpr std::uint32_t kTextRangeSetEnd = 0x2;

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeAbsolute);
class IQelResourceTextRangeAbsolute : public virtual IUnknown {
 public:
  // The positions of the start and the end counted across all articles.
  virtual HRESULT GetPositions(IUnknown* range, std::uint32_t reserved, std::int32_t* start, std::int32_t* end) = 0;
  virtual HRESULT SetPositions(IUnknown* range, std::uint32_t which, std::int32_t start, std::int32_t end) = 0;
  // Not implemented: answer E_NOTIMPL.
  virtual HRESULT Call(SlotTag<5>, void* argument) = 0;
  virtual HRESULT Call(SlotTag<6>, void* argument) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeCreate);
class IQelResourceTextRangeCreate : public virtual IUnknown {
 public:
  virtual HRESULT CreateFromPosition(const char16_t* position, std::uint32_t reserved, IUnknown** range) = 0;
  virtual HRESULT CreateFromReference(const char16_t* reference, std::uint32_t reserved, IUnknown** range) = 0;
  virtual HRESULT CreateRangesFromReference(const char16_t* reference, std::uint32_t maximum, std::uint32_t reserved,
                                            std::uint32_t* count, IUnknown*** ranges) = 0;
  // The range of a search hit; 1 (nothing handed out) when the article and
  // hit name no position.
  virtual HRESULT CreateFromSearchArticle(const char16_t* article, const char16_t* hit, std::uint32_t reserved,
                                          IUnknown** range) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeConvert);
class IQelResourceTextRangeConvert : public virtual IUnknown {
 public:
  virtual HRESULT ToPosition(IUnknown* range, std::uint32_t reserved, char16_t** position) = 0;
  virtual HRESULT ToAllReferences(IUnknown* range, std::uint32_t reserved, std::uint32_t* count,
                                  char16_t*** references) = 0;
  // The range's first reference in a data type; 1 when it has none.
  virtual HRESULT ToReference(IUnknown* range, const char16_t* dataType, std::uint32_t reserved,
                              char16_t** reference) = 0;
  // At most `maximum` references of the range in a data type; 1 when it has
  // none.
  virtual HRESULT ToReferences(IUnknown* range, const char16_t* dataType, std::uint32_t maximum,
                               std::uint32_t reserved, std::uint32_t* count, char16_t*** references) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeDuplicate);
class IQelResourceTextRangeDuplicate : public virtual IUnknown {
 public:
  // A new range over the same stretch.
  virtual HRESULT Duplicate(IUnknown* range, std::uint32_t reserved, IUnknown** copy) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeElements);
class IQelResourceTextRangeElements : public virtual IUnknown {
 public:
  // Not provided: the first answers 1, the second -1.
  virtual HRESULT Call(SlotTag<3>, void* argument) = 0;
  virtual HRESULT Call(SlotTag<4>, void* argument) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeFind);
class IQelResourceTextRangeFind : public virtual IUnknown {
 public:
  // Not provided: logs the port notice and answers -1.
  virtual HRESULT Call(SlotTag<3>, IUnknown* range, std::int32_t first, std::int32_t second, std::int32_t third,
                       std::int32_t fourth) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeSearch);
class IQelResourceTextRangeSearch : public virtual IUnknown {
 public:
  // The position texts of the hits of a query in the resource. `options`
  // holds name=value pairs ("match", "similar", "field").
  virtual HRESULT Search(const char16_t* query, const char16_t* options, std::uint32_t reserved,
                         std::uint32_t* count, char16_t*** positions) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangePersist);
class IQelResourceTextRangePersist : public virtual IUnknown {
 public:
  virtual HRESULT Load(const char16_t* saved, std::uint32_t reserved, IUnknown** range) = 0;
  // The range's short saved form.
  virtual HRESULT Save(IUnknown* range, std::uint32_t reserved, char16_t** saved) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangePersist2);
class IQelResourceTextRangePersist2 : public virtual IQelResourceTextRangePersist {
 public:
  // The range's full saved form, with the text hints that find it again
  // after the resource changed.
  virtual HRESULT SaveWithHints(IUnknown* range, std::uint32_t reserved, char16_t** saved) = 0;
  // A saved form brought up to date with the resource as it is now.
  virtual HRESULT Update(const char16_t* saved, char16_t** updated) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeFields);
class IQelResourceTextRangeFields : public virtual IUnknown {
 public:
  // The names of the fields the range touches, in the title's field order,
  // separated by one space.
  virtual HRESULT GetFields(IUnknown* range, std::uint32_t reserved, char16_t** fields) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeElementsEx);
class IQelResourceTextRangeElementsEx : public virtual IUnknown {
 public:
  // Not provided: both log the port notice; the first answers -1, the
  // second 0.
  virtual HRESULT Call(SlotTag<3>, IUnknown* range, std::uint32_t first, std::uint32_t second,
                       std::uint32_t* count) = 0;
  virtual HRESULT Call(SlotTag<4>, IUnknown* range, std::uint32_t first, std::uint32_t second,
                       std::uint32_t* count) = 0;
};

// One element of a range, all three owned by the receiver.
struct TextRangeElement {
  char16_t* text = nullptr;    // data type, ".", value
  IUnknown* range = nullptr;   // the stretch the element covers
  char16_t* fields = nullptr;  // field names separated by spaces, or null
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeElementsAll);
class IQelResourceTextRangeElementsAll : public virtual IUnknown {
 public:
  // The elements of a range in text order. `options` "data-type=" followed
  // by names separated by spaces keeps those data types. The array is a new[]
  // array; count 0 and null when there are none.
  virtual HRESULT GetElements(IUnknown* range, const char16_t* options, std::uint32_t reserved,
                              std::uint32_t* count, TextRangeElement** elements) = 0;
};

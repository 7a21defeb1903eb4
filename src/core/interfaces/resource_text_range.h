// The interfaces through which tools reach an opened resource's search
// articles and text ranges. A range is an object of the resource passed as
// its IUnknown. New texts are new[] arrays of 16-bit units that the caller
// deletes with delete[]; new ranges are deleted through IUnknown. A reserved
// argument is passed as 0 and ignored.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

// An opened resource; tools cast it to the interfaces below.
VESTAMAR_DECLARE_INTERFACE(IQelResource);
class IQelResource : public virtual IUnknown {};

VESTAMAR_DECLARE_INTERFACE(IQelResourceSearchArticleConvert);
class IQelResourceSearchArticleConvert : public virtual IUnknown {
 public:
  // The position text of a search article, or of a hit in it (`hit` null
  // for the article itself).
  virtual HRESULT ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit,
                                                 std::uint32_t reserved, char16_t** position) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeText);
class IQelResourceTextRangeText : public virtual IUnknown {
 public:
  // The range's text in an output format ("plain", "plain-lang", ...).
  virtual HRESULT GetText(IUnknown* range, const char16_t* format, std::uint32_t reserved, char16_t** text) = 0;
};

// Bits of CompareEndPoints' `which`: the two ends compared.
inline constexpr std::uint32_t kTextRangeStartToStart = 0x1;
inline constexpr std::uint32_t kTextRangeStartToEnd = 0x2;
inline constexpr std::uint32_t kTextRangeEndToStart = 0x4;
inline constexpr std::uint32_t kTextRangeEndToEnd = 0x8;

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangeRelative);
class IQelResourceTextRangeRelative : public virtual IUnknown {
 public:
  // 0 when the chosen ends are at one place, 1 when the other range's is
  // before, -1 when it is after.
  virtual HRESULT CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t which, std::uint32_t reserved,
                                   std::int32_t* comparison) = 0;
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
};

VESTAMAR_DECLARE_INTERFACE(IQelResourceTextRangePersist);
class IQelResourceTextRangePersist : public virtual IUnknown {
 public:
  virtual HRESULT Load(const char16_t* saved, std::uint32_t reserved, IUnknown** range) = 0;
  // The range's short saved form.
  virtual HRESULT Save(IUnknown* range, std::uint32_t reserved, char16_t** saved) = 0;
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

// KardoRes::CKardoResourceTextRangeImpl: the fourteen text-range interfaces
// of a library resource, one implementation shared by the resource object
// and the display classes, which derive from it first and add their own
// interfaces after it. It answers no QueryInterface itself: a class built on
// it lists the interfaces through TextRangeComponent. The ProgID
// "KardoRes.KardoResourceTextRangeImpl" makes one with no resource and
// title.
//
// A range argument is a CKardoResourceTextRange's IUnknown; new ranges are
// bound to this object's resource and title. Every operation clears its
// out arguments first and rejects a null one with E_POINTER; a null range
// (or an object that is no range) gives E_INVALIDARG. The operations this
// platform does not provide answer what their interface says.
//
// Files: kardo_resource_text_range_impl.cpp (text, endpoints, positions,
// slots not provided), text_range_impl_create.cpp (new ranges, saved forms),
// text_range_impl_convert.cpp (positions, references, search, fields,
// elements).
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/interfaces/resource_text_range.h"

class CFEdit;
class CTitle;

namespace KardoRes {

class CKardoResource;
class CKardoResourceDisplay;

// Component<Derived, the fourteen text-range interfaces, More...>.
template <class Derived, class... More>
using TextRangeComponent =
    Component<Derived, IQelResourceTextRangeRelative, IQelResourceTextRangeAbsolute, IQelResourceTextRangeText,
              IQelResourceTextRangeCreate, IQelResourceTextRangeConvert, IQelResourceTextRangeDuplicate,
              IQelResourceTextRangeFind, IQelResourceTextRangeSearch, IQelResourceTextRangePersist2,
              IQelResourceTextRangePersist, IQelResourceTextRangeFields, IQelResourceTextRangeElements,
              IQelResourceTextRangeElementsEx, IQelResourceTextRangeElementsAll, More...>;

class CKardoResourceTextRangeImpl : public virtual IQelResourceTextRangeRelative,
                                    public virtual IQelResourceTextRangeAbsolute,
                                    public virtual IQelResourceTextRangeText,
                                    public virtual IQelResourceTextRangeCreate,
                                    public virtual IQelResourceTextRangeConvert,
                                    public virtual IQelResourceTextRangeDuplicate,
                                    public virtual IQelResourceTextRangeFind,
                                    public virtual IQelResourceTextRangeSearch,
                                    public virtual IQelResourceTextRangePersist2,
                                    public virtual IQelResourceTextRangeFields,
                                    public virtual IQelResourceTextRangeElements,
                                    public virtual IQelResourceTextRangeElementsEx,
                                    public virtual IQelResourceTextRangeElementsAll {
 public:
  // The resource calls this when it has loaded; neither is owned and both
  // must outlive the object (or be set to null first).
  void SetResourceAndTitle(CKardoResource* resource, CTitle* title) {
    resource_ = resource;
    title_ = title;
  }
  CKardoResource* GetResource() const { return resource_; }
  CTitle* GetTitle() const { return title_; }
  // A display links its ranges to itself and its window, in place of a
  // resource; neither is owned.
  void LinkDisplay(CKardoResourceDisplay* display, CFEdit* window) {
    display_ = display;
    window_ = window;
    resource_ = nullptr;
  }
  CKardoResourceDisplay* GetDisplay() const { return display_; }
  CFEdit* GetWindow() const { return window_; }

  // Text
  HRESULT GetText(IUnknown* range, const char16_t* format, std::uint32_t reserved, char16_t** text) override;
  HRESULT Call(SlotTag<4>, IUnknown* range) override;

  // Relative
  HRESULT CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t which, std::uint32_t reserved,
                           std::int32_t* comparison) override;
  HRESULT SetEndPoint(IUnknown* range, IUnknown* other, std::uint32_t which) override;
  HRESULT Move(IUnknown* range, std::int32_t end, const char16_t* unit, std::int32_t kind, std::int32_t count,
               std::uint32_t reserved, std::int32_t* moved) override;
  HRESULT GetPositionInfo(IUnknown* range, std::int32_t end, const char16_t* unit, std::uint32_t reserved,
                          std::int32_t* position) override;

  // Absolute
  HRESULT GetPositions(IUnknown* range, std::uint32_t reserved, std::int32_t* start, std::int32_t* end) override;
  HRESULT SetPositions(IUnknown* range, std::uint32_t which, std::int32_t start, std::int32_t end) override;
  HRESULT Call(SlotTag<5>, void* argument) override;
  HRESULT Call(SlotTag<6>, void* argument) override;

  // Create
  HRESULT CreateFromPosition(const char16_t* position, std::uint32_t reserved, IUnknown** range) override;
  HRESULT CreateFromReference(const char16_t* reference, std::uint32_t reserved, IUnknown** range) override;
  HRESULT CreateRangesFromReference(const char16_t* reference, std::uint32_t maximum, std::uint32_t reserved,
                                    std::uint32_t* count, IUnknown*** ranges) override;
  HRESULT CreateFromSearchArticle(const char16_t* article, const char16_t* hit, std::uint32_t reserved,
                                  IUnknown** range) override;

  // Convert
  HRESULT ToPosition(IUnknown* range, std::uint32_t reserved, char16_t** position) override;
  HRESULT ToAllReferences(IUnknown* range, std::uint32_t reserved, std::uint32_t* count,
                          char16_t*** references) override;
  HRESULT ToReference(IUnknown* range, const char16_t* dataType, std::uint32_t reserved,
                      char16_t** reference) override;
  HRESULT ToReferences(IUnknown* range, const char16_t* dataType, std::uint32_t maximum, std::uint32_t reserved,
                       std::uint32_t* count, char16_t*** references) override;

  // Duplicate
  HRESULT Duplicate(IUnknown* range, std::uint32_t reserved, IUnknown** copy) override;

  // Elements
  HRESULT Call(SlotTag<3>, void* argument) override;
  HRESULT Call(SlotTag<4>, void* argument) override;

  // Find
  HRESULT Call(SlotTag<3>, IUnknown* range, std::int32_t first, std::int32_t second, std::int32_t third,
               std::int32_t fourth) override;

  // Search
  HRESULT Search(const char16_t* query, const char16_t* options, std::uint32_t reserved, std::uint32_t* count,
                 char16_t*** positions) override;

  // Persist, Persist2
  HRESULT Load(const char16_t* saved, std::uint32_t reserved, IUnknown** range) override;
  HRESULT Save(IUnknown* range, std::uint32_t reserved, char16_t** saved) override;
  HRESULT SaveWithHints(IUnknown* range, std::uint32_t reserved, char16_t** saved) override;
  HRESULT Update(const char16_t* saved, char16_t** updated) override;

  // Fields
  HRESULT GetFields(IUnknown* range, std::uint32_t reserved, char16_t** fields) override;

  // ElementsEx
  HRESULT Call(SlotTag<3>, IUnknown* range, std::uint32_t first, std::uint32_t second,
               std::uint32_t* count) override;
  HRESULT Call(SlotTag<4>, IUnknown* range, std::uint32_t first, std::uint32_t second,
               std::uint32_t* count) override;

  // ElementsAll
  HRESULT GetElements(IUnknown* range, const char16_t* options, std::uint32_t reserved, std::uint32_t* count,
                      TextRangeElement** elements) override;

 protected:
  CKardoResourceTextRangeImpl() = default;
  ~CKardoResourceTextRangeImpl() override = default;

 private:
  CKardoResource* resource_ = nullptr;
  CTitle* title_ = nullptr;
  CKardoResourceDisplay* display_ = nullptr;
  CFEdit* window_ = nullptr;
};

}  // namespace KardoRes

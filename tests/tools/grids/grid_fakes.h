// Stand-ins for what the column handlers read of a resource and of the data
// type manager, and a driver that turns hits into grid rows the way the
// engine grids do.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/collections/data_grid.h"
#include "core/com/not_provided.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/utility.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"
#include "core/xml/xml_dom.h"
#include "tools/grids/column_handler.h"

namespace grid_fakes {

// An element's place: words at one place share start and end.
class FakePosition final : public Component<FakePosition> {
 public:
  FakePosition(int start, int end) : start(start), end(end) {}
  int start, end;
};

// The range a fake resource makes for a search hit.
class FakeHitRange final : public Component<FakeHitRange> {
 public:
  FakeHitRange(std::u16string article, std::u16string hit) : article(std::move(article)), hit(std::move(hit)) {}
  std::u16string article, hit;
};

// An element a fake resource lists for a hit range.
struct FakeElement {
  std::u16string text;
  int place = 0;
  const char16_t* fields = nullptr;
};

// Element items with the storage they point into.
class ElementList {
 public:
  // `fields` null: the element has no field names.
  ElementList& Add(const std::u16string& text, int place = 0, const char16_t* fields = nullptr);
  std::uint32_t Count() const { return static_cast<std::uint32_t>(items_.size()); }
  const TextRangeElement* Items() const { return items_.empty() ? nullptr : items_.data(); }

 private:
  std::deque<std::u16string> texts_;
  std::deque<std::unique_ptr<FakePosition>> positions_;
  std::vector<TextRangeElement> items_;
};

// The text-range operations it does not fake answer E_NOTIMPL, as the
// resource's own base does.
class FakeResource final
    : public Component<FakeResource, IQelResource, IQelHasMetadata, IQelResourceSearchArticleConvert,
                       IQelResourceTextRangeText, IQelResourceTextRangeRelative, IQelResourceTextRangePersist,
                       IQelResourceTextRangeConvert, IQelResourceTextRangeCreate, IQelResourceTextRangeElementsAll>,
      public KardoRes::CKardoResourceTextRangeImpl {
 public:
  // The "metadata" element's inner XML; no metadata element when unset.
  void SetMetadata(const std::string& inner);
  std::string plainText;                          // GetText in any format
  std::map<std::u16string, std::u16string> references;  // ToReference by data type
  bool failMetadata = false;

  using KardoRes::CKardoResourceTextRangeImpl::GetTitle;
  HRESULT GetTitle(char16_t**) override { return S_FALSE; }
  HRESULT GetSortTitle(char16_t**) override { return S_FALSE; }
  HRESULT IsAvailable() override { return S_OK; }
  HRESULT GetGuid(char16_t**) override { return S_FALSE; }
  HRESULT GetVersion(std::int32_t*) override { return S_FALSE; }
  HRESULT GetName(char16_t**) override { return S_FALSE; }
  HRESULT GetCreator(char16_t**) override { return S_FALSE; }
  HRESULT GetOwnerName(char16_t**) override { return S_FALSE; }
  HRESULT GetMetadataElement(InterfaceId iid, void** element) override;

  // "<article>|<hit>", "<article>|" without a hit.
  HRESULT ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit, std::uint32_t,
                                         char16_t** position) override;
  HRESULT ConvertSearchArticleToTextReferences(const char16_t*, const char16_t*, std::uint32_t, std::uint32_t*,
                                               char16_t***) override {
    return E_NOTIMPL;
  }
  HRESULT ConvertSearchArticleToReference(const char16_t*, const char16_t*, const char16_t*, std::uint32_t,
                                          char16_t**) override {
    return E_NOTIMPL;
  }
  HRESULT ConvertSearchArticleToReferences(const char16_t*, const char16_t*, const char16_t*, std::uint32_t,
                                           std::uint32_t, std::uint32_t*, char16_t***) override {
    return E_NOTIMPL;
  }
  HRESULT GetText(IUnknown* range, const char16_t* format, std::uint32_t, char16_t** text) override;
  HRESULT CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t which, std::uint32_t,
                           std::int32_t* comparison) override;
  // "saved:" and the range's start.
  HRESULT Save(IUnknown* range, std::uint32_t, char16_t** saved) override;
  HRESULT ToReference(IUnknown* range, const char16_t* dataType, std::uint32_t, char16_t** reference) override;

  int compareCalls = 0;

  // Search-hit ranges (FakeHitRange) and their elements, by hit token.
  std::map<std::u16string, std::vector<FakeElement>> hitElements;
  // ToReference of a hit range in any data type, by hit token (before
  // `references`).
  std::map<std::u16string, std::u16string> hitReferences;
  std::vector<std::u16string> elementOptions;  // the options of each GetElements ("<null>" for none)
  int rangesMade = 0;
  int failRangeAt = -1;  // the range request (counted from 0) that fails, once
  HRESULT CreateFromSearchArticle(const char16_t* article, const char16_t* hit, std::uint32_t,
                                  IUnknown** range) override;
  HRESULT GetElements(IUnknown* range, const char16_t* options, std::uint32_t, std::uint32_t* count,
                      TextRangeElement** elements) override;

 private:
  XmlDom::XmlDocument document_;
  XmlDom::XmlElement metadataElement_;
  bool hasMetadata_ = false;
};

// Renders an element as its value in rich text ("<b>value</b>"), and a
// morphology code in the "xml" form from a table; counts the "xml" calls.
class FakeParseRender final : public Component<FakeParseRender, IQelDataTypeParseRender> {
 public:
  std::map<std::u16string, std::string> morphXml;
  int xmlCalls = 0;

  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override { return E_NOTIMPL; }
  HRESULT Render(const char16_t* reference, const char16_t* language, const char16_t* style,
                 char16_t** text) override;
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
};

inline constexpr char kFakeLibrarianProgId[] = "Tests.GridLibrarian";

// Titles and opened resources by resource ID; everything else unused.
class FakeLibrarian final : public Component<FakeLibrarian, IQelLibrarian>,
                            public NotProvidedSlots<kFakeLibrarianProgId, IQelLibrarian> {
 public:
  std::map<std::u16string, std::pair<std::u16string, std::u16string>> titles;
  std::map<std::u16string, IUnknown*> resources;  // not owned; a missing ID opens nothing (S_FALSE)
  std::vector<std::u16string> opened;             // the ID of each OpenResource
  bool failOpen = false;

  HRESULT Initialize(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetLibraryUser(InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT GetResourceDriver(const char16_t*, InterfaceId, void**) override { return E_NOTIMPL; }
  HRESULT OpenResource(const char16_t* resourceId, InterfaceId iid, void** out) override;
  HRESULT GetResourceDriverId(const char16_t*, char16_t**) override { return E_NOTIMPL; }
  HRESULT GetResourceTitles(const char16_t* resourceId, char16_t** title, char16_t** sortTitle) override;
};

// The rows of one run: the display texts by column, one vector per row.
using Rows = std::vector<std::vector<std::u16string>>;

// Sets up the columns over `grid`, drives every handler through one resource,
// one article and each hit, builds the rows as the engine grid does and
// answers their display texts (an unclaimed column shows "-").
Rows RunHits(LibraryTools::ColumnHandlerContext& context, QelUtil::DataGrid& grid,
             const std::vector<std::u16string>& names, const std::vector<LibraryTools::HitInfo>& hits);

}  // namespace grid_fakes

/*
 * Implements test doubles that answer from maps, flags and counters which a test fills in
 * beforehand or reads afterwards, and a driver that runs column handlers over hits. The doubles
 * hand out fresh copies of their texts, while the metadata element stays a member of the resource.
 * RunHits sets up the columns, feeds the hits to the handlers, combines their values into grid
 * rows and then reads the rows back as display texts.
 */
#include "grid_fakes.h"

#include <cstring>

#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"

namespace grid_fakes {
namespace {

char16_t* NewText(const std::u16string& text) { return WideStrDupNew(text.c_str()); }

}  // namespace

// Items hold raw pointers into texts_ and positions_. Both are safe to grow: a deque keeps its
// elements in place on push_back, whereas a vector could move short strings and leave earlier
// items dangling. The array from Items() does move, so fetch it after the last Add. An element at
// place 3 spans 3 to 4.
ElementList& ElementList::Add(const std::u16string& text, int place, const char16_t* fields) {
  texts_.push_back(text);
  char16_t* textUnits = texts_.back().data();
  char16_t* fieldUnits = nullptr;
  if (fields != nullptr) {
    texts_.emplace_back(fields);
    fieldUnits = texts_.back().data();
  }
  positions_.push_back(std::make_unique<FakePosition>(place, place + 1));
  items_.push_back({textUnits, positions_.back().get(), fieldUnits});
  return *this;
}

void FakeResource::SetMetadata(const std::string& inner) {
  std::string xml = "<resource><metadata>" + inner + "</metadata></resource>";
  document_ = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  hasMetadata_ = true;
}

HRESULT FakeResource::GetMetadataElement(InterfaceId, void** element) {
  *element = nullptr;
  // A requested failure wins over missing metadata. The caller sees a null element in both cases
  // and tells them apart by E_FAIL and S_FALSE.
  if (failMetadata) return E_FAIL;
  if (!hasMetadata_) return S_FALSE;
  // As a resource does: the address of its own handle, which it keeps.
  metadataElement_ = document_.GetDocumentElement().FindChildElement("metadata");
  *element = &metadataElement_;
  return S_OK;
}

HRESULT FakeResource::ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit, std::uint32_t,
                                                     char16_t** position) {
  std::u16string text(WideStrView(article));
  text += u'|';
  if (hit != nullptr) text += hit;
  *position = NewText(text);
  return S_OK;
}

HRESULT FakeResource::GetText(IUnknown*, const char16_t* format, std::uint32_t, char16_t** text) {
  // Formats other than plain-lang are refused, and text is then left unwritten.
  if (UStrCmp(format, u"plain-lang") != 0) return E_INVALIDARG;
  *text = ConvertUtf8ToNewWideString(plainText.c_str());
  return S_OK;
}

HRESULT FakeResource::CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t which, std::uint32_t,
                                       std::int32_t* comparison) {
  // Counted before the ranges are checked, so refused calls count too. For starts 3 and 5 the
  // answer is -1, and any value of which other than start-to-start compares the ends.
  ++compareCalls;
  const auto* a = dynamic_cast<FakePosition*>(range);
  const auto* b = dynamic_cast<FakePosition*>(other);
  if (a == nullptr || b == nullptr) return E_INVALIDARG;
  const int left = which == kTextRangeStartToStart ? a->start : a->end;
  const int right = which == kTextRangeStartToStart ? b->start : b->end;
  *comparison = left == right ? 0 : (right < left ? 1 : -1);
  return S_OK;
}

HRESULT FakeResource::Save(IUnknown* range, std::uint32_t, char16_t** saved) {
  // The start becomes one character, so it has to be 0 to 9 to read as a digit: 3 gives saved:3. A
  // range that is no FakePosition is saved as 0.
  const auto* position = dynamic_cast<FakePosition*>(range);
  *saved = NewText(u"saved:" + std::u16string(1, static_cast<char16_t>(u'0' + (position ? position->start : 0))));
  return S_OK;
}

HRESULT FakeResource::CreateFromSearchArticle(const char16_t* article, const char16_t* hit, std::uint32_t,
                                              IUnknown** range) {
  *range = nullptr;
  // rangesMade counts successes, so it is also the number of the current request. With failRangeAt
  // at 2, two ranges are made and the third request fails; the reset to -1 then lets a retry
  // succeed, since the counter never goes below 0.
  if (failRangeAt == rangesMade) {
    failRangeAt = -1;
    return E_FAIL;
  }
  ++rangesMade;
  *range = new FakeHitRange(std::u16string(WideStrView(article)), std::u16string(WideStrView(hit)));
  return S_OK;
}

HRESULT FakeResource::GetElements(IUnknown* range, const char16_t* options, std::uint32_t, std::uint32_t* count,
                                  TextRangeElement** elements) {
  *count = 0;
  *elements = nullptr;
  // Options are noted even when the range is refused below. A hit without listed elements is a
  // success with count 0 and a null array.
  elementOptions.push_back(options != nullptr ? std::u16string(options) : u"<null>");
  const auto* hitRange = dynamic_cast<FakeHitRange*>(range);
  if (hitRange == nullptr) return E_INVALIDARG;
  const auto found = hitElements.find(hitRange->hit);
  if (found == hitElements.end() || found->second.empty()) return S_OK;
  auto* items = new TextRangeElement[found->second.size()];
  for (std::size_t i = 0; i < found->second.size(); ++i) {
    const FakeElement& element = found->second[i];
    items[i].text = NewText(element.text);
    items[i].range = new FakePosition(element.place, element.place + 1);
    items[i].fields = element.fields != nullptr ? NewText(element.fields) : nullptr;
  }
  *count = static_cast<std::uint32_t>(found->second.size());
  *elements = items;
  return S_OK;
}

HRESULT FakeResource::ToReference(IUnknown* range, const char16_t* dataType, std::uint32_t, char16_t** reference) {
  // A hit's own reference goes first, whatever the data type. Without a match in either map the
  // answer is S_FALSE and reference stays unwritten.
  if (const auto* hitRange = dynamic_cast<FakeHitRange*>(range)) {
    const auto byHit = hitReferences.find(hitRange->hit);
    if (byHit != hitReferences.end()) {
      *reference = NewText(byHit->second);
      return S_OK;
    }
  }
  const auto found = references.find(std::u16string(WideStrView(dataType)));
  if (found == references.end()) return S_FALSE;
  *reference = NewText(found->second);
  return S_OK;
}

HRESULT FakeParseRender::Render(const char16_t* reference, const char16_t*, const char16_t* style,
                                char16_t** text) {
  const std::u16string_view code = WideStrView(reference);
  if (UStrCmp(style, u"xml") == 0) {
    ++xmlCalls;
    const auto found = morphXml.find(std::u16string(code));
    if (found == morphXml.end()) return E_FAIL;
    *text = ConvertUtf8ToNewWideString(found->second.c_str());
    return S_OK;
  }
  // The value is what follows the first dot: a.b.c gives b.c in bold, and a code without a dot is
  // shown whole.
  const std::size_t dot = code.find(u'.');
  const std::u16string value(dot == std::u16string_view::npos ? code : code.substr(dot + 1));
  *text = NewText(u"<b>" + value + u"</b>");
  return S_OK;
}

HRESULT FakeLibrarian::GetResourceTitles(const char16_t* resourceId, char16_t** title, char16_t** sortTitle) {
  const auto found = titles.find(std::u16string(WideStrView(resourceId)));
  *title = NewText(found != titles.end() ? found->second.first : u"");
  *sortTitle = NewText(found != titles.end() ? found->second.second : u"");
  return S_OK;
}

HRESULT FakeLibrarian::OpenResource(const char16_t* resourceId, InterfaceId iid, void** out) {
  *out = nullptr;
  // Noted before the failure checks, so failed and unknown IDs appear in the list as well.
  opened.emplace_back(WideStrView(resourceId));
  if (failOpen) return E_FAIL;
  const auto found = resources.find(std::u16string(WideStrView(resourceId)));
  if (found == resources.end()) return S_FALSE;
  return found->second->QueryInterface(iid, out);
}

Rows RunHits(LibraryTools::ColumnHandlerContext& context, QelUtil::DataGrid& grid,
             const std::vector<std::u16string>& names, const std::vector<LibraryTools::HitInfo>& hits) {
  std::vector<const char16_t*> pointers;
  for (const auto& name : names) pointers.push_back(name.c_str());
  LibraryTools::SetupColumns(context, grid, pointers.size(), pointers.data(), nullptr);
  const std::size_t width = grid.GetColumnCount();
  for (std::size_t h = 0; h < hits.size(); ++h) {
    for (std::size_t i = 0; i < context.GetHandlerCount(); ++i) {
      auto& handler = context.GetHandler(i);
      if (h == 0) handler.BeginResource(hits[h]);
      handler.BeginArticle(hits[h]);
      handler.ProcessHit(hits[h]);
    }
    std::vector<QelUtil::DataGridCell> rows(width, 0);
    std::size_t rowCount = 1;
    for (std::size_t i = 0; i < context.GetHandlerCount(); ++i) {
      auto& handler = context.GetHandler(i);
      const std::size_t n = handler.GetValueCount();
      std::vector<QelUtil::DataGridCell> copies;
      for (std::size_t k = 0; k < n; ++k) copies.insert(copies.end(), rows.begin(), rows.end());
      // Builds every combination of the handlers' values for this hit. Each value k gets its own
      // block of copies of the rows so far: after a handler with 2 values, one with 3 makes 6
      // rows, and value 1 fills rows 2 and 3. A handler with no values brings the count to 0, so
      // the hit adds no row. The copies are complete before FillRow gets pointers into them, as
      // growing the vector would invalidate these.
      for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t r = 0; r < rowCount; ++r) handler.FillRow(k, &copies[(k * rowCount + r) * width]);
      }
      rows.swap(copies);
      rowCount *= n;
    }
    for (std::size_t r = 0; r < rowCount; ++r) grid.AddRow(&rows[r * width]);
  }
  Rows texts;
  for (std::size_t r = 0; r < grid.GetRowCount(); ++r) {
    // Cells start out null so that a column no handler fills can be recognised and shown as a
    // dash. The filled ones are arrays that this loop must delete.
    std::vector<char16_t*> cells(width, nullptr);
    for (std::size_t i = 0; i < context.GetHandlerCount(); ++i) {
      context.GetHandler(i).FillDisplayCells(grid, r, cells.data());
    }
    std::vector<std::u16string> row;
    for (char16_t* cell : cells) {
      row.emplace_back(cell != nullptr ? std::u16string(cell) : u"-");
      delete[] cell;
    }
    texts.push_back(row);
  }
  return texts;
}

}  // namespace grid_fakes

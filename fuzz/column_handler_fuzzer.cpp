// Drives the search-result column handlers with arbitrary text. The first
// byte picks the mode; the rest are 16-bit units (little endian).
// Mode even: the text goes through SurfaceWord and the term-id split.
// Mode odd: the text is a list of elements separated by U+000A, each
// "<place unit><text>" with optional field names after a U+0023 ("#"), run
// through the Lemma, StrongsNumber and Element handlers; every value count
// must be at least 1 and every row and display cell fillable.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/collections/data_grid.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/resource_text_range.h"
#include "core/unicode/wide_text.h"
#include "entry_points.h"
#include "resource/textrange/kardo_resource_text_range_impl.h"
#include "tools/grids/column_handler.h"
#include "tools/grids/column_handlers.h"

namespace {

// Stands in for a position in a resource and carries only a number, which
// FuzzResource::CompareEndPoints reads back through a dynamic_cast.
class FuzzPlace final : public Component<FuzzPlace> {
 public:
  explicit FuzzPlace(int place) : place(place) {}
  int place;
};

// The other text-range operations answer E_NOTIMPL, as the resource's base
// does.
class FuzzResource final : public Component<FuzzResource, IQelResource, IQelResourceTextRangeRelative>,
                           public KardoRes::CKardoResourceTextRangeImpl {
 public:
  using KardoRes::CKardoResourceTextRangeImpl::GetTitle;
  HRESULT GetTitle(char16_t**) override { return S_FALSE; }
  HRESULT GetSortTitle(char16_t**) override { return S_FALSE; }
  HRESULT IsAvailable() override { return S_OK; }
  HRESULT CompareEndPoints(IUnknown* range, IUnknown* other, std::uint32_t, std::uint32_t,
                           std::int32_t* comparison) override {
    // The casts give null for a null pointer or for an object that is not a FuzzPlace. The call
    // then fails and leaves *comparison unwritten. Otherwise the result is 0 for equal places and
    // 1 for different ones, so it tells equality but no order.
    const auto* a = dynamic_cast<FuzzPlace*>(range);
    const auto* b = dynamic_cast<FuzzPlace*>(other);
    if (a == nullptr || b == nullptr) return E_INVALIDARG;
    *comparison = a->place == b->place ? 0 : 1;
    return S_OK;
  }
};

class FuzzDataTypes final : public Component<FuzzDataTypes, IQelDataTypeCompare, IQelDataTypeParseRender> {
 public:
  // The sign of the comparison does not survive the mask: a UStrCmp result of -1 becomes 0xFFF,
  // while 0 stays 0.
  HRESULT Compare(const char16_t* left, const char16_t* right, uint32_t, uint32_t* relations) override {
    *relations = static_cast<uint32_t>(UStrCmp(left, right)) & 0xFFF;
    return S_OK;
  }
  HRESULT Parse(const char16_t*, const char16_t*, const char16_t*, char16_t**, int32_t*) override { return E_NOTIMPL; }
  // The text is newly allocated on both paths. Style "xml" ignores the reference and yields fixed
  // markup whose one field, "case", has the name used in the MorphPart:case column below.
  HRESULT Render(const char16_t* reference, const char16_t*, const char16_t* style, char16_t** text) override {
    if (UStrCmp(style, u"xml") == 0) {
      *text = WideStrDupNew(u"<m data-type='x'><field name='case'><value name='v'/></field></m>");
    } else {
      *text = WideStrDupNew(reference);  // markup and all: the rich-text reader sees it
    }
    return S_OK;
  }
  HRESULT MultiParse(const char16_t*, const char16_t*, const char16_t*, uint32_t*, char16_t***, int32_t*) override {
    return E_NOTIMPL;
  }
  HRESULT MultiRender(uint32_t, const char16_t* const*, const char16_t*, const char16_t*, char16_t**) override {
    return E_NOTIMPL;
  }
};

void RunHandlers(const std::u16string& text) {
  // The items keep raw pointers into these strings and places. A deque leaves existing elements
  // where they are on push_back; a vector could move them and leave the pointers dangling.
  std::deque<std::u16string> storage;
  std::deque<FuzzPlace> places;
  std::vector<TextRangeElement> items;
  std::size_t at = 0;
  while (at < text.size() && items.size() < 64) {
    // Without a further line feed, find returns npos and min cuts it to the text's end, so the
    // last element needs no terminator.
    const std::size_t end = std::min(text.find(u'\n', at), text.size());
    std::u16string item = text.substr(at, end - at);
    at = end + 1;
    // An empty element has no place unit, so item[0] below needs this check.
    if (item.empty()) continue;
    // Only four places exist, so elements often share one. For "1ab#c", the unit '1' is 49 and
    // gives place 1, the text is "ab" and the fields are "c".
    places.emplace_back(item[0] % 4);
    item.erase(0, 1);
    const std::size_t hash = item.find(u'#');
    char16_t* fields = nullptr;
    if (hash != std::u16string::npos) {
      // The fields are copied before resize cuts them off the item. Any later "#" stays in them,
      // since only the first one splits.
      storage.push_back(item.substr(hash + 1));
      fields = storage.back().data();
      item.resize(hash);
    }
    storage.push_back(item);
    items.push_back({storage.back().data(), &places.back(), fields});
  }

  // Declared ahead of the context that is given pointers to it, so it is destroyed after the
  // context.
  FuzzDataTypes dataTypes;
  FuzzResource resource;
  LibraryTools::ColumnHandlerContext context;
  LibraryTools::ColumnHandlerServices services;
  services.compare = &dataTypes;
  services.parseRender = &dataTypes;
  context.SetServices(services);
  QelUtil::DataGrid grid;
  const char16_t* names[] = {u"Lemma", u"LemmaLanguage", u"Transliteration", u"Gloss", u"Morph", u"WordNumber",
                             u"HomographDistinctor", u"MorphPart:case", u"LemmaFields:a;b", u"StrongsNumber",
                             u"TenseVoiceMood", u"Element:bible;strongs+h", u"Elements:tvm;text"};
  LibraryTools::SetupColumns(context, grid, std::size(names), names, nullptr);

  LibraryTools::HitInfo hit;
  hit.resource = &resource;
  hit.elementCount = static_cast<std::uint32_t>(items.size());
  hit.elements = items.empty() ? nullptr : items.data();
  // Sized only after SetupColumns has run, because the column count comes from the grid.
  std::vector<QelUtil::DataGridCell> row(grid.GetColumnCount(), 0);
  for (std::size_t i = 0; i < context.GetHandlerCount(); ++i) {
    LibraryTools::ColumnHandler& handler = context.GetHandler(i);
    handler.BeginResource(hit);
    handler.ProcessHit(hit);
    const std::size_t count = handler.GetValueCount();
    if (count == 0) __builtin_trap();
    // The element product can grow large; rows beyond a few are alike.
    for (std::size_t k = 0; k < count && k < 256; ++k) {
      handler.FillRow(k, row.data());
    }
  }
  // The handlers fill one shared row, which is added once, after their last FillRow calls. The
  // grid was empty, so it is row 0 for FillDisplayCells.
  grid.AddRow(row.data());
  // Cells start as null so that one no handler filled is caught below; filled ones are released
  // here with delete[].
  std::vector<char16_t*> cells(grid.GetColumnCount(), nullptr);
  for (std::size_t i = 0; i < context.GetHandlerCount(); ++i) context.GetHandler(i).FillDisplayCells(grid, 0, cells.data());
  for (char16_t* cell : cells) {
    if (cell == nullptr) __builtin_trap();
    delete[] cell;
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(column_handler)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 8192) return 0;
  std::u16string text;
  // Units start after the mode byte, and a leftover single byte is dropped: 8192 bytes give 4095
  // units, one byte gives an empty text.
  for (std::size_t i = 1; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  if (data[0] % 2 == 0) {
    const unicode::ustring word = LibraryTools::SurfaceWord(text);
    // The surface word may grow to at most twice the input's length, so an empty text must give an
    // empty word.
    if (word.size() > 2 * text.size()) __builtin_trap();
    for (const std::u16string_view piece : LibraryTools::SplitTermIds(text)) {
      if (piece.empty() || piece.find(u' ') != std::u16string_view::npos) __builtin_trap();
    }
    return 0;
  }
  RunHandlers(text);
  return 0;
}

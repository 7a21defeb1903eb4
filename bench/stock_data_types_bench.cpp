// A resource's stock data types over a navigation index of 31 102 verse
// spans ("bible"), comparing through the data type manager double: the
// references at 1 000 positions, and resolving 1 000 verse texts on a
// freshly opened index (cold: tree nodes read on the way) and on one whose
// nodes were read before (warm).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/data_type_links.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"

namespace {

// Builds one index file in memory and measures look-ups in it both ways: from a position to its
// references and from a reference text to its entry. VerseKey and VerseRange turn a verse number
// into its key and its place, and since the index and the samples both use them, the verses asked
// for are there to be found. StockResource opens the file and wires the index to the data types.
// The cold and warm runs resolve the same texts and differ in whether the resource is opened
// inside or before the timed loop.
constexpr std::uint32_t kStockVerses = 31102;
constexpr std::uint32_t kVersesPerChapter = 27;
constexpr std::uint32_t kChaptersPerBook = 18;
constexpr std::uint32_t kVerseLength = 10;

std::u16string StockNumber(std::uint32_t n) {
  std::u16string text;
  for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// Verse v: article v / 27 + 1 (a chapter), offsets of 10 units each.
std::u16string VerseKey(std::uint32_t v) {
  // Verse 500 falls in chapter 18 counted from 0, which is book 2, chapter 1, verse 15: "2.1.15".
  // The last one, 31101, is "64.18.25".
  const std::uint32_t chapter = v / kVersesPerChapter;
  return StockNumber(chapter / kChaptersPerBook + 1) + u"." + StockNumber(chapter % kChaptersPerBook + 1) + u"." +
         StockNumber(v % kVersesPerChapter + 1);
}

SearchUtil::CArticleOffsetRange VerseRange(std::uint32_t v) {
  // Verse 500 lies in article 19 from offset 140 to 150; where a verse ends, the next of its
  // chapter begins.
  const std::uint32_t article = v / kVersesPerChapter + 1, offset = (v % kVersesPerChapter) * kVerseLength;
  return {article, offset, article, offset + kVerseLength};
}

const vestamar::test::Bytes& BibleIndexFile() {
  static const vestamar::test::Bytes bytes = [] {
    vestamar::test::NavigationDataType bible;
    bible.name = u"bible";
    // Keys and spans are both in verse order, and no span holds another.
    for (std::uint32_t v = 0; v < kStockVerses; ++v) {
      const SearchUtil::CArticleOffsetRange r = VerseRange(v);
      const std::vector<std::uint32_t> range{r.StartArticle(), r.StartOffset(), r.EndArticle(), r.EndOffset()};
      // The running number rises with the verses. The same key is given again in the span below,
      // which links the place back to this reference.
      bible.references.push_back({VerseKey(v), range, v});
      vestamar::test::NavigationSpan span;
      span.range[0] = r.StartArticle();
      span.range[1] = r.StartOffset();
      span.range[2] = r.EndArticle();
      span.range[3] = r.EndOffset();
      span.references = {VerseKey(v)};
      bible.spans.push_back(std::move(span));
    }
    vestamar::test::NavigationIndexContent content;
    content.fanOut = 64;
    content.dataTypes.push_back(std::move(bible));
    return vestamar::test::IxWriter(3).level(kStockVerses).subIndex("navindex", navigationIndexRecord(content)).build();
  }();
  return bytes;
}

struct StockResource {
  StockResource() : file(BibleIndexFile().data(), BibleIndexFile().size()) {
    // The file must be added before GetIndex(0) can reach its index, and the index gets its
    // manager before dataTypes takes the navigation index.
    indexes.AddIndexFile(file);
    indexes.GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    dataTypes.AddNavigationIndex(indexes.GetNavigationIndex(0));
  }
  // Declared first and so destroyed last, as the index is linked to it; file and indexes likewise
  // outlast dataTypes.
  vestamar::test::DataTypeManagerDouble dtm;
  input::MemFile<util::op::Noop> file;
  ResUtil::CStockIndexes indexes;
  // No shared manager here: "bible" reads as a plain data type.
  ResUtil::CStockDataTypes dataTypes{[]() -> IQelDataTypeManager* { return nullptr; }};
};

std::vector<std::uint32_t> SampleVerses(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> verses(1000);
  // The remainder keeps the number below kStockVerses; a verse may come up twice. The generator's
  // raw output is used, so a seed gives the same sample with any standard library.
  for (auto& v : verses) v = random() % kStockVerses;
  return verses;
}

void BM_StockReferencesAtPositions(benchmark::State& state) {
  StockResource resource;
  const std::vector<std::uint32_t> verses = SampleVerses(3);
  std::vector<unicode::ustring> texts;
  for (auto _ : state) {
    for (const std::uint32_t v : verses) {
      // Asks for one unit inside the verse: for verse 500, article 19 from 142 to 143.
      const SearchUtil::CArticleOffsetRange r = VerseRange(v);
      benchmark::DoNotOptimize(resource.dataTypes.FindReferences(
          {r.StartArticle(), r.StartOffset() + 2, r.EndArticle(), r.StartOffset() + 3}, u"bible", false, &texts));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(verses.size()));
}
BENCHMARK(BM_StockReferencesAtPositions);

std::vector<unicode::ustring> SampleTexts() {
  std::vector<unicode::ustring> texts;
  for (const std::uint32_t v : SampleVerses(5)) {
    const std::u16string text = u"bible." + VerseKey(v);
    texts.emplace_back(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
  }
  return texts;
}

void BM_StockResolveVersesCold(benchmark::State& state) {
  const std::vector<unicode::ustring> texts = SampleTexts();
  std::vector<ResUtil::CResolvedReference> entries;
  for (auto _ : state) {
    // Opened anew in each iteration, so the time includes opening and closing the resource as well
    // as the 1000 look-ups.
    StockResource resource;
    for (const unicode::ustring& text : texts) {
      entries.clear();
      benchmark::DoNotOptimize(resource.dataTypes.ResolveReferenceText(text, 0, &entries));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_StockResolveVersesCold)->Unit(benchmark::kMillisecond);

void BM_StockResolveVersesWarm(benchmark::State& state) {
  const std::vector<unicode::ustring> texts = SampleTexts();
  StockResource resource;
  std::vector<ResUtil::CResolvedReference> entries;
  // One untimed pass over the same texts reads the nodes that the timed loop will need.
  for (const unicode::ustring& text : texts) resource.dataTypes.ResolveReferenceText(text, 0, &entries);
  for (auto _ : state) {
    for (const unicode::ustring& text : texts) {
      entries.clear();
      benchmark::DoNotOptimize(resource.dataTypes.ResolveReferenceText(text, 0, &entries));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_StockResolveVersesWarm)->Unit(benchmark::kMillisecond);

}  // namespace

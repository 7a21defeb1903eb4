// The tables of contents over a 10 000-header article index read from
// memory: the root's child count (one walk of the whole range) and the
// parent of every header with a fresh cache; and the approximate search of
// a 32-unit pattern in a 20 000-unit text, k = 1 to 4.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "resource/contents/contents_headers.h"
#include "resource/search/approximate_find.h"
#include "support/book_index_writer.h"

namespace {

constexpr std::int32_t kOutlineHeaders = 10'000;
constexpr std::int32_t kOutlineHeadersPerArticle = 4;
constexpr std::int32_t kOutlineArticles = kOutlineHeaders / kOutlineHeadersPerArticle;

// Articles of four headers at levels 1 2 3 3; every 50th article opens a
// part of level 0.
struct OutlineTitle : indexes::ITitleBook {
  OutlineTitle() : bytes(Build()), file(bytes.data(), static_cast<io::offset_t>(bytes.size())), book(&file) {
    book.Open(file, nullptr, "\\", false);
  }
  static std::vector<std::uint8_t> Build() {
    vestamar::test::ArticleIndexSpec spec;
    spec.articleCount = kOutlineArticles;
    std::vector<std::int32_t> firsts;
    std::vector<std::uint32_t> counts;
    const std::uint8_t levels[kOutlineHeadersPerArticle] = {1, 2, 3, 3};
    for (std::int32_t a = 0; a < kOutlineArticles; ++a) {
      firsts.push_back(a * kOutlineHeadersPerArticle);
      counts.push_back(static_cast<std::uint32_t>(a + 1) * 1000);
      for (std::int32_t h = 0; h < kOutlineHeadersPerArticle; ++h) {
        const std::uint8_t level = h == 0 && a % 50 == 0 ? 0 : levels[h];
        spec.headers.push_back({a, h * 200, h == 0, std::u16string(u"Heading"), level, 0, 0, {}});
      }
    }
    spec.articleToHdr = firsts;
    spec.charCounts = counts;
    vestamar::test::BookIndexSpec book;
    book.articles = spec;
    return vestamar::test::bookIndexFile(book).build();
  }
  indexes::CBkIndex* GetBkIndex() override { return &book; }
  std::int32_t GetFirstArticle() override { return 0; }
  std::int32_t GetLastArticle() override { return kOutlineArticles - 1; }

  std::vector<std::uint8_t> bytes;
  input::MemFile<util::op::Noop> file;
  indexes::CBkIndex book;
};

OutlineTitle& Title() {
  static OutlineTitle title;
  return title;
}

void BM_RootChildCount(benchmark::State& state) {
  contents::ContentsHeaders headers;
  headers.Attach(&Title());
  ContentsEntryInfo info;
  for (auto _ : state) {
    headers.GetEntryInfo(contents::kRootEntry, kContentsInfoChildCount, info);
    benchmark::DoNotOptimize(info.childCount);
  }
}
BENCHMARK(BM_RootChildCount);

void BM_ParentOfEveryHeader(benchmark::State& state) {
  for (auto _ : state) {
    contents::ContentsHeaders headers;
    headers.Attach(&Title());
    for (std::int32_t h = 0; h < kOutlineHeaders; ++h) benchmark::DoNotOptimize(headers.FindParent(h));
  }
  state.SetItemsProcessed(state.iterations() * kOutlineHeaders);
}
BENCHMARK(BM_ParentOfEveryHeader);

void BM_ApproximateFind(benchmark::State& state) {
  std::u16string text;
  for (int i = 0; text.size() < 20'000; ++i) text += u"and the spirit of god moved upon the face of the waters ";
  // The pattern with one unit changed, near the end of the text.
  std::u16string pattern = u"the evening and the morning were";
  text += u"and the evening and tha morning were the first day";
  const auto k = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ApproximateFind(text.c_str(), pattern.c_str(), k));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_ApproximateFind)->DenseRange(1, 4);

}  // namespace

// Walking the outline of a 10 000-header article index read from memory:
// every header by number, the header containing every header's position,
// and the length of every article (which goes to "ccct" in the file).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "indexes/article/article_index.h"
#include "support/article_index_writer.h"

namespace {

constexpr std::int32_t kHeaders = 10'000;
constexpr std::int32_t kHeadersPerArticle = 4;
// 10,000 / 4 = 2,500 articles. kHeaders must stay a multiple of kHeadersPerArticle, or the loops
// up to kHeaders would ask for headers that were not written.
constexpr std::int32_t kArticles = kHeaders / kHeadersPerArticle;

// The members depend on each other in order: file reads from the buffer of bytes, and index is
// opened on file. Keep the declaration order, since it fixes the order of construction and
// destruction.
struct OutlineInMemory {
  std::vector<std::uint8_t> bytes;
  input::MemFile<util::op::Noop> file;
  indexes::CArticleIndex index;

  explicit OutlineInMemory(std::vector<std::uint8_t> data)
      : bytes(std::move(data)), file(bytes.data(), static_cast<io::offset_t>(bytes.size())) {
    index.Open(nullptr, &file, "\\");
  }
};

// Built at the first call and shared by the benchmarks, which fetch it before their loops, so
// building it is not timed.
OutlineInMemory& Outline() {
  static OutlineInMemory outline = [] {
    vestamar::test::ArticleIndexSpec spec;
    spec.articleCount = kArticles;
    std::vector<std::int32_t> firsts;
    std::vector<std::uint32_t> counts;
    for (std::int32_t a = 0; a < kArticles; ++a) {
      firsts.push_back(a * kHeadersPerArticle);
      // Grows by 1,000 with each article, from 1,000 for the first to 2,500,000 for the last.
      counts.push_back(static_cast<std::uint32_t>(a + 1) * 1000);
      for (std::int32_t h = 0; h < kHeadersPerArticle; ++h) {
        vestamar::test::ArticleHdrSpec hdr;
        hdr.article = a;
        // The four headers of an article start at 0, 250, 500 and 750; the first is its main
        // header at level 1.
        hdr.charOffset = h * 250;
        hdr.mainArticle = h == 0;
        hdr.level = static_cast<std::uint8_t>(h == 0 ? 1 : 2);
        // Only headers 0 and 2 get a title, "Heading A" and "Heading C".
        if (h % 2 == 0) hdr.title = u"Heading " + std::u16string(1, static_cast<char16_t>(u'A' + h));
        spec.headers.push_back(hdr);
      }
    }
    spec.articleToHdr = firsts;
    spec.charCounts = counts;
    vestamar::test::IndexFileWriter writer;
    vestamar::test::addArticleIndex(writer, spec);
    // The returned temporary is constructed directly in the static object, so the address of file
    // passed to Open remains valid.
    return OutlineInMemory(writer.build());
  }();
  return outline;
}

void BM_ReadEveryHeader(benchmark::State& state) {
  indexes::CArticleIndex& index = Outline().index;
  indexes::ArticleIndexHdr hdr;
  for (auto _ : state) {
    for (std::int32_t n = 0; n < kHeaders; ++n) index.ReadIndexHdr(n, hdr);
    benchmark::DoNotOptimize(hdr);
  }
  state.SetItemsProcessed(state.iterations() * kHeaders);
}
BENCHMARK(BM_ReadEveryHeader);

void BM_HeaderContainingEveryHeader(benchmark::State& state) {
  indexes::CArticleIndex& index = Outline().index;
  std::int64_t sum = 0;
  for (auto _ : state) {
    // Asks for a position one past each header's start: n = 7 gives article 1 and offset 3 * 250 +
    // 1 = 751, just after the header at 750.
    for (std::int32_t n = 0; n < kHeaders; ++n)
      sum += index.GetIndexHdrContaining(n / kHeadersPerArticle, (n % kHeadersPerArticle) * 250 + 1);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kHeaders);
}
BENCHMARK(BM_HeaderContainingEveryHeader);

void BM_LengthOfEveryArticle(benchmark::State& state) {
  indexes::CArticleIndex& index = Outline().index;
  std::int64_t sum = 0;
  for (auto _ : state) {
    for (std::int32_t a = 0; a < kArticles; ++a) sum += index.GetArticleLength(a);
  }
  benchmark::DoNotOptimize(sum);
  // Items here are articles, 2,500 a pass, whereas the other two benchmarks count headers.
  state.SetItemsProcessed(state.iterations() * kArticles);
}
BENCHMARK(BM_LengthOfEveryArticle);

}  // namespace

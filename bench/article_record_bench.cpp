// Reading the article record of Psalm 119 (176 verse paragraphs of text runs
// split at Strong's spans, with a header and a show command) into an
// article, as a title does each time the psalm is opened.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/article/article_fixture.h"
#include "layout/article/kjv_article.h"

namespace {

void BM_ReadPsalm119Article(benchmark::State& state) {
  const std::vector<std::uint8_t>& record = layout_testing::Psalm119Article();
  layout_testing::ArticleFixture fixture;
  for (auto _ : state) {
    input::MemFile<util::op::Noop> file(record.data(), static_cast<io::offset_t>(record.size()));
    CArticle article;
    article.SetTitle(&fixture.title);
    article.SetArticleNumber(119);
    article.Load(file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
    benchmark::DoNotOptimize(article.GetBodyParaList());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(record.size()));
}
BENCHMARK(BM_ReadPsalm119Article);

}  // namespace

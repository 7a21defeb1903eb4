// Parsing the references of every run of Psalm 119 (176 verses, text runs
// cut at Strong's spans), as the display options and the field finder do
// when the chapter is shown or walked. The chapter's links are turned into
// the inline Strong's field codes (">[7225", ">]746") an older title stores.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/article/article_fixture.h"
#include "layout/article/kjv_article.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/title/parsed_references.h"
#include "layout/runs/run.h"

namespace {

void BM_ParseRunsOfPsalm119(benchmark::State& state) {
  const std::vector<std::uint8_t>& record = layout_testing::Psalm119Article();
  layout_testing::ArticleFixture fixture;
  input::MemFile<util::op::Noop> file(record.data(), static_cast<io::offset_t>(record.size()));
  CArticle article;
  article.SetTitle(&fixture.title);
  article.SetArticleNumber(119);
  article.Load(file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
  std::vector<CRun*> runs;
  for (CPara* para : article.GetBodyParaList()->GetParas()) {
    for (const auto& run : para->GetRuns()) {
      const char* link = run->GetLink();
      if (link != nullptr) {
        const std::string text(link);
        const std::string::size_type point = text.find('.');
        const std::string code = (text.compare(0, 9, "strongs+h") == 0 ? ">[" : ">]") + text.substr(point + 1);
        run->SetLink(code.c_str());
      }
      runs.push_back(run.get());
    }
  }
  HvrUtil::ParsedReferences parser;
  std::int64_t perPass = 0;
  for (CRun* run : runs) {
    parser.Reset();
    perPass += parser.ParseRun(run);
  }
  // A chapter that gave no references would time nothing worth knowing.
  if (perPass == 0) {
    state.SkipWithError("the chapter gave no references");
    return;
  }
  std::int64_t found = 0;
  for (auto _ : state) {
    for (CRun* run : runs) {
      parser.Reset();
      found += parser.ParseRun(run);
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["references"] = static_cast<double>(perPass);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(runs.size()));
}
BENCHMARK(BM_ParseRunsOfPsalm119);

}  // namespace

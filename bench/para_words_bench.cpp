// The break records of Psalm 119 (176 verse paragraphs), built as the first
// double click or word move after a change builds them, and the psalm
// expanded into verse text mode with verse labels and inline Strong's
// numbers and taken back, as the display window does when its options
// change.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/article/article_fixture.h"
#include "layout/article/expand_request.h"
#include "layout/article/kjv_article.h"
#include "layout/runs/char_run.h"
#include "layout/title/parsed_references.h"

namespace {

struct Psalm119Body {
  Psalm119Body() {
    const std::vector<std::uint8_t>& record = layout_testing::Psalm119Article();
    input::MemFile<util::op::Noop> file(record.data(), static_cast<io::offset_t>(record.size()));
    article.SetTitle(&fixture.title);
    article.SetArticleNumber(119);
    article.Load(file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
    // As a Bible resource stores them: verse text marked as such, Strong's
    // numbers as inline number codes.
    for (CPara* para : body().GetParas()) {
      for (const auto& run : para->GetRuns()) {
        if (run->GetObjectType() != MFCObjectType::CharRun) continue;
        run->SetFlags(static_cast<std::uint16_t>(run->GetFlags() | CRun::kBibleText));
        const char* link = run->GetLink();
        if (link == nullptr) continue;
        const std::string text(link);
        const std::size_t point = text.find('.');
        if (point == std::string::npos) continue;
        const char kind = text.compare(0, point, "strongs+h") == 0 ? '[' : ']';
        run->SetLink((std::string(">") + kind + text.substr(point + 1)).c_str());
      }
    }
  }
  CParaList& body() { return *article.GetBodyParaList(); }

  layout_testing::ArticleFixture fixture;
  CArticle article;
};

void BM_BreakRecordsOfPsalm119(benchmark::State& state) {
  Psalm119Body psalm;
  std::int64_t positions = 0;
  for (auto _ : state) {
    for (CPara* para : psalm.body().GetParas()) {
      para->ResetBreakInfo();
      para->ParseLoadAt();
      positions += para->m_nLength;
    }
  }
  state.SetItemsProcessed(positions);
}
BENCHMARK(BM_BreakRecordsOfPsalm119);

void BM_ExpandPsalm119VerseTextAndInlineValues(benchmark::State& state) {
  Psalm119Body psalm;
  HvrUtil::TitleRunReferences references(&psalm.fixture.title);
  ExpandRequest request;
  request.title = &psalm.fixture.title;
  request.references = &references;
  for (auto _ : state) {
    request.options = ExpandRequest::kVerseText | ExpandRequest::kVerseNumbers | ExpandRequest::kInlineValues;
    psalm.body().Expand(request);
    request.options = ExpandRequest::kUndoAll;
    psalm.body().Expand(request);
    request.options = ExpandRequest::kRemoveInline;
    psalm.body().Expand(request);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(psalm.body().GetCount()));
}
BENCHMARK(BM_ExpandPsalm119VerseTextAndInlineValues);

}  // namespace

// The plain text of one verse of Psalm 119 (its 105th) through the title's
// article cache: warm (the article cached), cold (the cache emptied each
// time, so the article is read again), and the bare copy of the same
// paragraph into the clipboard writer that the warm case is measured
// against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "layout/article/article.h"
#include "layout/article/article_cache.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/copy/copy_titles.h"
#include "layout/copy/title_range_text.h"
#include "refs/system/bible_reference_data.h"
#include "text/mlstring/mlstring.h"

namespace {

constexpr std::uint32_t kPsalm119 = 1;
constexpr std::size_t kVerse = 104;

// The title's book index opens in the reference maps: load them first.
std::unique_ptr<title_testing::TitleFiles> KjvChapters() {
  refs::LoadBibleReferenceData();
  return copy_testing::KjvChapters();
}

struct VerseRange {
  explicit VerseRange(std::unique_ptr<title_testing::TitleFiles> made) : files(std::move(made)) {
    CMLString warmUp;
    if (!GetArticleRangeText(&title(), kPsalm119, 0, 1, &warmUp)) return;
    article = title().GetArticleCache().FindArticle(kPsalm119)->article;
    const CParaList* body = article->GetBodyParaList();
    if (body == nullptr || body->GetCount() <= kVerse + 1) return;
    const std::int32_t header = article->GetHeaderParaList()->m_nIndexLength;
    from = body->GetParaStart(body->GetAt(kVerse), 0, true);
    to = body->GetParaStart(body->GetAt(kVerse + 1), 0, true);
    start = header + from;
    length = to - from;
    ready = true;
  }
  CTitle& title() { return *files->object; }

  std::unique_ptr<title_testing::TitleFiles> files;
  CArticle* article = nullptr;
  std::int32_t from = 0;  // the verse in the body (no uncounted runs: raw = index)
  std::int32_t to = 0;
  std::int32_t start = 0;  // the verse in the article
  std::int32_t length = 0;
  bool ready = false;
};

// Argument 1: cold, the cache emptied before each read.
void BM_ArticleRangeText(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  VerseRange verse(KjvChapters());
  if (!verse.ready) state.SkipWithError("Psalm 119 did not load");
  for (auto _ : state) {
    if (cold) verse.title().ReleaseArticleCache();
    CMLString text;
    if (!GetArticleRangeText(&verse.title(), kPsalm119, verse.start, verse.length, &text))
      state.SkipWithError("the range text failed");
    benchmark::DoNotOptimize(text.GetText().size());
  }
}
BENCHMARK(BM_ArticleRangeText)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond);

void BM_ArticleRangeBareCopy(benchmark::State& state) {
  VerseRange verse(KjvChapters());
  if (!verse.ready) state.SkipWithError("Psalm 119 did not load");
  const CParaList* body = verse.ready ? verse.article->GetBodyParaList() : nullptr;
  state.counters["positions"] = verse.length;
  for (auto _ : state) {
    CCopyData sink(kArticleRangeTextFlags, nullptr, nullptr);
    sink.Begin();
    if (body != nullptr) body->CopyRange(verse.from, verse.to, sink);
    sink.End();
    benchmark::DoNotOptimize(sink.GetLength());
  }
}
BENCHMARK(BM_ArticleRangeBareCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

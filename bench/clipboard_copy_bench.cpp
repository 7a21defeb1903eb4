// Copy-out through the clipboard writer: Psalm 119 of the KJV title the
// importer makes of the committed cut, and the whole of Genesis (its first 50
// chapter articles) of the full KJV when mod2osis can export it; each as
// RTF, as HTML (UTF-8) and as rich text with reference marks, field spans,
// footnotes and a citation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kjv_title_fixture.h"
#include "kjvimport/kjv_title.h"
#include "layout/article/article.h"
#include "layout/article/kjv_article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title_fixture.h"
#include "refs/system/bible_reference_data.h"

namespace {

// The two converted titles are kept in function-local statics, and each benchmark call opens its
// own title over that data through OpenKjv. CopyArticles then loads the wanted articles before
// timing and, per iteration, copies their paragraph lists into a new CCopyData. A title that is
// missing or does not open, or an article that does not load, ends the benchmark with an error
// message instead of a timing.
constexpr std::uint32_t kRtf = CD_RTF | CD_FOOTNOTES | CD_CITATION;
constexpr std::uint32_t kHtml = CD_HTML | CD_FOOTNOTES | CD_CITATION;
// Rich text is the HTML form with more flags added, so its output can be compared with that of
// kHtml.
constexpr std::uint32_t kRichText = CD_HTML | CD_RICH_TEXT | CD_REFS | CD_FIELDS | CD_FOOTNOTES |
                                    CD_FOOTNOTE_MARKERS | CD_CITATION;
constexpr int kGenesisChapters = 50;

struct OpenKjv {
  explicit OpenKjv(const vestamar::kjvimport::KjvTitle& kjv) {
    refs::LoadBibleReferenceData();
    files = std::make_unique<title_testing::TitleFiles>(kjv.title, kjv.index);
    // The result is stored, not acted on, so callers must test opened before they use the title.
    opened = files->object->Open();
  }
  std::unique_ptr<title_testing::TitleFiles> files;
  bool opened = false;
};

// Loads the articles once, then copies them all per iteration.
void CopyArticles(benchmark::State& state, CTitle& title, int first, int count, std::uint32_t flags) {
  // The articles are owned here for the whole run, and the loop covers first up to but not
  // including first + count: 0 and 50 give articles 0 to 49.
  std::vector<std::unique_ptr<CArticle>> articles;
  for (int i = first; i < first + count; ++i) {
    auto article = std::make_unique<CArticle>();
    // One failed article abandons the run, since timing a shorter list would give a figure for
    // less work.
    if (!title.LoadArticle(static_cast<std::uint32_t>(i), article.get(), nullptr, 0)) {
      state.SkipWithError("an article did not load");
      return;
    }
    articles.push_back(std::move(article));
  }
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    // The sink gathers output, so each iteration takes a new one; reusing it would mix the copies.
    // The citation is set before Begin, and the length is read after End.
    CCopyData sink(flags, &title, nullptr);
    sink.SetCitation(u"The Holy Bible, King James Version", false);
    sink.Begin();
    for (const auto& article : articles) {
      // The header goes before the body, as in the article. Either list may be null and is then
      // passed over.
      for (CParaList* list : {article->GetHeaderParaList(), article->GetBodyParaList()}) {
        if (list != nullptr) list->CopyRange(0, list->m_nLength, sink);
      }
    }
    sink.End();
    bytes = sink.GetLength();
    benchmark::DoNotOptimize(sink.GetBuffer());
  }
  // Each iteration writes the same output, so the last length times the iterations is the total.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["output bytes"] = static_cast<double>(bytes);
}

void CopyPsalm119(benchmark::State& state, std::uint32_t flags) {
  // Google Benchmark may call a benchmark function several times to settle the iteration count.
  // The static keeps the conversion to one per process, shared by the three output forms.
  static const vestamar::kjvimport::KjvTitle cut = vestamar::kjvimport::MakeKjvTitle(layout_testing::Psalm119John3());
  OpenKjv kjv(cut);
  if (!kjv.opened) {
    state.SkipWithError("the title did not open");
    return;
  }
  CopyArticles(state, *kjv.files->object, 0, 1, flags);
}

void CopyGenesis(benchmark::State& state, std::uint32_t flags) {
  static const bench_kjv::KjvAsTitle whole;
  // A non-empty missing text says why the full KJV cannot be had, and it becomes the message of
  // the skipped benchmark.
  if (!whole.missing.empty()) {
    state.SkipWithError(whole.missing.c_str());
    return;
  }
  OpenKjv kjv(whole.kjv);
  if (!kjv.opened) {
    state.SkipWithError("the KJV did not open");
    return;
  }
  CopyArticles(state, *kjv.files->object, 0, kGenesisChapters, flags);
}

void BM_ClipboardPsalm119Rtf(benchmark::State& state) { CopyPsalm119(state, kRtf); }
BENCHMARK(BM_ClipboardPsalm119Rtf)->Unit(benchmark::kMicrosecond);
void BM_ClipboardPsalm119Html(benchmark::State& state) { CopyPsalm119(state, kHtml); }
BENCHMARK(BM_ClipboardPsalm119Html)->Unit(benchmark::kMicrosecond);
void BM_ClipboardPsalm119RichText(benchmark::State& state) { CopyPsalm119(state, kRichText); }
BENCHMARK(BM_ClipboardPsalm119RichText)->Unit(benchmark::kMicrosecond);

void BM_ClipboardGenesisRtf(benchmark::State& state) { CopyGenesis(state, kRtf); }
BENCHMARK(BM_ClipboardGenesisRtf)->Unit(benchmark::kMillisecond);
void BM_ClipboardGenesisHtml(benchmark::State& state) { CopyGenesis(state, kHtml); }
BENCHMARK(BM_ClipboardGenesisHtml)->Unit(benchmark::kMillisecond);
void BM_ClipboardGenesisRichText(benchmark::State& state) { CopyGenesis(state, kRichText); }
BENCHMARK(BM_ClipboardGenesisRichText)->Unit(benchmark::kMillisecond);

}  // namespace

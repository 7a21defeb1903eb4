// Copying Psalm 119 whole (176 verse paragraphs and its heading) as 16-bit
// plain text, RTF and HTML from the KJV title the importer makes of the
// committed cut, into a sink that keeps the output as UTF-8; and as HTML
// with Strong's link spans and verse marks from the chapter article of
// kjv_article.h, whose runs carry links.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kjvimport/kjv_title.h"
#include "layout/article/article.h"
#include "layout/article/kjv_article.h"
#include "layout/article/para_copy.h"
#include "layout/article/para_list.h"
#include "layout/article/text_copy_sink.h"
#include "layout/title/title_fixture.h"
#include "refs/system/bible_reference_data.h"

namespace {

struct Psalm119 {
  explicit Psalm119(bool linked) {
    refs::LoadBibleReferenceData();
    if (linked) {
      files = title_testing::TitleFiles::Make(title_testing::TitleWith({layout_testing::Psalm119Article()}));
    } else {
      const vestamar::kjvimport::KjvTitle kjv = vestamar::kjvimport::MakeKjvTitle(layout_testing::Psalm119John3());
      files = std::make_unique<title_testing::TitleFiles>(kjv.title, kjv.index);
    }
    loaded = files->object->Open() && files->object->LoadArticle(0, &article, nullptr, 0);
  }
  std::unique_ptr<title_testing::TitleFiles> files;
  CArticle article;
  bool loaded = false;
};

void CopyPsalm(benchmark::State& state, std::uint32_t flags, bool linked) {
  Psalm119 psalm(linked);
  if (!psalm.loaded) {
    state.SkipWithError("Psalm 119 did not load");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    layout_testing::TextCopySink sink(flags, psalm.files->object.get());
    for (const CParaList* list : {psalm.article.GetHeaderParaList(), psalm.article.GetBodyParaList()})
      list->CopyRange(0, list->m_nLength, sink);
    bytes = sink.out.size();
    benchmark::DoNotOptimize(sink.out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["output bytes"] = static_cast<double>(bytes);
}

void BM_CopyPsalm119PlainText(benchmark::State& state) { CopyPsalm(state, CD_UNICODE, false); }
BENCHMARK(BM_CopyPsalm119PlainText)->Unit(benchmark::kMicrosecond);

void BM_CopyPsalm119Rtf(benchmark::State& state) { CopyPsalm(state, CD_RTF, false); }
BENCHMARK(BM_CopyPsalm119Rtf)->Unit(benchmark::kMicrosecond);

void BM_CopyPsalm119Html(benchmark::State& state) { CopyPsalm(state, CD_HTML_UNICODE, false); }
BENCHMARK(BM_CopyPsalm119Html)->Unit(benchmark::kMicrosecond);

void BM_CopyPsalm119HtmlWithLinks(benchmark::State& state) {
  CopyPsalm(state, CD_HTML_UNICODE | CD_REFS | CD_XREFS | CD_FIELDS, true);
}
BENCHMARK(BM_CopyPsalm119HtmlWithLinks)->Unit(benchmark::kMicrosecond);

}  // namespace

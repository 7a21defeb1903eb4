// Opening a title with 1,000 formats; loading one article stored and
// imploded at 10 KB, 200 KB and 2 MB; loading every chapter of the KJV as a
// title (skipped without Debian's sword-text-kjv and mod2osis).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kjv_title_fixture.h"
#include "refs/names/bible_name_map.h"
#include "layout/title/title_fixture.h"
#include "refs/system/bible_reference_data.h"

namespace {

using namespace vestamar::test;

// An article of about `bytes` bytes: paragraphs of one 1,000-character run.
std::vector<std::uint8_t> ArticleOfSize(std::size_t bytes) {
  const std::u16string text(1000, u'w');
  ParaListSpec body;
  std::size_t written = 0;
  // Adds whole paragraphs until the target is reached, so the body ends at or just past the size
  // asked for. A size of zero gives an empty body.
  while (written < bytes) {
    title_testing::AddTextParagraph(body, text);
    written += body.entries.back().size();
  }
  ArticleSpec article;
  article.body = body;
  return articleRecord(article);
}

void BM_TitleOpenWithThousandFormats(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  TitleFileSpec spec = title_testing::TitleWith({title_testing::TextArticle(u"one")});
  // The formats are grown before Make writes the files, so all 1,000 are in the title that gets
  // opened.
  spec.ttbl->formats.resize(1000);
  const auto files = title_testing::TitleFiles::Make(spec);
  for (auto _ : state) {
    // The title file is shared by all passes and has to be rewound, since the pass before has
    // moved its position.
    files->titleFile.seek(0);
    // A new title object each time, so that no pass finds the formats already read. Its
    // construction and destruction are part of the time.
    CTitle title(&files->titleFile, &files->indexFile);
    benchmark::DoNotOptimize(title.Open());
  }
}
BENCHMARK(BM_TitleOpenWithThousandFormats)->Unit(benchmark::kMillisecond);

void BM_TitleLoadArticle(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const bool imploded = state.range(1) != 0;
  const auto files = title_testing::TitleFiles::Make(title_testing::TitleWith({ArticleOfSize(bytes)}, imploded));
  if (!files->object->Open()) state.SkipWithError("the title did not open");
  for (auto _ : state) {
    if (!files->object->LoadArticle(0, nullptr, nullptr, 0)) state.SkipWithError("the article did not load");
  }
  // Counts the article's nominal size, not its packed size, so the stored and imploded rates can
  // be compared directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
// Three sizes by two storage forms make six runs. The sizes are 10,240, 204,800 and 2,097,152
// bytes.
BENCHMARK(BM_TitleLoadArticle)
    ->ArgsProduct({{10 << 10, 200 << 10, 2 << 20}, {0, 1}})
    ->ArgNames({"bytes", "imploded"})
    ->Unit(benchmark::kMicrosecond);

void BM_TitleLoadEveryKjvChapter(benchmark::State& state) {
  // Static, so the costly export and conversion happen once even if the library calls this
  // function again.
  static const bench_kjv::KjvAsTitle source;
  if (!source.missing.empty()) {
    state.SkipWithError(source.missing.c_str());
    return;
  }
  refs::LoadBibleReferenceData();
  title_testing::TitleFiles files(source.kjv.title, source.kjv.index);
  if (!files.object->Open()) state.SkipWithError("the KJV title did not open");
  for (auto _ : state) {
    // One pass loads all the chapters, so the reported time is for the whole Bible and has to be
    // divided by the chapters counter to get one chapter's.
    for (std::uint32_t article = 0; article < source.kjv.articleCount; ++article)
      files.object->LoadArticle(article, nullptr, nullptr, 0);
  }
  state.counters["chapters"] = static_cast<double>(source.kjv.articleCount);
}
BENCHMARK(BM_TitleLoadEveryKjvChapter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Laying out a body of 1 000 verse paragraphs (Psalm 119 and John 3 over and
// over) as one paragraph list at 640 units: with the window's height as the
// limit, as the window does to learn whether it needs a scroll bar, and
// whole; on the recording backend and on the image backend.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/article/article_fixture.h"
#include "layout/article/kjv_article.h"
#include "screens.h"

namespace {

using bench_screens::ImageScreen;
using bench_screens::RecordingScreen;

// Times one paragraph list's layout on each of two screen backends. ThousandVerses encodes an
// article record in memory, and LongList loads it into an article once per run, ahead of the timed
// loop. Both benchmarks then lay out that same loaded list over and over, differing in the height
// limit they pass, and call the backend's Forget after every pass.
constexpr std::size_t kParagraphs = 1000;
constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kScreenHeight = 480;

std::vector<std::uint8_t> ThousandVerses() {
  const auto& text = layout_testing::Psalm119John3();
  std::vector<vestamar::test::ParagraphSpec> verses;
  for (const auto* verse : layout_testing::ChapterVerses(text, "Ps", 119))
    verses.push_back(layout_testing::VerseParagraph(*verse, "Ps"));
  for (const auto* verse : layout_testing::ChapterVerses(text, "John", 3))
    verses.push_back(layout_testing::VerseParagraph(*verse, "John"));
  vestamar::test::ParaListSpec body;
  // The verses repeat in order until the count is reached: with 176 from the psalm and 36 from
  // John 3, entry 212 is the psalm's first verse again. The modulo needs at least one verse.
  for (std::size_t i = 0; i < kParagraphs; ++i) {
    const auto& para = verses[i % verses.size()];
    body.entries.push_back(vestamar::test::paragraphEntry(para));
    // Keeps the body's length the sum of its entries' lengths; an entry added without this would
    // leave the record inconsistent.
    body.totalLength += para.length;
  }
  vestamar::test::ArticleSpec article;
  article.body = body;
  return vestamar::test::articleRecord(article);
}

template <typename Backend>
struct LongList {
  LongList() {
    // Declared before the file that is set over its bytes, so it outlives it; both end with the
    // constructor.
    const std::vector<std::uint8_t> record = ThousandVerses();
    input::MemFile<util::op::Noop> file(record.data(), static_cast<io::offset_t>(record.size()));
    article.SetTitle(&fixture.title);
    article.SetArticleNumber(1);
    article.Load(file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
  }
  CParaList& body() { return *article.GetBodyParaList(); }

  // Member order matters: the article is destroyed first, while the fixture whose title, formats
  // and styles it was loaded with still exists, and the backend goes last.
  Backend backend{platform::ViewRect{0, 0, 1280, kScreenHeight}};
  layout_testing::ArticleFixture fixture;
  CArticle article;
};

template <typename Backend>
void BM_LayOutThousandParagraphsOneScreen(benchmark::State& state) {
  LongList<Backend> list;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.body().Layout(list.backend.dc, kWidth, kScreenHeight));
    // Inside the timed loop, so its cost is part of the figure.
    list.backend.Forget();
  }
}
BENCHMARK_TEMPLATE(BM_LayOutThousandParagraphsOneScreen, RecordingScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LayOutThousandParagraphsOneScreen, ImageScreen)->Unit(benchmark::kMicrosecond);

template <typename Backend>
void BM_LayOutThousandParagraphsWhole(benchmark::State& state) {
  LongList<Backend> list;
  for (auto _ : state) {
    // A height of 0 sets no limit, so every paragraph is laid out.
    benchmark::DoNotOptimize(list.body().Layout(list.backend.dc, kWidth, 0));
    list.backend.Forget();
  }
  // Multiplied by the iterations and divided by the time, so it reads as paragraphs per second: 20
  // ms a pass shows as 50 000.
  state.counters["paragraphs"] =
      benchmark::Counter(static_cast<double>(kParagraphs), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_TEMPLATE(BM_LayOutThousandParagraphsWhole, RecordingScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LayOutThousandParagraphsWhole, ImageScreen)->Unit(benchmark::kMillisecond);

}  // namespace

// Laying Psalm 119 out into lines on the recording backend, as the window
// does after opening the psalm (goal: at most 5 ms), and the line builder's
// throughput in lines per second over it at three widths; both again on the
// image backend (Pango over Cairo, the test fonts), where measuring text
// costs what it costs on screen.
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

template <typename Backend>
struct PsalmOnScreen {
  PsalmOnScreen() {
    const std::vector<std::uint8_t>& record = layout_testing::Psalm119Article();
    input::MemFile<util::op::Noop> file(record.data(), static_cast<io::offset_t>(record.size()));
    article.SetTitle(&fixture.title);
    article.SetArticleNumber(119);
    article.Load(file, &fixture.formats, &fixture.styles, &fixture.title, nullptr, 0);
  }

  // Lines built.
  std::int64_t LayOut(std::int32_t width) {
    std::int64_t lines = 0;
    for (CPara* para : article.GetBodyParaList()->GetParas()) {
      para->PrepareLayout(backend.dc, width);
      para->Layout(backend.dc, width);
      lines += static_cast<std::int64_t>(para->GetLines().GetCount());
    }
    backend.Forget();
    return lines;
  }

  Backend backend{platform::ViewRect{0, 0, 1280, 480}};
  layout_testing::ArticleFixture fixture;
  CArticle article;
};

template <typename Backend>
void BM_LayOutPsalm119(benchmark::State& state) {
  PsalmOnScreen<Backend> psalm;
  for (auto _ : state) benchmark::DoNotOptimize(psalm.LayOut(640));
}
BENCHMARK_TEMPLATE(BM_LayOutPsalm119, RecordingScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LayOutPsalm119, ImageScreen)->Unit(benchmark::kMillisecond);

template <typename Backend>
void BM_LineBuilderThroughput(benchmark::State& state) {
  PsalmOnScreen<Backend> psalm;
  const auto width = static_cast<std::int32_t>(state.range(0));
  std::int64_t lines = 0;
  for (auto _ : state) lines += psalm.LayOut(width);
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_LineBuilderThroughput, RecordingScreen)
    ->Arg(320)
    ->Arg(640)
    ->Arg(1280)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LineBuilderThroughput, ImageScreen)->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace

// A resource window over the KJV excerpt, headless on the image backend: from
// opening the file (setResourceFilePath) to the first paint of its first
// chapter, and one scrolled frame (a line down or up painted through the
// backing store, which moves the pixels and paints the uncovered band).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench_window.h"
#include "kjvimport/kjv_resource.h"
#include "refs/system/bible_reference_data.h"
#include "support/temp_home.h"

namespace {

using bench_window::PaintMarked;

std::string StockExcerptMetadata() {
  return "<qel-resource><manifest><search-index version=\"" +
         std::to_string(vestamar::kjvimport::kStockSearchIndexVersion) + "\"/></manifest></qel-resource>";
}

struct WindowBench {
  WindowBench() {
    refs::LoadBibleReferenceData();
    std::ifstream in(VESTAMAR_BENCH_DATA_DIR "/kjv/excerpt.osis.xml", std::ios::binary);
    const std::string osis((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file = home.root() / "kjv.qelres";
    vestamar::kjvimport::ImportKjvResource(osis, file, vestamar::kjvimport::ResourceVariant::kStock);
  }

  std::shared_ptr<reswindow::VResourceController> Loaded() { return services.Loaded(vestamar::kjvimport::kKjvResourceId); }

  vestamar::test::TempHome home;
  std::filesystem::path file;
  bench_window::WindowServices services{home.root(), StockExcerptMetadata()};
};

void BM_ResourceWindowOpenToFirstPaint(benchmark::State& state) {
  WindowBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    auto controller = bench.Loaded();
    state.ResumeTiming();
    controller->setResourceFilePath(bench.file.string());
    PaintMarked(controller->textView()->hostView());
    state.PauseTiming();
    controller.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ResourceWindowOpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ResourceWindowScrolledFrame(benchmark::State& state) {
  WindowBench bench;
  auto controller = bench.Loaded();
  controller->setResourceFilePath(bench.file.string());
  platform::HostView& host = controller->textView()->hostView();
  // The headless window keeps the pane at its least size: give it a
  // window's, low enough that the excerpt's chapters scroll.
  host.setFrame({0, 0, 600, 60});
  host.eventSink()->frameChanged();
  PaintMarked(host);
  // A line down, then back up: every frame moves. The count is kept here:
  // state.iterations() stays 0 inside the loop.
  std::int64_t frames = 0;
  std::int64_t still = 0;
  for (auto _ : state) {
    platform::ViewEvent key;
    key.kind = platform::ViewEvent::Kind::kKeyDown;
    key.key = frames++ % 2 == 0 ? platform::FunctionKey::kDown : platform::FunctionKey::kUp;
    host.eventSink()->viewEvent(key);
    if (!PaintMarked(host)) ++still;
  }
  if (still != 0) state.SkipWithError("a key moved nothing: the frame measured no scroll");
}
BENCHMARK(BM_ResourceWindowScrolledFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

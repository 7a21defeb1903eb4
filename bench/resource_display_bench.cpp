// The resource window's display: highlighting the hits of five open
// searches of 2 000 hits each (the same hits again, the common case after a
// search changed elsewhere), and a pointer move within the same word, which
// every move of the mouse over text is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "layout/display/point_info.h"
#include "lent_slots.h"
#include "reswindow/display_fixture.h"
#include "reswindow/search_windows_fake.h"

namespace {

using reswindow_testing::FakeAppController;
using reswindow_testing::FakeDisplayResource;
using reswindow_testing::HostedDisplay;

struct BenchDisplay {
  BenchDisplay() : title(reswindow_testing::ThreeArticles()), resource(title.title()) {
    hosted = std::make_unique<HostedDisplay>(title.title(), resource);
    hosted->display->GoToPosition(reswindow_testing::U("HVR-AOL:1.0.0"), {});
    hosted->loop.advance(std::chrono::milliseconds(20));
    hosted->TakeCommands();
  }
  // The hosted display registers its own command executor.
  bench_support::SteppedAside aside;
  text_range_testing::RangeTitle title;
  FakeDisplayResource resource;
  std::unique_ptr<HostedDisplay> hosted;
};

void BM_HighlightFiveSearchesOf2000Hits(benchmark::State& state) {
  BenchDisplay bench;
  FakeAppController app;
  bench_support::Lent<shell::AppController> registered(app);
  for (int window = 0; window < 5; ++window) {
    auto& agent = app.AddSearchWindow();
    agent.colours = {{"t", "#112233"}};
    for (int hit = 0; hit < 2000; ++hit) {
      const int article = hit * 3 / 2000;
      agent.hits.push_back({"HVR-AOL:" + std::to_string(article),
                            "." + std::to_string((hit * 7 + window) % 40) + "." + std::to_string(1 + hit % 5), "t"});
    }
  }
  bench.hosted->display->HighlightSearchResults();
  for (auto _ : state) benchmark::DoNotOptimize(bench.hosted->display->HighlightSearchResults());
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_HighlightFiveSearchesOf2000Hits)->Unit(benchmark::kMillisecond);

void BM_PointerMoveWithinTheSameWord(benchmark::State& state) {
  BenchDisplay bench;
  CPointInfo& snapshot = *bench.hosted->window->GetHitInfo();
  snapshot.Reset();
  snapshot.point = {10, 20};
  snapshot.positionBase = 6;
  snapshot.rangeStart = 4;
  snapshot.rangeEnd = 9;
  snapshot.references.AddReference(u"strongs+g", u"25", -1, 0);
  bool handled = false;
  bench.hosted->display->OnMouseMove(WM_MOUSEMOVE, 0, 0, handled);
  bench.hosted->TakeCommands();
  // Four points of the word in turn; the count is kept here, since
  // state.iterations() stays 0 inside the loop.
  std::int32_t move = 0;
  for (auto _ : state) {
    snapshot.point.x = 10 + move;
    move = (move + 1) % 4;
    benchmark::DoNotOptimize(bench.hosted->display->OnMouseMove(WM_MOUSEMOVE, 0, 0, handled));
  }
  if (!bench.hosted->executor.commands.empty()) state.SkipWithError("a move within the word ran a command");
}
BENCHMARK(BM_PointerMoveWithinTheSameWord);

}  // namespace

// The line builder's padding pass over a paragraph of 500 runs in spans of
// five, each span boxed on every side and every other one annotated, reset
// every 50 runs as lines close.
#include <benchmark/benchmark.h>

#include <vector>

#include "layout/markup/run_padding_manager.h"
#include "layout/runs/run.h"

namespace {

constexpr int kPaddingRuns = 500;

std::vector<int> PaddingMarkup() {
  std::vector<int> markup;
  for (int span = 0; span < kPaddingRuns / 5; ++span) {
    MarkupFormat format;
    format.borders.insert(MarkupBorder{1 + span % 9, 0x1F, 0, 0, 1 + static_cast<std::uint32_t>(span % 3), 150});
    if (span % 2 == 1) {
      MarkupAnnotation note;
      note.name = u"gloss";
      note.values[3] = 1 + span % 2;
      format.annotations.insert(note);
    }
    const int index = GetMarkupFormatList().Add(format);
    for (int i = 0; i < 5; ++i) markup.push_back(index);
  }
  return markup;
}

void BM_RunPaddingAddRun(benchmark::State& state) {
  const std::vector<int> markup = PaddingMarkup();
  std::vector<CRun> runs(markup.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].SetMarkupIndex(markup[i]);
    runs[i].SetHeight(14);
  }
  for (auto _ : state) {
    CRunPaddingManager manager(nullptr, false);
    manager.SetLineHeight(-1);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (i % 50 == 0 && i != 0) {
        benchmark::DoNotOptimize(manager.GetTopPadding() + manager.GetBottomPadding());
        manager.Reset();
      }
      manager.AddRun(&runs[i]);
    }
    benchmark::DoNotOptimize(manager.GetTopPadding());
  }
  state.SetItemsProcessed(state.iterations() * kPaddingRuns);
}
BENCHMARK(BM_RunPaddingAddRun);

}  // namespace

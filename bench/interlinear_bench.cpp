// A paragraph of 200 interlinear stacks of five lines (word, transliteration,
// lemma, Strong's number, gloss) on the recording backend: measuring every
// stack and aligning their rows, and drawing them all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/runs/char_run.h"
#include "layout/runs/run_fakes.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "text/fontmaps/unicode_font_map.h"

namespace {

constexpr int kInterlinearStacks = 200;
constexpr int kStackLines = 5;
// One text per row, from top to bottom; the index in this array is also the line number given to
// AddRun.
const char16_t* const kStackValues[kStackLines] = {u"\u03BB\u03CC\u03B3\u03BF\u03C2", u"logos", u"\u03BB\u03CC\u03B3\u03BF\u03C2",
                                                   u"G3056", u"word"};

struct InterlinearParagraph {
  // The device is installed in the initialiser list, before the view, the drawing context and the
  // formats declared after it are made. Keep that order when adding members. The stacks come last
  // and so are destroyed first, while the title and formats they point to still exist.
  InterlinearParagraph() : installation(device) {
    formats.Add(std::make_unique<CFormat>(&formats.GetFontTable(),
                                          MakeFontDescription("Times New Roman", 240, 400, false), 0, 0, 96, 1033, 0,
                                          0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF))
        ->SetFontMap(&CUnicodeFontMap::Utf8Map());
    title.formatList = &formats;
    title.defaultFormat = formats.GetFormat(0);
    CInterlinearData& data = *title.GetInterlinearData(true);
    // The title gets the same five lines that every stack fills below, so a line number from 0 to
    // 4 means the same row in both.
    for (int line = 0; line < kStackLines; ++line) data.AddLine().language = 1033;
    for (int i = 0; i < kInterlinearStacks; ++i) {
      // Each stack owns runs of its own, so the paragraph holds 200 times 5, or 1000, text runs,
      // although the texts repeat.
      auto stack = std::make_unique<CInterlinearRun>(&title, CInterlinearRun::kSegmentType);
      for (int line = 0; line < kStackLines; ++line) {
        const std::u16string text(kStackValues[line]);
        stack->AddRun(line, 0,
                      std::make_unique<CCharRun>(1033, text.data(), static_cast<int>(text.size()),
                                                 formats.GetFormat(0), 0, 0, 0));
      }
      stacks.push_back(std::move(stack));
    }
  }

  // What a paragraph does after measuring its runs: every stack's rows take
  // the tallest heights.
  void Align() {
    // Two passes are needed: the tallest height of a row is known only after every stack has been
    // read. If one stack's row is 10 high and another's 14, both end up with 14; setting heights
    // in the first pass would leave the earlier stack at 10.
    CInterlinearRun::LineHeights merged;
    for (const auto& stack : stacks) {
      CInterlinearRun::LineHeights heights;
      stack->GetLineHeights(heights);
      CInterlinearRun::MergeLineHeights(merged, heights);
    }
    for (const auto& stack : stacks) stack->SetLineHeights(merged);
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 800, 600}};
  CDC* dc = VWndView::Install(view).cdc();
  CFormatList formats;
  layout_testing::FakeTitle title;
  std::vector<std::unique_ptr<CInterlinearRun>> stacks;
};

void BM_InterlinearMeasure(benchmark::State& state) {
  InterlinearParagraph paragraph;
  for (auto _ : state) {
    // Measuring comes before Align, which reads the row heights of each stack.
    for (const auto& stack : paragraph.stacks) stack->Measure(paragraph.dc);
    paragraph.Align();
    // The recording view keeps the calls made on it, so they are dropped in each iteration;
    // otherwise the record would grow with the number of iterations.
    paragraph.view.clearCalls();
  }
  state.SetItemsProcessed(state.iterations() * kInterlinearStacks);
}
BENCHMARK(BM_InterlinearMeasure);

void BM_InterlinearDraw(benchmark::State& state) {
  InterlinearParagraph paragraph;
  // Drawing needs measured widths and aligned rows, so both are done once here, outside the
  // timing.
  for (const auto& stack : paragraph.stacks) stack->Measure(paragraph.dc);
  paragraph.Align();
  for (auto _ : state) {
    std::int32_t x = 0;
    for (const auto& stack : paragraph.stacks) {
      // x runs on as if all stacks stood on one long line, and this folds it into rows 800 wide
      // and 80 apart: x 1700 is drawn at column 100 and y 180, in the third row.
      stack->Draw(paragraph.dc, x % 800, 20 + x / 800 * 80, 12, 60);
      x += stack->GetWidth() + 4;
    }
    paragraph.view.clearCalls();
  }
  // Items are stacks, so the reported rate is stacks drawn per second.
  state.SetItemsProcessed(state.iterations() * kInterlinearStacks);
}
BENCHMARK(BM_InterlinearDraw);

}  // namespace

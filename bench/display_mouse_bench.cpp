// The display window's pointer work on a long article (Psalm 119, 176 verse
// paragraphs) on the recording backend: what one mouse move costs (the hit
// record's fill, the body position under the point, the hot spot under it)
// and a drag that scrolls through 500 lines below the text area.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "display_host/display_host.h"
#include "layout/article/kjv_article.h"
#include "layout/display/fedit.h"
#include "layout/title/title_fixture.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/system/bible_reference_data.h"

namespace {

// Psalm 119 shown in a 700 by 500 window whose parent plays the drag events.
struct MousePsalm {
  MousePsalm() {
    refs::LoadBibleReferenceData();
    files = title_testing::TitleFiles::Make(title_testing::TitleWith({layout_testing::Psalm119Article()}));
    files->object->Open();
    parent.setDragEventSource(&events);
    host = std::make_unique<vestamar::devtools::DisplayHost>(parent, view);
    ok = host->Open(*files->object, 0, 100) && host->window().GetBodyList() != nullptr;
  }
  ~MousePsalm() { host->window().ClearTitle(); }

  // Points over the text area, row by row, as a pointer sweeping it.
  CPoint Sweep(std::int64_t i) const {
    const CRect& text = host->window().GetTextRect();
    const std::int32_t w = text.Width() > 0 ? text.Width() : 1;
    const std::int32_t h = text.Height() > 0 ? text.Height() : 1;
    return CPoint{text.left + static_cast<std::int32_t>((i * 37) % w),
                  text.top + static_cast<std::int32_t>((i * 13) % h)};
  }

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  std::unique_ptr<title_testing::TitleFiles> files;
  platform::RecordingHostView parent{platform::ViewRect{0, 0, 700, 500}};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 700, 500}};
  platform::ScriptedDragEvents events;
  std::unique_ptr<vestamar::devtools::DisplayHost> host;
  bool ok = false;
};

template <class Step>
void PerMouseMove(benchmark::State& state, Step step) {
  MousePsalm shown;
  if (!shown.ok) {
    state.SkipWithError("Psalm 119 could not be shown");
    return;
  }
  std::int64_t i = 0;
  for (auto _ : state) step(shown.host->window(), shown.Sweep(i++));
  state.SetItemsProcessed(state.iterations());
}

void BM_DisplayMouseHitTest(benchmark::State& state) {
  PerMouseMove(state, [](CFEdit& window, CPoint p) { window.HitTest(p); });
}
BENCHMARK(BM_DisplayMouseHitTest);

void BM_DisplayMousePositionFromPoint(benchmark::State& state) {
  PerMouseMove(state, [](CFEdit& window, CPoint p) { benchmark::DoNotOptimize(window.PositionFromPoint(p.x, p.y)); });
}
BENCHMARK(BM_DisplayMousePositionFromPoint);

void BM_DisplayMouseHotSpotFromPoint(benchmark::State& state) {
  PerMouseMove(state, [](CFEdit& window, CPoint p) { benchmark::DoNotOptimize(window.HotSpotFromPoint(p.x, p.y)); });
}
BENCHMARK(BM_DisplayMouseHotSpotFromPoint);

// A press at the top, 500 moves under the text area (a line each), a release.
void BM_DisplayMouseDrag500Lines(benchmark::State& state) {
  MousePsalm shown;
  if (!shown.ok) {
    state.SkipWithError("Psalm 119 could not be shown");
    return;
  }
  CFEdit& window = shown.host->window();
  const CRect& text = window.GetTextRect();
  const CPoint down{text.left + 20, text.top + 5};
  const platform::ViewPoint below = shown.view.convertToWindow({double(text.left + 40), double(text.bottom + 30)});
  for (auto _ : state) {
    state.PauseTiming();
    window.SetCaret(0, nullptr, true);
    for (int i = 0; i < 500; ++i) shown.events.add({platform::DragEvent::Kind::kDrag, below, 0});
    shown.events.add({platform::DragEvent::Kind::kRelease, below, 0});
    state.ResumeTiming();
    window.WindowProc(WM_LBUTTONDOWN, static_cast<WPARAM>(MakeLong(std::uint16_t(down.y), std::uint16_t(down.x))),
                      MK_LBUTTON);
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_DisplayMouseDrag500Lines)->Unit(benchmark::kMillisecond);

}  // namespace

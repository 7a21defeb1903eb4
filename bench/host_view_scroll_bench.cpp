// The engine view's backing store: scrolling an 800 by 1000 view by one line
// and redrawing the band it uncovers, against redrawing the whole view.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"

namespace {

// Every line in this view is 20 high, so the height of 1000 holds exactly 50 of them, and one
// scroll step uncovers a fiftieth of the view.
constexpr double kScrollViewWidth = 800;
constexpr double kScrollViewHeight = 1000;
constexpr double kScrollLineHeight = 20;

const char16_t kScrollLine[] = u"For God so loved the world, that he gave his only begotten Son, that whosoever believeth";

struct ScrollCanvas {
  // The device must stay the first member: the view is constructed with it and the font is made
  // from it, and members are destroyed in reverse order, so the device goes last.
  ScrollCanvas() : device(Settings()), view(device, {0, 0, kScrollViewWidth, kScrollViewHeight}) {
    platform::FontRequest request;
    request.face = "Liberation Serif";
    request.size = 16;
    font = device.makeFont(request);
    view.selectFont(font.get());
  }
  static platform::CairoDevice::Settings Settings() {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }
  // What an engine window's draw does for the marked rectangle: white, then
  // the lines that cross it.
  void Redraw(const platform::ViewRect& rect) {
    view.drawRectangle(rect, platform::DeviceColor{1, 1, 1, 1});
    const int first = static_cast<int>(rect.y / kScrollLineHeight);
    const int last = static_cast<int>((rect.y + rect.height) / kScrollLineHeight);
    for (int line = first; line <= last; ++line) {
      view.drawText(kScrollLine, {10, line * kScrollLineHeight + font->metrics().ascender, 0, 0}, 0);
    }
    // The next dirtyRect() must report just the band that the next scroll uncovers, so the marks
    // of this redraw are dropped here.
    view.clearNeedsDisplay();
  }
  platform::CairoDevice device;
  platform::CairoHostView view;
  std::unique_ptr<platform::DeviceFont> font;
};

void BM_HostViewScrollOneLineAndRedrawBand(benchmark::State& state) {
  ScrollCanvas canvas;
  const platform::ViewRect all{0, 0, kScrollViewWidth, kScrollViewHeight};
  // Paints the whole surface before timing, so that the first scroll moves real content and the
  // dirty area starts out empty.
  canvas.Redraw(all);
  for (auto _ : state) {
    // A negative offset moves the picture up by one line, which uncovers the strip from y 980 to
    // 1000 at the bottom.
    canvas.view.scrollRect(all, {0, -kScrollLineHeight});
    canvas.Redraw(canvas.view.dirtyRect());
    benchmark::DoNotOptimize(canvas.view.surface());
  }
}
BENCHMARK(BM_HostViewScrollOneLineAndRedrawBand);

void BM_HostViewRedrawWhole(benchmark::State& state) {
  ScrollCanvas canvas;
  const platform::ViewRect all{0, 0, kScrollViewWidth, kScrollViewHeight};
  for (auto _ : state) {
    canvas.Redraw(all);
    benchmark::DoNotOptimize(canvas.view.surface());
  }
}
BENCHMARK(BM_HostViewRedrawWhole);

}  // namespace

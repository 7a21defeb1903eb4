// The image backend through the drawing context: measuring and drawing a
// verse-long run, and a page of 40 lines drawn into a 1000 by 800 image.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "layout/winsys/dc.h"
#include "layout/winsys/gdi_objects.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "text/lstring/lstring.h"

namespace {

// Runs one long verse through a drawing context over Cairo image views: measured, drawn once per
// pass, and drawn as a page. The loops share a single Backend holding the device and the font,
// while each makes its own view and gets a context from Canvas with the font already selected.
// Only the page loop creates its view inside the timed part, so its figure includes making the
// image.
const char16_t kVerse[] =
    u"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
    u"should not perish, but have everlasting life.";

// Member order matters: the device is built before its installation, and the font is created in
// the constructor body, once both exist. Destruction runs the other way round.
struct Backend {
  Backend() : device(Settings()), installation(device) {
    const FontDescription d = MakeFontDescription("Times New Roman", -16, 400, false);
    font.CreateFontIndirect(&d);
  }
  static platform::CairoDevice::Settings Settings() {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }
  // A view of the size with the font selected.
  CDC* Canvas(platform::CairoHostView& view) {
    CDC* dc = VWndView::Install(view).cdc();
    dc->SelectObject(&font);
    return dc;
  }
  platform::CairoDevice device;
  platform::DeviceInstallation installation;
  CFont font;
};

// Built on the first call, which each benchmark makes before its loop, so device and font set-up
// stay out of the timings.
Backend& SharedBackend() {
  static Backend backend;
  return backend;
}

void BM_VerseExtent(benchmark::State& state) {
  Backend& backend = SharedBackend();
  platform::CairoHostView view(backend.device, {0, 0, 10, 10});
  CDC* dc = backend.Canvas(view);
  const CLString verse(kVerse);
  for (auto _ : state) benchmark::DoNotOptimize(dc->GetTextExtent(verse, verse.GetLength()));
}
BENCHMARK(BM_VerseExtent);

void BM_VerseDraw(benchmark::State& state) {
  Backend& backend = SharedBackend();
  platform::CairoHostView view(backend.device, {0, 0, 1000, 40});
  CDC* dc = backend.Canvas(view);
  const CLString verse(kVerse);
  for (auto _ : state) dc->ExtTextOut(4, 20, 0, nullptr, verse, nullptr, verse.GetLength(), 0);
}
BENCHMARK(BM_VerseDraw);

void BM_FortyLinesIntoAnImage(benchmark::State& state) {
  Backend& backend = SharedBackend();
  const CLString verse(kVerse);
  for (auto _ : state) {
    platform::CairoHostView view(backend.device, {0, 0, 1000, 800});
    CDC* dc = backend.Canvas(view);
    for (int line = 0; line < 40; ++line) dc->ExtTextOut(8, 20 + line * 19, 0, nullptr, verse, nullptr, 96, 0);
    benchmark::DoNotOptimize(view.surface());
  }
}
BENCHMARK(BM_FortyLinesIntoAnImage)->Unit(benchmark::kMillisecond);

}  // namespace

// Measuring and drawing a 60-character line through a character format:
// plain, in small capitals and with a glow (nine passes), on the recording
// backend (the format's own work) and on the image backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>

#include "layout/format/font_table.h"
#include "layout/format/format.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "text/lstring/lstring.h"

namespace {

const char16_t kLine[] = u"In the beginning God created the heaven and the earth. And t";  // 60 characters

enum Kind { kPlain, kSmallCaps, kEffects };

std::unique_ptr<CFormat> MakeFormat(CFontTable& fonts, int kind) {
  const FontDescription font = MakeFontDescription("Times New Roman", 240, 400, false);
  const std::uint32_t flags = kind == kSmallCaps ? CFormat::kSmallCaps : CFormat::kUnderline;
  const std::uint32_t flags2 = kind == kEffects ? CFormat::kGlow2 : 0;
  return std::make_unique<CFormat>(&fonts, font, kind == kPlain ? 0 : flags, 0, 96, 1033, 0, 0xFFFFFF, 0, flags2,
                                   0xFFFFFF, 0x00FFFF);
}

struct Recording {
  Recording() : installation(device) {}
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view{platform::ViewRect{0, 0, 800, 40}};
  CDC* dc = VWndView::Install(view).cdc();
  CFontTable fonts{96};
};

struct Image {
  Image() : device(Settings()), installation(device) {}
  static platform::CairoDevice::Settings Settings() {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }
  platform::CairoDevice device;
  platform::DeviceInstallation installation;
  platform::CairoHostView view{device, platform::ViewRect{0, 0, 800, 40}};
  CDC* dc = VWndView::Install(view).cdc();
  CFontTable fonts{96};
};

template <typename Backend>
void BM_FormatMeasure(benchmark::State& state) {
  Backend backend;
  const auto format = MakeFormat(backend.fonts, static_cast<int>(state.range(0)));
  const CLString line(1033, kLine);
  for (auto _ : state) {
    benchmark::DoNotOptimize(format->GetTextExtent(backend.dc, line, -1));
    if constexpr (std::is_same_v<Backend, Recording>) backend.view.clearCalls();
  }
}

template <typename Backend>
void BM_FormatDraw(benchmark::State& state) {
  Backend backend;
  const auto format = MakeFormat(backend.fonts, static_cast<int>(state.range(0)));
  const CLString line(1033, kLine);
  const CSize size = format->GetTextExtent(backend.dc, line, -1);
  for (auto _ : state) {
    format->DrawText(backend.dc, 4, 30, line, -1, 14, 4, size.cx, 0);
    if constexpr (std::is_same_v<Backend, Recording>) backend.view.clearCalls();
  }
}

BENCHMARK_TEMPLATE(BM_FormatMeasure, Recording)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);
BENCHMARK_TEMPLATE(BM_FormatDraw, Recording)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);
BENCHMARK_TEMPLATE(BM_FormatMeasure, Image)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);
BENCHMARK_TEMPLATE(BM_FormatDraw, Image)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);

}  // namespace

// Measuring and drawing a 60-character line through a character format:
// plain, in small capitals and with a glow (nine passes), on the recording
// backend (the format's own work) and on the image backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "layout/format/font_table.h"
#include "layout/format/format.h"
#include "screens.h"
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

// A one-line view and a font table at 96 dpi.
struct Recording : bench_screens::RecordingScreen {
  Recording() : RecordingScreen(platform::ViewRect{0, 0, 800, 40}) {}
  CFontTable fonts{96};
};

struct Image : bench_screens::ImageScreen {
  Image() : ImageScreen(platform::ViewRect{0, 0, 800, 40}) {}
  CFontTable fonts{96};
};

template <typename Backend>
void BM_FormatMeasure(benchmark::State& state) {
  Backend backend;
  const auto format = MakeFormat(backend.fonts, static_cast<int>(state.range(0)));
  const CLString line(1033, kLine);
  for (auto _ : state) {
    benchmark::DoNotOptimize(format->GetTextExtent(backend.dc, line, -1));
    backend.Forget();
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
    backend.Forget();
  }
}

BENCHMARK_TEMPLATE(BM_FormatMeasure, Recording)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);
BENCHMARK_TEMPLATE(BM_FormatDraw, Recording)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);
BENCHMARK_TEMPLATE(BM_FormatMeasure, Image)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);
BENCHMARK_TEMPLATE(BM_FormatDraw, Image)->Arg(kPlain)->Arg(kSmallCaps)->Arg(kEffects);

}  // namespace

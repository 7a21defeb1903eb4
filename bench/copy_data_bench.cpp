// The clipboard writer's output: 1 MB of text written in pieces of 16
// units, its block growing in whole 1024-byte steps and by doubling; and a
// field filter leaving out every other piece.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "layout/copy/copy_data.h"

namespace {

constexpr std::int64_t kCopyBytes = 1 << 20;
constexpr std::int32_t kPieceUnits = 16;
const char16_t kPiece[kPieceUnits + 1] = u"and God said let";

void WriteMegabyte(benchmark::State& state, CopyGrowth growth, bool filtered) {
  for (auto _ : state) {
    CCopyData sink(CD_UNICODE, nullptr, nullptr, growth);
    if (filtered) sink.SetFieldFilter(0x1);
    sink.Begin();
    for (std::int64_t written = 0; written < kCopyBytes; written += kPieceUnits * 2) {
      if (filtered) sink.PushField(written % (kPieceUnits * 4) == 0 ? 0x1 : 0x2);
      sink.WriteText(kPiece, kPieceUnits);
      if (filtered) sink.PopField();
    }
    sink.End();
    benchmark::DoNotOptimize(sink.GetBuffer());
  }
  state.SetBytesProcessed(state.iterations() * kCopyBytes);
}

void BM_CopyDataMegabyteIn1024ByteSteps(benchmark::State& state) {
  WriteMegabyte(state, CopyGrowth::kSteps1024, false);
}
BENCHMARK(BM_CopyDataMegabyteIn1024ByteSteps)->Unit(benchmark::kMillisecond);

void BM_CopyDataMegabyteGrowingByDoubling(benchmark::State& state) {
  WriteMegabyte(state, CopyGrowth::kDoubling, false);
}
BENCHMARK(BM_CopyDataMegabyteGrowingByDoubling)->Unit(benchmark::kMillisecond);

void BM_CopyDataMegabyteThroughAFieldFilter(benchmark::State& state) {
  WriteMegabyte(state, CopyGrowth::kDoubling, true);
}
BENCHMARK(BM_CopyDataMegabyteThroughAFieldFilter)->Unit(benchmark::kMillisecond);

}  // namespace

// The Hvr morphology compare on Hebrew codes: Compare parses both codes and
// compares them; CompareEx runs an agreement operation with a suffix term.
// Each iteration is one call; the codes cycle through a small set.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "datatypes/morph/morph_compares.h"

namespace {

constexpr const char16_t* kCodes[] = {
    u"hvr-morph+he.ncmsa",       u"hvr-morph+he.ncfsc+S3mp", u"hvr-morph+he.vqp3ms",
    u"hvr-morph+he.vqp3msj+S3ms", u"hvr-morph+he.ncmpa",      u"hvr-morph+he.ngm",
    u"hvr-morph+he.Pc+Pa+S3ms",  u"hvr-morph+he.vqp3ms[jh]",
};
constexpr size_t kCodeCount = sizeof(kCodes) / sizeof(kCodes[0]);

void BM_HvrCompare(benchmark::State& state) {
  DataTypeStockImpl::CQelDataTypeHvrMorphCompare compare;
  size_t i = 0;
  for (auto _ : state) {
    uint32_t relations = 0;
    compare.Compare(kCodes[i % kCodeCount], kCodes[(i + 3) % kCodeCount], 0xFFF, &relations);
    benchmark::DoNotOptimize(relations);
    ++i;
  }
}
BENCHMARK(BM_HvrCompare)->Iterations(1'000'000);

void BM_HvrCompareExAgreement(benchmark::State& state) {
  DataTypeStockImpl::CQelDataTypeHvrMorphCompare compare;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(compare.CompareEx(kCodes[i % kCodeCount], kCodes[(i + 1) % kCodeCount],
                                               u"agree:gender:left-use-suffix:number"));
    ++i;
  }
}
BENCHMARK(BM_HvrCompareExAgreement)->Iterations(1'000'000);

}  // namespace

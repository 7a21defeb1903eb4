// The parallel and the compared versions over the sample library (the whole KJV and WEB from
// Debian's SWORD packages) in a real web view (skipped without a display or
// the packages): from the report command for John 3, a whole chapter, to the
// page's HideProgress, a new user's versions (the KJV and the WEB), the
// page's calls over the bridge counted. The web process has started before
// the first run. Goal: under 300 ms.
#include <benchmark/benchmark.h>

#include "sample_report_program.h"

namespace {

void BM_ParallelVersionsJohn3(benchmark::State& state) {
  bench_support::TimeReport(state, "report|name=ReportParallelVerses|passage=bible.64.3");
}
BENCHMARK(BM_ParallelVersionsJohn3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CompareVersionsJohn3(benchmark::State& state) {
  bench_support::TimeReport(state, "report|name=ReportParallelVersesCompare|passage=bible.64.3");
}
BENCHMARK(BM_CompareVersionsJohn3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The passage guide over the sample library (the whole KJV and WEB from
// Debian's SWORD packages, the shipped pericope sets) in a real web view
// (skipped without a display or the packages): from the report command for
// John 3:16 to the page's HideProgress, every section of a new user on, the
// page's calls over the bridge counted. The web process has started before
// the first run. Goal: 300 ms or less to a complete passage guide.
#include <benchmark/benchmark.h>

#include "sample_report_program.h"

namespace {

void BM_PassageGuideJohn3v16(benchmark::State& state) {
  bench_support::TimeReport(state, "report|name=ReportPassageGuide|passage=bible.64.3.16");
}
BENCHMARK(BM_PassageGuideJohn3v16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

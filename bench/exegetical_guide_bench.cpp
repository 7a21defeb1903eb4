// The exegetical guide over the sample library (the whole KJV and the
// Strong's dictionaries from Debian's SWORD packages) in a real web view
// (skipped without a display or the packages): from the report command for
// John 3:16 to the page's HideProgress, every option of a new user on: the
// word list with each number's dictionary entry, then one verse count per
// Strong's number and WordLink's resources, the page's calls over the
// bridge counted. Each run opens a new window, so no count is kept from an
// earlier one. The web process has started before the first run. Goal:
// under 1 s.
#include <benchmark/benchmark.h>

#include "sample_report_program.h"

namespace {

void BM_ExegeticalGuideJohn3v16(benchmark::State& state) {
  bench_support::TimeReport(state, "report|name=ReportExegeticalGuide|passage=bible.64.3.16");
}
BENCHMARK(BM_ExegeticalGuideJohn3v16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The Bible word study over the sample library (the whole KJV and the
// Strong's dictionaries from Debian's SWORD packages) in a real web view
// (skipped without a display or the packages): from the report command for
// "love" (the home page's word study) to the page's HideProgress, with the
// word's search, one search of all its Strong's numbers, their grids and the verse
// texts, the page's calls over the bridge counted. The web process has
// started before the first run. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include "sample_report_program.h"

namespace {

void BM_WordStudyLove(benchmark::State& state) {
  bench_support::TimeReport(state, "report|action=generate|name=Vestamar.BibleStudy.BibleWordStudy|ActiveWord=love");
}
BENCHMARK(BM_WordStudyLove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

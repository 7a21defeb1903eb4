// The benchmark program's start: what every benchmark shares is settled
// before the first runs, so that any order of them (random interleaving, a
// filter) measures the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "library/common_components.h"
#include "platform/folders.h"
#include "platform/web/gtk/web_context.h"
#include "support/common_components_home.h"
#include "support/temp_home.h"
#if VESTAMAR_BENCH_SAMPLE_TYPES
#include "sample_report_program.h"
#endif

namespace {

// The engine's shared components read the data root at their first use and
// keep it to the end of the process. Made there by a benchmark, they would
// keep that benchmark's home, which goes when it ends: a later benchmark then
// opened a data type file that was no longer there. They are made here
// instead, over a home kept for the whole run whose data root holds what the
// sample library's does, its resources aside.
void SetUpTheSharedComponents() {
  // Kept: every later home of a benchmark restores the variables to this one.
  static auto* home = new vestamar::test::TempHome;
  // Removed after the components, which go when the process ends.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(home->root(), ignored);
  });
  const std::filesystem::path root = platform::Folders::dataRoot();
  try {
#if VESTAMAR_BENCH_SAMPLE_TYPES
    std::ostringstream log;
    bench_support::FillSampleDataRoot(root, log);
#else
    vestamar::test::InstallBibleDataRoot(root);
#endif
  } catch (const std::exception& failure) {
    // The benchmarks that need the missing part skip themselves.
    std::fprintf(stderr, "vestamar_bench: the shared data root is not whole: %s\n", failure.what());
  }
  InitializeCommonCOMFactory();
}

}  // namespace

int main(int argc, char** argv) {
  // Nobody watches a run: a page past its call limit gets no modal offer to
  // stop it, which would hang the run (here and in the programs it starts).
  ::setenv("VESTAMAR_UNATTENDED", "1", 0);
  // Before any benchmark's in-process script: after one, no page of the
  // process would load.
  web::setUpBeforeScripts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SetUpTheSharedComponents();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The program in process on GTK over the sample library's whole KJV and WEB
// (imported from Debian's SWORD packages) and the shipped pericope sets, as
// scripts/run fills the data root: report commands run through its executor
// and the windows' pages in real web views. A report timed here is made as
// the program makes it, its page's HideProgress noted as it is called.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

namespace bench_support {

// Starts the shared program on first use; false, the run skipped, without a
// display or the SWORD modules, or when it did not start.
bool SampleReportProgramReady(benchmark::State& state);

struct GeneratedReport {
  double milliseconds = 0;
  // The page's calls, property reads and writes served on the way.
  std::uint64_t bridgeCalls = 0;
};

// Runs the report command in the shared program and its loop until the page
// of the window it opens has called HideProgress (at most a minute), then
// closes the window; nothing when the page did not get there.
std::optional<GeneratedReport> GenerateReport(const std::string& command);

// Times the command's report to its HideProgress at each iteration, after a
// first one that is not timed (it starts the web process); the bridge calls
// of the last one as the counter "bridge_calls".
void TimeReport(benchmark::State& state, const char* command);

}  // namespace bench_support

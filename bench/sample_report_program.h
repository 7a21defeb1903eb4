// The program in process on GTK over the sample library's whole KJV, WEB and
// Strong's dictionaries (imported from Debian's SWORD packages) and the
// shipped pericope sets, as scripts/run fills the data root: commands run
// through its executor and the windows' pages in real web views. A report
// timed here is made as the program makes it, its page's HideProgress noted
// as it is called. With VESTAMAR_BENCH_PAGE_TEXT naming a file, each made
// page's text is appended to it, "=====" after each.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace frontend {
class WindowController;
}
namespace reports {
class VHTMLWindowController;
}

namespace bench_support {

// Fills a data root as scripts/run does, its resources aside: the sample
// library's data types and company, the shipped feature lists and pericope
// sets. Throws what the writers throw.
void FillSampleDataRoot(const std::filesystem::path& root, std::ostream& log);

// Starts the shared program on first use; false, the run skipped, without a
// display or the SWORD modules, or when it did not start.
bool SampleReportProgramReady(benchmark::State& state);

// --- Driving the shared program's windows (once it is ready) ---

// Runs the command through the program's executor; false when it refused.
bool RunCommand(const std::string& command);
// Runs the program's loop until `done` answers true, `limit` at most;
// whether it did.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// The application's windows, oldest first.
std::vector<frontend::WindowController*> OpenWindows();
// The newest open window of the class; null when there is none.
template <class Window>
Window* NewestWindow() {
  const std::vector<frontend::WindowController*> windows = OpenWindows();
  for (auto at = windows.rbegin(); at != windows.rend(); ++at)
    if (auto* window = dynamic_cast<Window*>(*at)) return window;
  return nullptr;
}
// Closes the window and lets the program take it away.
void CloseWindow(frontend::WindowController& window);
// The number the script gives in the window's page; nothing when the page
// gives none (no page yet, a failure, not a number).
std::optional<double> PageNumber(reports::VHTMLWindowController& window, const char* script);
// Waits (20 s at most) for the report window the command opens, of the
// class, with its page's script answering `pageReady` with 1; null, the run
// skipped, when it did not come.
template <class Window>
Window* OpenReport(benchmark::State& state, const std::string& command, const char* pageReady) {
  if (!RunCommand(command)) {
    state.SkipWithError(("refused: " + command).c_str());
    return nullptr;
  }
  Window* window = nullptr;
  const auto ready = [&] {
    window = NewestWindow<Window>();
    return window != nullptr && PageNumber(*window, pageReady) == 1.0;
  };
  const bool opened = RunUntil(ready, std::chrono::seconds(20));
  if (opened) return window;
  state.SkipWithError(("no page ready after " + command).c_str());
  return nullptr;
}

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

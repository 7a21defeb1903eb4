// The Bible speed search over the sample library's whole KJV (skipped
// without Debian's SWORD packages or a display) in a real web view: from the
// typing timer firing (its work run at once) to the page showing its rows,
// the first rows ("first_rows_ms") and all of them. The field is emptied
// between runs, so each run is a new search; the index is opened by a first
// run that is not timed. Goal: 150 ms or less to every row.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/layout.h"
#include "platform/ui/window.h"
#include "platform/web/page_script_context.h"
#include "reports/speed_search/speed_search_controller.h"
#include "sample_report_program.h"

namespace {
namespace bible_speed_search_bench {

using Clock = std::chrono::steady_clock;
using Window = reports::VBibleSpeedSearchController;

// The rows drawn; -1 while the page has no list for the search yet.
constexpr const char* kShownRows =
    "(function () { var m = FastBibleSearchReport.message();"
    " return m === '' || m === 'Searching\\u2026' ? -1 : document.querySelectorAll('#verses .verse').length; })()";

struct Search {
  double firstRows = 0;
  double allRows = 0;
  int rows = 0;
  // The page's calls, property reads and writes served on the way.
  std::uint64_t bridgeCalls = 0;
};

// Types the text into the window's field as the user does: the window
// hears the change and starts its timer. False without the field.
bool Type(Window& window, const std::string& text) {
  platform::ui::Control* field = window.window() != nullptr ? window.window()->control(Window::kTextFieldId) : nullptr;
  if (field == nullptr) return false;
  field->setText(text);
  if (window.searchString() != text) window.searchFieldTextDidChange();
  return true;
}

// Runs the search for `text` from an emptied field, the timer's work done
// at once (the timer itself then finds the text searched); nothing when the
// page did not show its rows within a minute.
std::optional<Search> Run(Window& window, const std::string& text) {
  if (!Type(window, "")) return std::nullopt;
  window.searchStringDidChange();
  if (!bench_support::RunUntil(
          [&] { return bench_support::PageNumber(window, "FastBibleSearchReport.count()") == 0.0; },
          std::chrono::seconds(10)))
    return std::nullopt;
  Type(window, text);
  const std::uint64_t calls = web::BridgeConnection::servedCalls();
  const Clock::time_point start = Clock::now();
  window.searchStringDidChange();
  std::optional<Clock::time_point> first;
  std::optional<double> total;
  const bool shown = bench_support::RunUntil(
      [&] {
        const double rows = bench_support::PageNumber(window, kShownRows).value_or(-1);
        if (rows > 0 && !first) first = Clock::now();
        if (rows < 0) return false;
        if (!total) total = bench_support::PageNumber(window, "FastBibleSearchReport.count()");
        return total && rows == *total;
      },
      std::chrono::seconds(60));
  if (!shown || !first || !total || *total <= 0) return std::nullopt;
  const Clock::time_point end = Clock::now();
  return Search{std::chrono::duration<double, std::milli>(*first - start).count(),
                std::chrono::duration<double, std::milli>(end - start).count(), static_cast<int>(*total),
                web::BridgeConnection::servedCalls() - calls};
}

void SpeedSearch(benchmark::State& state, const std::string& text) {
  if (!bench_support::SampleReportProgramReady(state)) return;
  Window* window = bench_support::OpenReport<Window>(state, "report|name=ReportBibleSpeedSearch",
                                                     "typeof FastBibleSearchReport === 'function' ? 1 : 0");
  if (window == nullptr) return;
  if (window->selectedBibleID() != "SAMPLE:KJV") {
    state.SkipWithError(("the window chose " + window->selectedBibleID() + ", not the KJV").c_str());
  } else if (!Run(*window, text)) {
    state.SkipWithError("the page did not show the rows");
  } else {
    double first = 0;
    int rows = 0;
    double calls = 0;
    for (auto _ : state) {
      const std::optional<Search> made = Run(*window, text);
      if (!made) {
        state.SkipWithError("the page did not show the rows");
        break;
      }
      state.SetIterationTime(made->allRows / 1000);
      first += made->firstRows;
      rows = made->rows;
      calls = static_cast<double>(made->bridgeCalls);
    }
    state.counters["first_rows_ms"] = benchmark::Counter(first, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = rows;
    state.counters["bridge_calls"] = calls;
  }
  bench_support::CloseWindow(*window);
}

void BM_BibleSpeedSearchLove(benchmark::State& state) { SpeedSearch(state, "love"); }
BENCHMARK(BM_BibleSpeedSearchLove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BibleSpeedSearchLoveAndWorld(benchmark::State& state) { SpeedSearch(state, "love AND world"); }
BENCHMARK(BM_BibleSpeedSearchLoveAndWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace bible_speed_search_bench
}  // namespace

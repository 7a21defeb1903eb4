// The reference browser over the sample library (the whole KJV and WEB and
// Strong's dictionaries from Debian's SWORD packages; skipped without them or
// a display), in the program on GTK: from Return in the search field with
// Strong's Greek chosen and "G25" typed to the first row in the results
// table ("first_row_ms") and to the last row (the table's last growth before
// the search is over).
// Goals: first row 50 ms or less, last row 150 ms or less.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"
#include "sample_report_program.h"
#include "searchui/agent/search_agent.h"
#include "searchui/browsers/reference_browser.h"

namespace {
namespace reference_browser_bench {

using Clock = std::chrono::steady_clock;
using Browser = searchui::VReferenceBrowserController;

struct Search {
  double firstRow = 0;
  double lastRow = 0;
  std::size_t rows = 0;
};

// The panel's control, null when the panel has none.
platform::ui::Control* PanelControl(Browser& browser, const char* id) {
  return browser.window() != nullptr ? browser.window()->control(id) : nullptr;
}

// Chooses the type popup's entry titled `title`, as a click would; false
// when it offers none.
bool ChooseType(Browser& browser, const std::string& title) {
  platform::ui::Control* types = PanelControl(browser, "typePopup");
  if (types == nullptr) return false;
  const std::vector<std::string> rows = types->rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != title) continue;
    types->selectRow(static_cast<int>(i));
    browser.typeSelected();
    return true;
  }
  return false;
}

// The rows the results table holds: it is reloaded as each result comes.
std::size_t ShownRows(const Browser& browser) { return browser.searchHits().size(); }

// Return in the field with the reference typed; nothing when no row came
// or the search did not end within a minute.
std::optional<Search> Run(Browser& browser, const std::string& reference) {
  browser.setReferenceString(reference);
  const Clock::time_point start = Clock::now();
  browser.searchFieldAction();
  std::optional<Clock::time_point> first;
  Clock::time_point last = start;
  std::size_t seen = 0;
  // The search ends a settling time after its last result; the last row is
  // the time the table last grew.
  const bool ended = bench_support::RunUntil(
      [&] {
        const std::size_t rows = ShownRows(browser);
        if (rows > seen) {
          seen = rows;
          last = Clock::now();
          if (!first) first = last;
        }
        return !browser.isSearching();
      },
      std::chrono::seconds(60));
  if (!ended || !first || seen == 0) return std::nullopt;
  return Search{std::chrono::duration<double, std::milli>(*first - start).count(),
                std::chrono::duration<double, std::milli>(last - start).count(), seen};
}

void BM_ReferenceBrowserStrongsG25(benchmark::State& state) {
  if (!bench_support::SampleReportProgramReady(state)) return;
  if (!frontend::isRegistered<searchui::SearchWindows>()) {
    state.SkipWithError("the program has no search windows");
    return;
  }
  auto& windows = dynamic_cast<searchui::VSearchWindows&>(frontend::implementation<searchui::SearchWindows>());
  Browser* browser = windows.openReferenceBrowser("") ? windows.referenceBrowser() : nullptr;
  if (browser == nullptr) {
    state.SkipWithError("no reference browser");
    return;
  }
  if (!ChooseType(*browser, "Strong's Greek")) {
    state.SkipWithError("no Strong's Greek among the browser's types");
    return;
  }
  // The first search opens the resources and their indexes: not timed.
  if (!Run(*browser, "G25")) {
    state.SkipWithError("the search listed nothing");
    return;
  }
  double first = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::optional<Search> made = Run(*browser, "G25");
    if (!made) {
      state.SkipWithError("the search listed nothing");
      break;
    }
    state.SetIterationTime(made->lastRow / 1000);
    first += made->firstRow;
    rows = made->rows;
  }
  state.counters["first_row_ms"] = benchmark::Counter(first, benchmark::Counter::kAvgIterations);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReferenceBrowserStrongsG25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace reference_browser_bench
}  // namespace

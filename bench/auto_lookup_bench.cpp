// Auto-lookup's Go over the sample library (the whole KJV and Strong's
// dictionaries from Debian's SWORD packages; skipped without them or a
// display) in a real web view, the KJV window at John 3:16: from Go to the
// page drawn anew with the verse and the dictionary entry of each Strong's
// number in it, as a user presses Go again and again. The first Go, which
// opens the resources, is not timed; its time is the counter "first_go_ms".
// Goal: under 200 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/window_controller.h"
#include "platform/ui/window.h"
#include "platform/web/page_script_context.h"
#include "reports/auto_lookup/auto_lookup_controller.h"
#include "sample_report_program.h"

namespace {
namespace auto_lookup_bench {

using Clock = std::chrono::steady_clock;
using Window = reports::VAutoLookupReportController;

// The entries drawn with a dictionary's headword.
constexpr const char* kEntries = "document.querySelectorAll('#entries .lookup-headword').length";

// Presses Go and waits for the page's next drawing; its milliseconds, or
// nothing after 30 s without it.
std::optional<double> Go(Window& window) {
  const std::optional<double> before = bench_support::PageNumber(window, "AutoLookup.draws()");
  if (!before) return std::nullopt;
  const Clock::time_point start = Clock::now();
  window.goButtonAction();
  if (!bench_support::RunUntil(
          [&] { return bench_support::PageNumber(window, "AutoLookup.draws()").value_or(0) > *before; },
          std::chrono::seconds(30)))
    return std::nullopt;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The KJV's resource window; null when none is open.
frontend::WindowController* KjvWindow() {
  for (frontend::WindowController* window : bench_support::OpenWindows())
    if (window != nullptr && frontend::isExactly(*window, frontend::WindowKind::kResource) &&
        window->window() != nullptr && window->window()->title() == "King James Version")
      return window;
  return nullptr;
}

void BM_AutoLookupGoJohn3v16(benchmark::State& state) {
  if (!bench_support::SampleReportProgramReady(state)) return;
  if (!bench_support::RunCommand("jump|res=SAMPLE:KJV|ref=bible.64.3.16") ||
      !bench_support::RunUntil([] { return KjvWindow() != nullptr; }, std::chrono::seconds(20))) {
    state.SkipWithError("the KJV window did not open");
    return;
  }
  frontend::WindowController* kjv = KjvWindow();
  Window* window = bench_support::OpenReport<Window>(
      state, "report|name=ReportAutoLookup", "typeof AutoLookup === 'object' && AutoLookup.window() !== '' ? 1 : 0");
  if (window != nullptr) {
    const std::vector<std::string>& keys = window->openWindowIDs();
    const auto listed = std::find(keys.begin(), keys.end(), kjv->windowKey());
    if (listed == keys.end()) {
      state.SkipWithError("the pop-up does not list the KJV window");
    } else {
      window->resourceSelectedAction(static_cast<int>(listed - keys.begin()));
      const std::optional<double> first = Go(*window);
      const double entries = bench_support::PageNumber(*window, kEntries).value_or(0);
      if (!first || entries <= 0) {
        state.SkipWithError("Go drew no dictionary entries");
      } else {
        std::uint64_t calls = 0;
        for (auto _ : state) {
          const std::uint64_t before = web::BridgeConnection::servedCalls();
          const std::optional<double> made = Go(*window);
          calls = web::BridgeConnection::servedCalls() - before;
          if (!made) {
            state.SkipWithError("Go drew nothing");
            break;
          }
          state.SetIterationTime(*made / 1000);
        }
        state.counters["first_go_ms"] = *first;
        state.counters["entries"] = entries;
        // The page's calls, property reads and writes served in one Go.
        state.counters["bridge_calls"] = static_cast<double>(calls);
      }
    }
    bench_support::CloseWindow(*window);
  }
  if ((kjv = KjvWindow()) != nullptr) bench_support::CloseWindow(*kjv);
}
BENCHMARK(BM_AutoLookupGoJohn3v16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace auto_lookup_bench
}  // namespace

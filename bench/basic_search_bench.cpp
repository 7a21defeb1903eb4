// The search dialogs over the whole KJV (skipped without Debian's
// sword-text-kjv), the recording toolkit and its fake web view: from the
// dialog's search (its Search button's action) to the results window's
// first call of the page's SearchUI.OnResultsChanged ("first_results_ms")
// and to its DisplayResources() (the iteration's time), which the window
// sends when the agent completes. The basic search of "love AND world" over
// the KJV; the Bible search of the same words by verse in 1 John. The page
// records the calls; the results window, the agent and its background
// searcher are the program's. Goals: first results within 50 ms, all within
// 150 ms. Figures on one core: taskset -c 2 ./bench/vestamar_bench
// --benchmark_filter=SearchDialog
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bridge/application.h"
#include "bridge/bible_tools.h"
#include "bridge/data_type_bridge.h"
#include "bridge/program_bridge.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "lent_slots.h"
#include "library/systemcache/installed_resources.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "refs/system/bible_reference_data.h"
#include "report_page_services.h"
#include "reports/search_results/search_results_controller.h"
#include "reswindow/search_windows_fake.h"
#include "searchui/agent/search_agent.h"
#include "searchui/dialogs/basic_search.h"
#include "searchui/dialogs/bible_search.h"
#include "shared_system_cache.h"
#include "shell/resources/resource_manager.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"
#include "whole_kjv_library.h"

namespace {
namespace basic_search_bench {

namespace fs = std::filesystem;
using namespace vestamar;
using Clock = std::chrono::steady_clock;

// Records the window's calls into the page, in order.
constexpr const char* kTimingPage = R"(
var calls = [];
var SearchUI = {
  OnResultsChanged: function () { calls.push('OnResultsChanged'); },
  OnGoToNextResult: function () {},
  OnGoToPreviousResult: function () {},
  CanGoToNextResult: function () { return 0; },
  CanGoToPreviousResult: function () { return 0; },
  SetResultsView: function () {},
  SetResultsSortMethod: function () {}
};
function DisplayResources() { calls.push('DisplayResources'); }
)";

// The program's results window over the timing page, whichever page (the
// standard or the Bible one) it loads.
class TimedResultsWindow final : public reports::VSearchResultsReportController {
 public:
  using VSearchResultsReportController::VSearchResultsReportController;

  // The page's calls so far ("" before the page is there).
  std::string calls() {
    platform::ScriptEngine* engine = webView() != nullptr ? webView()->scriptEngine() : nullptr;
    if (engine == nullptr) return {};
    const platform::ScriptResult result = engine->evaluate("calls.join(' ')", "bench.js");
    return result.failed() ? std::string() : result.value().asString();
  }

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    VSearchResultsReportController::windowScriptObjectAvailable(engine);
    engine.evaluate(kTimingPage, "timing.js");
  }
};

// The application's windows as the dialogs see them: the KJV open, the
// results window the search target.
class BenchWindows final : public reswindow_testing::FakeAppController {
 public:
  frontend::WindowController* frontWindowController() override { return target; }
  frontend::WindowController* searchTarget() override { return target; }
  std::vector<std::string> listOfOpenResourceIDs() override { return open; }

  std::vector<std::string> open;
  frontend::WindowController* target = nullptr;
};

struct Timing {
  double first = 0;  // ms to the first OnResultsChanged
  double all = 0;    // ms to DisplayResources()
};

// The whole KJV in a resource folder of the catalogue, a results window and
// both dialogs over the recording toolkit.
struct Bench : bench_support::WholeKjvLibrary {
  Bench() {
    application = bridge::VApplication::create(toolkit.loop(), *defaults, neighbours);
    toolsRegistered = std::make_unique<bench_support::Lent<bridge::BibleTools>>(*application->bibleTools());
    reports::ReportServices services =
        bench_support::ReportPageServices(toolkit, *defaults, notifications, [this] { return application.get(); });
    reports::SearchResultsServices results;
    results.makeSearchAgent = [this](searchui::SearchAgentDelegate* delegate) {
      return searchui::VSearchAgent::create(toolkit.loop(), delegate);
    };
    results.imageFolder = bench_support::ShippedSystemData() / "SearchResultsToolbar";
    window = std::make_shared<TimedResultsWindow>(
        services, results,
        std::make_shared<bridge::VReport>(reports::VSearchResultsReportController::kStandardReport,
                                          "Reports/SearchResultsStandard.html"),
        shell::VVestamarParameters("report|name=SearchResultsStandard"), 2);
    window->setWindowKey("window1");
    window->loadPage();
    windows.open = {id};
    windows.target = window.get();

    basic = std::make_unique<searchui::VBasicSearchController>(
        searchui::BasicSearchServices{toolkit, *defaults, notifications, nullptr});
    bible = std::make_unique<searchui::VBibleSearchController>(searchui::BibleSearchServices{
        {toolkit, *defaults, notifications, nullptr}, dataTypes, *application->bibleTools()});
    own.with<bridge::BibleTools>(*application->bibleTools()).with<shell::AppController>(windows);
  }
  ~Bench() {
    basic.reset();
    bible.reset();
    if (window && window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    window.reset();
  }

  // From `search` (the dialog's Search) to the page's calls; nothing when
  // the page did not hear both within a minute. The loop's clock keeps up
  // with the wall clock, so the agent's timers take their real time.
  std::optional<Timing> time(const std::function<void()>& search) {
    // The previous search's late calls settle first.
    toolkit.fakeLoop().runFor(std::chrono::milliseconds(500));
    const Clock::time_point start = Clock::now();
    const std::chrono::milliseconds startedAt = toolkit.fakeLoop().now();
    const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    search();
    std::optional<double> first;
    while (since() < 60000) {
      const auto due = startedAt + std::chrono::milliseconds(static_cast<long>(since()));
      if (due > toolkit.fakeLoop().now()) toolkit.fakeLoop().advance(due - toolkit.fakeLoop().now());
      toolkit.fakeLoop().turn();
      const std::string calls = window->calls();
      if (!first && calls.find("OnResultsChanged") != std::string::npos) first = since();
      if (first && calls.find("DisplayResources") != std::string::npos) return Timing{*first, since()};
      // The searcher's thread has the core meanwhile.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
  }

  platform::ui::FakeToolkit toolkit;
  std::shared_ptr<bridge::VApplication> application;
  std::unique_ptr<bench_support::Lent<bridge::BibleTools>> toolsRegistered;
  std::shared_ptr<TimedResultsWindow> window;
  BenchWindows windows;
  bench_support::Lent<shell::AppController> windowsRegistered{windows};
  std::unique_ptr<searchui::VBasicSearchController> basic;
  std::unique_ptr<searchui::VBibleSearchController> bible;
};

// The one bench of the process: the engine's shared components keep the
// data root of the first home they are given, so both benchmarks share that
// home, its catalogue and the main thread's dispatcher, kept to the end of
// the process.
Bench* SharedBench() {
  static Bench* bench = [] {
    platform::MainThread::setUp();
    return new Bench;
  }();
  // A benchmark that ran since may have shut the main thread's dispatcher
  // down (the searcher posts its results there) or lent its own slots.
  platform::MainThread::setUp();
  bench->takeFront();
  return bench;
}

// Times the search `prepare` sets up; skipped without the KJV.
void Run(benchmark::State& state, const std::function<std::function<void()>(Bench&)>& prepare) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  Bench& bench = *SharedBench();
  if (!bench.knowsTheKjv()) {
    state.SkipWithError("the catalogue did not take the KJV");
    return;
  }
  const std::function<void()> search = prepare(bench);
  double first = 0;
  // The index is opened by a first search that is not timed.
  if (!bench.time(search)) state.SkipWithError("the page did not hear the results");
  for (auto _ : state) {
    const std::optional<Timing> made = bench.time(search);
    if (!made) {
      state.SkipWithError("the page did not hear the results");
      break;
    }
    state.SetIterationTime(made->all / 1000);
    first += made->first;
  }
  state.counters["first_results_ms"] = benchmark::Counter(first, benchmark::Counter::kAvgIterations);
  state.counters["results"] = bench.window->searchAgent()->getResourceResultCount(bench.id);
}

void BM_SearchDialogBasicLoveAndWorld(benchmark::State& state) {
  Run(state, [](Bench& bench) {
    bench.basic->setTargetResource(bench.id);
    bench.toolkit.window("basicSearchPanel").fakeControl("searchField").type("love AND world");
    return [&bench] { bench.basic->initiateSearch(); };
  });
}
BENCHMARK(BM_SearchDialogBasicLoveAndWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchDialogBibleVersesOf1John(benchmark::State& state) {
  Run(state, [](Bench& bench) {
    bench.bible->setTargetResource(bench.id);
    platform::ui::FakeWindow& panel = bench.toolkit.window("bibleSearchPanel");
    panel.fakeControl("searchFormat").clickRow(searchui::VBibleSearchController::kVersesRow);
    panel.fakeControl("searchRangeText").type("1 John");
    panel.fakeControl("searchField").type("love AND world");
    return [&bench] { bench.bible->initiateSearch(); };
  });
}
BENCHMARK(BM_SearchDialogBibleVersesOf1John)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace basic_search_bench
}  // namespace

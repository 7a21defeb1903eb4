// The search results window over the whole KJV (skipped without Debian's
// sword-text-kjv) in a real web view (skipped without a display): "love" at
// the verse level, from the agent's first report reaching the window to the
// page's first frame holding rows, with the window free to show it (its
// call into the page returned), and from the completion reaching the window
// to the page holding every row (with the hits in context, the verses of
// the rows near the view too, which the page reads on its timers). Once
// as a simple list, once with the hits in context (each row's verse read
// through the page's resource object).
// Goals: first rows within 50 ms, all rows within 300 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/application.h"
#include "bridge/data_type_bridge.h"
#include "bridge/program_bridge.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "frontend/registry.h"
#include "kjv_index_fixture.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_resource.h"
#include "library/systemcache/installed_resources.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/script_engine.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/web/page_host.h"
#include "refs/system/bible_reference_data.h"
#include "report_page_services.h"
#include "reports/search_results/search_results_controller.h"
#include "searchui/agent/search_agent.h"
#include "searchui/query/advanced_query_parser.h"
#include "shared_system_cache.h"
#include "shell/resources/resource_manager.h"
#include "shell/urls/url_handlers.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"
#include "whole_kjv_library.h"

namespace {
namespace search_results_page_bench {

namespace fs = std::filesystem;
using namespace vestamar;
using Clock = std::chrono::steady_clock;
using Window = reports::VSearchResultsReportController;

// Hands the agent's reports to the window and times the window's work on
// the first report and on the completion, each up to the page's rows.
class TimedDelegate final : public searchui::SearchAgentDelegate {
 public:
  void searchAgentDidChangeStatus(searchui::SearchAgent& agent, std::int32_t status) override {
    window->searchAgentDidChangeStatus(agent, status);
  }
  void searchAgentProgress(searchui::SearchAgent& agent, double fraction) override {
    window->searchAgentProgress(agent, fraction);
  }
  void searchAgentResultsForResource(searchui::SearchAgent& agent, const std::string& resourceID, std::int32_t count,
                                     std::int32_t hitCount, std::int32_t totalHits) override {
    // The page's frames are timed on the wall clock, which both processes
    // share. Nothing is asked of the page here: a question would wait for
    // the page's timers and keep the window from drawing.
    const double start = wallMs();
    window->searchAgentResultsForResource(agent, resourceID, count, hitCount, totalHits);
    if (firstStart == 0) {
      firstStart = start;
      firstReturned = wallMs();
    }
  }
  void searchAgentComplete(searchui::SearchAgent& agent) override {
    completeStart = Clock::now();
    window->searchAgentComplete(agent);
    completed = true;
  }

  static double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  }

  // The page's answer as a number; -1 when it has none.
  double askNumber(const char* source) const {
    if (page == nullptr) return -1;
    const platform::ScriptResult result = page->evaluate(source, "bench.js");
    return result.failed() ? -1 : result.value().asNumber();
  }
  int ask(const char* source) const { return static_cast<int>(askNumber(source)); }
  int shownRows() const { return ask("document.querySelectorAll('.result').length"); }

  searchui::SearchAgentDelegate* window = nullptr;
  platform::ScriptEngine* page = nullptr;
  // Wall-clock milliseconds: the first report reaching the window, and the
  // window's return from it.
  double firstStart = 0;
  double firstReturned = 0;
  std::optional<Clock::duration> first;
  bool completed = false;
  Clock::time_point completeStart;
  // From the completion to every row with its context.
  std::optional<Clock::duration> complete;
  int firstRows = 0;
  int allRows = 0;
  // Rows shown with their verse: with the hits in context, those near the
  // view (the others' come as they are scrolled to).
  int contexts = 0;
};

// The whole KJV in a resource folder of the catalogue, the results window
// in a real web view over the shipped pages.
struct Bench : bench_support::WholeKjvLibrary {
  Bench() {
    toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.SearchResultsBench");
    sources = bench_support::ServeSystemData(*toolkit, bench_support::ShippedSystemData());
    application = bridge::VApplication::create(toolkit->loop(), *defaults, neighbours);
    reports::ReportServices services =
        bench_support::ReportPageServices(*toolkit, *defaults, notifications, [this] { return application.get(); });
    reports::SearchResultsServices results;
    results.makeSearchAgent = [this](searchui::SearchAgentDelegate* delegate) {
      timing.window = delegate;
      return searchui::VSearchAgent::create(toolkit->loop(), &timing);
    };
    results.imageFolder = sources->system / "SearchResultsToolbar";
    window = std::make_shared<Window>(
        services, results,
        std::make_shared<bridge::VReport>(Window::kStandardReport, "Reports/SearchResultsStandard.html"),
        shell::VVestamarParameters("report|name=SearchResultsStandard"), 2);
    window->setWindowKey("window1");
    window->makeWindowKeyAndOrderFront();

    const std::string xml = "<qel-search-query><options><document-level name=\"verse\"/></options>" +
                            searchui::TranslateAdvancedQueryText(std::string_view("love"), "en") +
                            "<range><resource resource-id=\"" + id + "\"/></range></qel-search-query>";
    query = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  }
  ~Bench() {
    if (window && window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    window.reset();
  }

  // A fresh page in the view, waited for; false when it did not come.
  bool reload(const char* view) {
    application->userPreferences(Window::kPreferencesPath)->setValue("Standard", Window::kViewValue, view);
    window->reloadStandardHTML();
    // The page before still answers until the new one replaces it: the new
    // one holds no rows. Its script engine comes with it, so it is asked
    // for again until then.
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    const auto loaded = [&] {
      timing.page = window->webView()->scriptEngine();
      return window->pageReady() && window->webView()->title() == "Search Results" &&
             timing.ask("SearchResults.count()") == 0;
    };
    while (Clock::now() < limit && !loaded()) toolkit->loop().runFor(std::chrono::milliseconds(5));
    // Each frame of the page until one holds rows: its time, laid out, and
    // its rows.
    timing.ask(
        "(function () { window.benchRowsShown = 0; window.benchRowsAtShown = 0;"
        "  function frame() {"
        "    var rows = document.querySelectorAll('.result').length;"
        "    if (!rows) { requestAnimationFrame(frame); return; }"
        "    document.body.getBoundingClientRect();"
        "    window.benchRowsShown = performance.timeOrigin + performance.now();"
        "    window.benchRowsAtShown = rows;"
        "  }"
        "  requestAnimationFrame(frame); return 0; })()");
    timing.firstStart = 0;
    timing.firstReturned = 0;
    timing.first.reset();
    timing.completed = false;
    timing.complete.reset();
    return Clock::now() < limit && timing.page != nullptr;
  }

  // Runs the search to its completion at the window and until the page has
  // drawn every row and read every row's context (those past the first rows
  // come on its timers); false after a minute without it.
  bool search() {
    searchui::SearchAgent* agent = window->searchAgent();
    agent->setQuery(query.GetDocumentElement());
    agent->startSearch();
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < limit && !timing.completed) toolkit->loop().runFor(std::chrono::milliseconds(1));
    while (Clock::now() < limit && timing.completed &&
           timing.ask("SearchResults.waitingContexts() + SearchResults.pendingRows()") != 0)
      toolkit->loop().runFor(std::chrono::milliseconds(1));
    if (!timing.completed || timing.firstStart == 0 || Clock::now() >= limit) return false;
    const double shown = timing.askNumber("window.benchRowsShown");
    if (shown <= 0) return false;
    timing.firstRows = timing.ask("window.benchRowsAtShown");
    timing.first = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(std::max(shown, timing.firstReturned) - timing.firstStart));
    timing.allRows = timing.shownRows();
    timing.complete = Clock::now() - timing.completeStart;
    timing.contexts = timing.ask("document.querySelectorAll('.result .context').length");
    return true;
  }

  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit;
  std::shared_ptr<bench_support::SystemDataSources> sources;
  std::shared_ptr<bridge::VApplication> application;
  TimedDelegate timing;
  std::shared_ptr<Window> window;
  XmlDom::XmlDocument query;
};

// Null, with the benchmark skipped, without the KJV or a display.
Bench* TheBench(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return nullptr;
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return nullptr;
  }
  // Kept to the end of the run: the web process starts once.
  static Bench* bench = [] {
    static Bench* made = new Bench;
    std::atexit([] {
      std::error_code ignored;
      fs::remove(made->file, ignored);
    });
    return made;
  }();
  bench->takeFront();
  // Another benchmark may have served its own pages since.
  bench->toolkit->registerUrlSchemes(
      [sources = bench->sources](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
  if (!bench->knowsTheKjv()) {
    state.SkipWithError("the catalogue did not take the KJV");
    return nullptr;
  }
  return bench;
}

void PageRows(benchmark::State& state, const char* view) {
  Bench* bench = TheBench(state);
  if (bench == nullptr) return;
  double firstSeconds = 0;
  double allSeconds = 0;
  int rows = 0;
  for (auto _ : state) {
    if (!bench->reload(view)) {
      state.SkipWithError("the results page did not load");
      break;
    }
    if (!bench->search()) {
      state.SkipWithError("the search did not complete");
      break;
    }
    const TimedDelegate& timing = bench->timing;
    const int total = bench->window->searchAgent()->getResourceResultCount(bench->id);
    if (timing.firstRows <= 0 || timing.allRows != total) {
      state.SkipWithError("the page did not show the rows");
      break;
    }
    rows = total;
    const double first = std::chrono::duration<double>(*timing.first).count();
    const double all = std::chrono::duration<double>(*timing.complete).count();
    firstSeconds += first;
    allSeconds += all;
    state.SetIterationTime(first + all);
  }
  state.counters["first_rows_ms"] = benchmark::Counter(firstSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["all_rows_ms"] = benchmark::Counter(allSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["rows"] = rows;
  state.counters["contexts"] = bench->timing.contexts;
}

void BM_SearchResultsPageLoveSimpleList(benchmark::State& state) { PageRows(state, Window::kViewSimple); }
BENCHMARK(BM_SearchResultsPageLoveSimpleList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchResultsPageLoveInContext(benchmark::State& state) { PageRows(state, Window::kViewInContext); }
BENCHMARK(BM_SearchResultsPageLoveInContext)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace search_results_page_bench
}  // namespace

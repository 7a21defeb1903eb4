// Calls between a report window and its page, with the contract page and
// the shipped page kit: the window asking the page (UI.OnQueryActionText),
// the page asking the window (external.QueryActionText, which asks the page
// for the text in turn) and the nested pair (the window asks
// UI.OnIsActionEnabled, whose handler asks external.QueryActionText). First
// in process (the fake web view's JavaScriptCore context), then in a real
// WebKit view (skipped without a display). Goal: each single call under
// 100 us and the nested pair under 250 us, so menus that ask pages validate
// without a pause.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/application.h"
#include "bridge/script_windows.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/web/page_host.h"
#include "report_page_services.h"
#include "reports/contract_report.h"
#include "shell/urls/url_handlers.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::ScriptValue;
using vestamar::test::ContractReport;

constexpr int kPageCalls = 200;

fs::path TestShell() { return fs::path(VESTAMAR_BENCH_DATA_DIR) / "shell"; }
fs::path ShippedShell() { return bench_support::ShippedSystemData() / "Shell"; }

class BenchNeighbours final : public bridge::ApplicationNeighbours {
 public:
  ScriptObject createParameters() override { return std::make_shared<shell::VVestamarParameters>(); }
};

// A contract window over a toolkit, its page loaded and answering.
struct ContractWindow {
  ContractWindow(platform::ui::Toolkit& toolkit, bool runScripts) {
    defaults = std::make_unique<platform::UserDefaults>(home.root() / "defaults.plist");
    application = bridge::VApplication::create(toolkit.loop(), *defaults, neighbours);
    reports::ReportServices services =
        bench_support::ReportPageServices(toolkit, *defaults, notifications, [this] { return application.get(); });
    report = std::make_shared<ContractReport>(
        services, std::make_shared<bridge::VReport>(ContractReport::kReportName, ContractReport::kPagePath),
        shell::VVestamarParameters("report|name=ReportContract"), 2,
        runScripts ? vestamar::test::ContractPageScripts(ShippedShell(), TestShell()) : std::vector<std::string>{});
    report->setWindowKey("window1");
  }
  ~ContractWindow() {
    if (report && report->window() != nullptr && !report->window()->isClosed()) report->window()->close();
  }
  // The page's answers: a text, and a test that asks the window for it.
  bool prepare() {
    platform::ScriptEngine* engine = report->webView()->scriptEngine();
    return engine != nullptr &&
           !engine
                ->evaluate("Contract.setText('Title', 'Passage Guide'); Contract.setEnabledAsking('Print', 'Title');",
                           "bench.js")
                .failed();
  }

  vestamar::test::TempHome home;
  std::unique_ptr<platform::UserDefaults> defaults;
  platform::NotificationCenter notifications;
  BenchNeighbours neighbours;
  std::shared_ptr<bridge::VApplication> application;
  std::shared_ptr<ContractReport> report;
};

void WindowCallsPage(benchmark::State& state, ContractWindow& window) {
  for (auto _ : state) {
    if (window.report->page().queryActionText("Title") != "Passage Guide") {
      state.SkipWithError("the page did not answer");
      break;
    }
  }
}

// A page loop of kPageCalls calls; each iteration's time is one call's, so
// the runs are held to a fixed count of loops.
void PageCallsWindow(benchmark::State& state, ContractWindow& window) {
  platform::ScriptEngine& engine = *window.report->webView()->scriptEngine();
  const std::vector<ScriptValue> arguments = {ScriptValue::string("Title"), ScriptValue::number(kPageCalls)};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const platform::ScriptResult result = engine.call("Contract.askWindow", arguments);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.failed() || result.value().asString() != "Passage Guide") {
      state.SkipWithError("the window did not answer the page");
      break;
    }
    state.SetIterationTime(seconds / kPageCalls);
  }
}

void NestedPair(benchmark::State& state, ContractWindow& window) {
  for (auto _ : state) {
    if (window.report->page().isActionEnabled("Print") != true) {
      state.SkipWithError("the nested calls did not answer");
      break;
    }
  }
}

// --- A real WebKit view: one window for the three, made on first use ---

struct WebKitBench {
  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit;
  std::shared_ptr<bench_support::SystemDataSources> sources;
  vestamar::test::TempHome home;
  std::unique_ptr<ContractWindow> window;
  bool ready = false;

  WebKitBench() {
    toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.ReportBench");
    vestamar::test::WriteContractShell(home.root() / "system" / "Shell", ShippedShell(), TestShell());
    sources = bench_support::ServeSystemData(*toolkit, home.root() / "system");
    window = std::make_unique<ContractWindow>(*toolkit, false);
    window->report->loadPage();
    window->report->makeWindowKeyAndOrderFront();
    for (int i = 0; i < 3000 && window->report->webView()->title() != "contract ready"; ++i) {
      toolkit->loop().runFor(std::chrono::milliseconds(10));
    }
    ready = window->report->webView()->title() == "contract ready" && window->prepare();
  }
};

// Null without a display or when the page did not load.
WebKitBench* WebKit(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return nullptr;
  }
  // Kept to the end of the run: the web process starts once.
  static WebKitBench* bench = new WebKitBench;
  if (!bench->ready) {
    state.SkipWithError("the contract page did not load with its bridge");
    return nullptr;
  }
  return bench;
}

void BM_ReportWebKitWindowCallsPage(benchmark::State& state) {
  if (WebKitBench* bench = WebKit(state)) WindowCallsPage(state, *bench->window);
}
BENCHMARK(BM_ReportWebKitWindowCallsPage)->Unit(benchmark::kMicrosecond);

void BM_ReportWebKitPageCallsWindow(benchmark::State& state) {
  if (WebKitBench* bench = WebKit(state)) PageCallsWindow(state, *bench->window);
}
BENCHMARK(BM_ReportWebKitPageCallsWindow)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_ReportWebKitNestedPair(benchmark::State& state) {
  if (WebKitBench* bench = WebKit(state)) NestedPair(state, *bench->window);
}
BENCHMARK(BM_ReportWebKitNestedPair)->Unit(benchmark::kMicrosecond);

// --- In process ---

struct FakeBench {
  platform::ui::FakeToolkit toolkit;
  ContractWindow window{toolkit, true};
  FakeBench() {
    window.report->loadPage();
    window.prepare();
  }
};

void BM_ReportWindowCallsPage(benchmark::State& state) {
  FakeBench bench;
  WindowCallsPage(state, bench.window);
}
BENCHMARK(BM_ReportWindowCallsPage)->Unit(benchmark::kMicrosecond);

void BM_ReportPageCallsWindow(benchmark::State& state) {
  FakeBench bench;
  PageCallsWindow(state, bench.window);
}
BENCHMARK(BM_ReportPageCallsWindow)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_ReportNestedPair(benchmark::State& state) {
  FakeBench bench;
  NestedPair(state, bench.window);
}
BENCHMARK(BM_ReportNestedPair)->Unit(benchmark::kMicrosecond);

}  // namespace

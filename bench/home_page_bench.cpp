// The user's wait at every start: from the start-up action making the home
// page in a real web view (skipped without a display), with no web process
// running before, to the page's load finished, its sections set from the
// stored switches and the news inserted. Once per process: a second page
// would find the web process running. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "bridge/script_windows.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/cairo/cairo_device.h"
#include "report_page_services.h"
#include "reports/home_page/home_page.h"
#include "support/temp_home.h"

namespace {
namespace home_page_bench {

using Clock = std::chrono::steady_clock;

void BM_HomePageFromStartupActionToLoaded(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  static bool ran = false;
  if (ran) {
    state.SkipWithError("the web process runs already");
    return;
  }
  ran = true;
  vestamar::test::TempHome home;
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  platform::NotificationCenter notifications;
  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.HomePageBench");
  auto sources = bench_support::ServeSystemData(*toolkit, bench_support::ShippedSystemData());
  reports::HomePageServices services;
  services.defaults = &defaults;
  services.preferredBible = [] { return std::optional<std::string>("SAMPLE:KJV"); };
  std::shared_ptr<reports::VHomePage> page;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    page = std::make_shared<reports::VHomePage>(
        bench_support::ReportPageServices(*toolkit, defaults, notifications, [] { return nullptr; }), services,
        std::make_shared<bridge::VReport>(reports::VHomePage::kReportName, reports::VHomePage::kPagePath),
        shell::VVestamarParameters("report|name=HomePageWYQ"), 2);
    page->setWindowKey("window1");
    page->loadPage();
    page->makeWindowKeyAndOrderFront();
    const Clock::time_point limit = start + std::chrono::seconds(60);
    while (!page->isLoaded() && Clock::now() < limit) toolkit->loop().runFor(std::chrono::milliseconds(1));
    if (!page->isLoaded()) {
      state.SkipWithError("the home page did not load");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  if (page && page->window() != nullptr && !page->window()->isClosed()) page->window()->close();
  page.reset();
  toolkit->loop().runFor(std::chrono::milliseconds(50));
}
BENCHMARK(BM_HomePageFromStartupActionToLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace home_page_bench
}  // namespace

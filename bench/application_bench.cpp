#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application_neighbours.h"
#include "bridge/application.h"
#include "frontend/registry.h"
#include "kjv_window_registry.h"
#include "lent_slots.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "platform/fake_event_loop.h"
#include "platform/script_context.h"
#include "platform/user_defaults.h"
#include "support/temp_home.h"

namespace {

// Points the program data at an empty folder of the home.
std::filesystem::path EmptySystemData(vestamar::test::TempHome& home) {
  const std::filesystem::path system = home.root() / "system";
  home.setVariable("VESTAMAR_SYSTEM", system.string());
  return system;
}

// A page with the application object over an empty Shell folder.
struct ApplicationPage {
  ApplicationPage()
      : system(EmptySystemData(home)),
        defaults(home.root() / "defaults.plist"),
        application(bridge::VApplication::create(loop, defaults, neighbours)) {
    context.setGlobal("Application", platform::ScriptValue::hostObject(application));
  }
  ~ApplicationPage() { context.setGlobal("Application", platform::ScriptValue::null()); }

  vestamar::test::TempHome home;
  std::filesystem::path system;
  platform::FakeEventLoop loop;
  platform::UserDefaults defaults;
  bridge::ApplicationNeighbours neighbours;
  std::shared_ptr<bridge::VApplication> application;
  platform::ScriptContext context;
};

constexpr int kCallsPerRun = 100;

}  // namespace

// CallSoon from a page and the firing of each call 0.01 s later: a timer, a
// queue entry and one call back into the page per item.
static void BM_ApplicationCallSoonAndFire(benchmark::State& state) {
  ApplicationPage page;
  page.context.evaluate(
      "var fired = 0; function tick() { ++fired; }"
      "function Queue(n) { for (var i = 0; i < n; ++i) Application.CallSoon(tick); }",
      "bench.js");
  const platform::ScriptValue count[] = {platform::ScriptValue::number(kCallsPerRun)};
  for (auto _ : state) {
    page.context.call("Queue", count);
    page.loop.advance(std::chrono::milliseconds(10));
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_ApplicationCallSoonAndFire);

// A property read of Application from a page (Application.Windows.Count).
static void BM_ApplicationPropertyRead(benchmark::State& state) {
  ApplicationPage page;
  page.context.evaluate(
      "function Run(n) { var r; for (var i = 0; i < n; ++i) r = Application.Windows.Count; return r; }", "bench.js");
  const platform::ScriptValue count[] = {platform::ScriptValue::number(kCallsPerRun)};
  for (auto _ : state) benchmark::DoNotOptimize(page.context.call("Run", count));
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_ApplicationPropertyRead);

// A page's ExecuteCommand of a jump to a resource whose window is open: the
// program's neighbours, the executor, the catalogue and the registry (the
// window itself is a stand-in that does no navigation of its own).
namespace {

struct PageOverOpenKjv : bench_support::KjvWindowRegistry {
  PageOverOpenKjv() {
    openKjv(false);
    executor = std::make_unique<shell::VApplicationState>(
        shell::ApplicationStateServices{toolkit.fakeLoop(), *registry, *face, nullptr});
    executorRegistered = std::make_unique<bench_support::Lent<shell::CommandExecutor>>(*executor);
    system = EmptySystemData(home);
    application = bridge::VApplication::create(toolkit.fakeLoop(), defaults, neighbours);
    context.setGlobal("Application", platform::ScriptValue::hostObject(application));
    context.evaluate(
        "function Run(n) { var r; for (var i = 0; i < n; ++i)"
        " r = Application.ExecuteCommand('jump|res=SAMPLE:KJV|ref=bible.43.3.16'); return r; }",
        "bench.js");
  }
  ~PageOverOpenKjv() { context.setGlobal("Application", platform::ScriptValue::null()); }
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    return std::make_shared<vestamar::test::FakeResourceController>(nullptr);
  }

  std::unique_ptr<shell::VApplicationState> executor;
  std::unique_ptr<bench_support::Lent<shell::CommandExecutor>> executorRegistered;
  std::filesystem::path system;
  app::ProgramApplicationNeighbours neighbours;
  std::shared_ptr<bridge::VApplication> application;
  platform::ScriptContext context;
};

}  // namespace

static void BM_ApplicationExecuteJumpToOpenWindow(benchmark::State& state) {
  PageOverOpenKjv page;
  const platform::ScriptValue count[] = {platform::ScriptValue::number(kCallsPerRun)};
  for (auto _ : state) benchmark::DoNotOptimize(page.context.call("Run", count));
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_ApplicationExecuteJumpToOpenWindow);

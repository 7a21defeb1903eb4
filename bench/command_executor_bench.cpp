// Command strings and the executor: parsing and rendering a command of ten
// pairs, and a jump to a resource whose window is already open (look-up in
// the catalogue and the window registry, navigation of a window that does
// nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frontend/command_parameters.h"
#include "kjv_window_registry.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"

namespace {

const std::string kTenPairs =
    "jump|res=SAMPLE:KJV|ref=bible.43.3.16|pos=HVR-AO:1234.56|target=*here*|source=window12|show=no|"
    "nav=7|x=640|y=480|data=a%3Db%7Cc%25d";

void BM_CommandParseRender(benchmark::State& state) {
  for (auto _ : state) {
    shell::VVestamarParameters parameters(kTenPairs);
    benchmark::DoNotOptimize(parameters.render());
  }
}
BENCHMARK(BM_CommandParseRender);

struct OpenKjv : bench_support::KjvWindowRegistry {
  OpenKjv() {
    openKjv(false);
    executor = std::make_unique<shell::VApplicationState>(
        shell::ApplicationStateServices{toolkit.fakeLoop(), *registry, *face, nullptr});
  }
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    return std::make_shared<vestamar::test::FakeResourceController>(nullptr);
  }

  std::unique_ptr<shell::VApplicationState> executor;
};

void BM_JumpToOpenWindow(benchmark::State& state) {
  OpenKjv open;
  for (auto _ : state) {
    benchmark::DoNotOptimize(open.executor->executeCommandString("jump|res=SAMPLE:KJV|ref=bible.43.3.16"));
  }
}
BENCHMARK(BM_JumpToOpenWindow);

}  // namespace

// Command strings and the executor: parsing and rendering a command of ten
// pairs, a jump to a resource whose window is already open (look-up in
// the catalogue and the window registry, navigation of a window that does
// nothing), the status line's rendering of three Bible references, and the
// over event that runs it at every pointer move over linked text (goals:
// under 1 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bible_data_type_library.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "kjv_window_registry.h"
#include "lent_slots.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/verb_fakes.h"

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

// The KJV's window in front, the library's Bible data type rendering the
// references, and WordLink knowing that a Bible reference renders on over.
struct FrontKjv : bench_support::KjvWindowRegistry {
  FrontKjv() {
    wordLink.types = {{"bible", {"bible", "render", "info"}}};
    openKjv(true);
    registry->resourceControllerForResourceID("SAMPLE:KJV")->window()->makeKeyAndOrderFront();
    executor = std::make_unique<shell::VApplicationState>(
        shell::ApplicationStateServices{toolkit.fakeLoop(), *registry, *face, nullptr});
  }
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    return std::make_shared<vestamar::test::FakeResourceController>(
        nullptr, &toolkit, [this](int type) { return registry->frameRectForWindow(type); });
  }

  bridge::DataTypeManagerBridge types{bench_support::SharedBridgeBibleLibrary().face};
  bench_support::Lent<bridge::DataTypeManager> typesRegistered{types};
  vestamar::test::FakeWordLinkHandler wordLink;
  bench_support::Lent<bridge::WordLinkHandler> wordLinkRegistered{wordLink};
  std::unique_ptr<shell::VApplicationState> executor;
};

void BM_StatusRenderThreeReferences(benchmark::State& state) {
  FrontKjv front;
  const shell::VVestamarParameters status("status|type=render|ref=bible.64.3.16|ref2=bible.1.1.1|ref3=bible.19.23.1");
  if (!front.registry->frontWindowIsResource() || !front.executor->executeCommand(status)) {
    state.SkipWithError("the KJV's window is not in front, or nothing rendered");
  }
  for (auto _ : state) benchmark::DoNotOptimize(front.executor->executeCommand(status));
}
BENCHMARK(BM_StatusRenderThreeReferences);

// The pointer over a verse of six linked references, as the display sends it
// at every move: the over event finds each reference's action and runs the
// status line's rendering of all six in its place (goal: under 1 ms).
void BM_OverEventSixReferences(benchmark::State& state) {
  FrontKjv front;
  const std::string key = front.registry->resourceControllerForResourceID("SAMPLE:KJV")->windowKey();
  const shell::VVestamarParameters over(
      "user|event=over|ref=bible.43.3.16|ref2=bible.43.3.17|ref3=bible.1.1.1|"
      "ref4=bible.19.119.105|ref5=bible.45.8.28|ref6=bible.66.22.21|x=320|y=240|"
      "source=" +
      key);
  if (!front.executor->executeCommand(over)) state.SkipWithError("the over event ran nothing");
  for (auto _ : state) benchmark::DoNotOptimize(front.executor->executeCommand(over));
}
BENCHMARK(BM_OverEventSixReferences);

}  // namespace

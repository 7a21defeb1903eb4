// Command strings and the executor: parsing and rendering a command of ten
// pairs, a jump to a resource whose window is already open (look-up in
// the catalogue and the window registry, navigation of a window that does
// nothing), and the status line's rendering of three Bible references, which
// runs at every pointer move over linked text (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bible_data_type_library.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "kjv_window_registry.h"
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
  frontend::Registration<bridge::DataTypeManager> typesRegistered{types};
  vestamar::test::FakeWordLinkHandler wordLink;
  frontend::Registration<bridge::WordLinkHandler> wordLinkRegistered{wordLink};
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

}  // namespace

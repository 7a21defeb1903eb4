// The next-resource key press among twenty parallel Bibles, where only the
// last one shows the front window's verse (the worst press: every other
// Bible is asked first): from the command string through the move queued
// for the main thread to the window's change of resource and its jump to the
// verse. The catalogue holds twenty fixture Bible records and the window
// registry is the shell's; the window is the shell tests' fake, and each
// parallel's score comes from a scorer like the named-command tests' (no
// resource is opened or scored by the engine). Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "shell/verb_fakes.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

namespace {

constexpr int kParallelBibles = 20;
const std::string kParallelVerse = "bible.43.3.16";

std::string parallelBibleID(int number) {
  char id[16];
  std::snprintf(id, sizeof id, "SAMPLE:B%02d", number);
  return id;
}

struct TwentyBibles : shell::ResourceControllerMaker {
  TwentyBibles() : defaults(home.root() / "defaults.plist") {
    toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    const auto folder = home.root() / "Resources";
    for (int number = 1; number <= kParallelBibles; ++number) {
      resource_fixture::Metadata bible;
      bible.guid = parallelBibleID(number);
      bible.elements = {{"dc.title", "Bible " + std::to_string(number)}};
      bible.type("text.monograph.bible");
      resource_fixture::writeResource(folder / ("b" + std::to_string(number) + ".qelhvr"), bible);
      application.parallels.push_back(bible.guid);
    }
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    catalogue = std::make_unique<shell::ResourceManagerCatalogue>(*manager);
    registry = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit, defaults, center, *catalogue, nullptr, this});
    executor = std::make_unique<shell::VApplicationState>(shell::ApplicationStateServices{
        toolkit.fakeLoop(), *registry, *face, nullptr, &toolkit, nullptr, &defaults, {},
        // Only the last Bible shows the verse.
        [this](const std::string& id, const std::string& reference, int minimum) {
          ++asked;
          return id == last && reference == kParallelVerse ? minimum : 0;
        }});
    window = static_cast<vestamar::test::FakeResourceController*>(
        registry->openResource(parallelBibleID(1), true, shell::kWindowTypeBible, true));
    if (window != nullptr) {
      window->currentReference_ = kParallelVerse;
      if (window->window() != nullptr) window->window()->makeKeyAndOrderFront();
    }
    calls.clear();
  }
  ~TwentyBibles() override {
    executor.reset();
    registry.reset();
  }

  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    return std::make_shared<vestamar::test::FakeResourceController>(
        &calls, &toolkit, [this](int type) { return registry->frameRectForWindow(type); });
  }

  // Whether the last press moved the first Bible's window to the last Bible
  // and then to the verse, after asking each of the other nineteen once (the
  // window's title, file and contents follow the resource untested here).
  bool movedToTheLast() const {
    const vestamar::test::Trace expected{"setResourceID " + last, "goToReference " + kParallelVerse + " pos= nav="};
    vestamar::test::Trace moves;
    for (const std::string& call : calls)
      if (call.rfind("setResourceID", 0) == 0 || call.rfind("goTo", 0) == 0) moves.push_back(call);
    return asked == kParallelBibles - 1 && moves == expected;
  }
  // The window back on the first Bible, nothing traced or asked.
  void reset() {
    window->setResourceID(parallelBibleID(1));
    calls.clear();
    asked = 0;
  }

  const std::string last = parallelBibleID(kParallelBibles);
  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  platform::ui::FakeToolkit toolkit;
  vestamar::test::FakePageApplication application;
  frontend::Registration<bridge::Application> applicationRegistered{application};
  vestamar::test::Trace calls;
  int asked = 0;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
  std::unique_ptr<shell::ResourceManagerCatalogue> catalogue;
  std::unique_ptr<shell::WindowRegistry> registry;
  std::unique_ptr<shell::VApplicationState> executor;
  vestamar::test::FakeResourceController* window = nullptr;
};

void BM_GoToNextResourceAmongTwentyBibles(benchmark::State& state) {
  platform::MainThread::setUp();
  {
    TwentyBibles bibles;
    if (bibles.window == nullptr || bibles.registry->frontWindowController() != bibles.window) {
      state.SkipWithError("the first Bible's window is not open in front");
    } else {
      for (auto _ : state) {
        bibles.executor->executeCommandString("command|name=GoToNextResource");
        platform::MainThread::pump();
        state.PauseTiming();
        const bool moved = bibles.movedToTheLast();
        bibles.reset();
        state.ResumeTiming();
        if (!moved) {
          state.SkipWithError("the window did not move to the last Bible at the verse");
          break;
        }
      }
    }
  }
  platform::MainThread::shutDown();
}
BENCHMARK(BM_GoToNextResourceAmongTwentyBibles)->Unit(benchmark::kMicrosecond);

}  // namespace

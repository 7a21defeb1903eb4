// Command strings and the executor: parsing and rendering a command of ten
// pairs, and a jump to a resource whose window is already open (look-up in
// the catalogue and the window registry, navigation of a window that does
// nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frontend/command_parameters.h"
#include "kjv_catalogue_folder.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/resources/resource_manager.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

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

struct OpenKjv : shell::ResourceControllerMaker {
  OpenKjv() : defaults(home.root() / "defaults.plist") {
    toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    bench_support::writeKjvCatalogueFolder(home.root(), defaults);
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    catalogue = std::make_unique<shell::ResourceManagerCatalogue>(*manager);
    registry = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit, defaults, center, *catalogue, nullptr, this});
    registry->openResource("SAMPLE:KJV", true, shell::kWindowTypeBible, false);
    executor = std::make_unique<shell::VApplicationState>(
        shell::ApplicationStateServices{toolkit.fakeLoop(), *registry, *face, nullptr});
  }
  ~OpenKjv() override {
    executor.reset();
    registry.reset();
  }
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    return std::make_shared<vestamar::test::FakeResourceController>(nullptr);
  }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::ui::FakeToolkit toolkit;
  platform::NotificationCenter center;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
  std::unique_ptr<shell::ResourceManagerCatalogue> catalogue;
  std::unique_ptr<shell::WindowRegistry> registry;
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

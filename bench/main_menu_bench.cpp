// Validating the whole menu bar while a resource window is in front: every
// menu and submenu of the application's menus, each entry through the
// window's own target and then the application's actions (the window
// registry's front window, the catalogue, bookmarks and search results
// looked up for each entry), as when the user runs through the menus.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kjv_catalogue_folder.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/menu_validator.h"
#include "platform/user_defaults.h"
#include "shell/fake_windows.h"
#include "shell/menus/app_menus.h"
#include "shell/resources/resource_manager.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

namespace {

class NoCommands : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters&) override { return true; }
  bool executeCommandString(std::string_view) override { return true; }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
};

// A resource window that takes the edit actions, with a selection.
class EditingWindow : public vestamar::test::FakeResourceController, public platform::ui::MenuTarget {
 public:
  using FakeResourceController::FakeResourceController;
  platform::ui::MenuTarget* menuTarget() override { return this; }
  bool respondsToAction(std::string_view action) const override {
    return action == "copy:" || action == "selectAll:" || action == "performSetScale:" || action == "print:";
  }
  bool validateMenuEntry(platform::ui::MenuEntry& entry) override {
    return entry.action != "performSetScale:" || entry.tag != 100;
  }
  void performAction(std::string_view, platform::ui::MenuEntry&) override {}
};

struct FrontKjv : shell::ResourceControllerMaker {
  FrontKjv() : defaults(home.root() / "defaults.plist") {
    toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    bench_support::writeKjvCatalogueFolder(home.root(), defaults);
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    catalogue = std::make_unique<shell::ResourceManagerCatalogue>(*manager);
    registry = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit, defaults, center, *catalogue, nullptr, this});
    registry->openResource("SAMPLE:KJV", true, shell::kWindowTypeBible, true);
    window->window()->makeKeyAndOrderFront();
    menus = std::make_unique<shell::AppMenus>(shell::AppMenusServices{*registry, executor, *face, openers});
  }
  ~FrontKjv() override {
    menus.reset();
    registry.reset();
  }
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    auto made = std::make_shared<EditingWindow>(nullptr, &toolkit,
                                                [this](int type) { return registry->frameRectForWindow(type); });
    window = made.get();
    return made;
  }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  platform::ui::FakeToolkit toolkit;
  NoCommands executor;
  shell::WindowOpeners openers;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
  std::unique_ptr<shell::ResourceManagerCatalogue> catalogue;
  std::unique_ptr<shell::WindowRegistry> registry;
  EditingWindow* window = nullptr;
  std::unique_ptr<shell::AppMenus> menus;
};

void BM_ValidateResourceWindowMenuBar(benchmark::State& state) {
  FrontKjv fixture;
  platform::ui::MenuValidator& bar = fixture.menus->menuBar();
  for (auto _ : state) {
    bar.validateAll();
    benchmark::DoNotOptimize(fixture.menus->model().find("Edit/Copy")->enabled);
  }
}
BENCHMARK(BM_ValidateResourceWindowMenuBar);

}  // namespace

// Validating the whole menu bar while a resource window is in front: every
// menu and submenu of the application's menus, each entry through the
// window's own target and then the application's actions (the window
// registry's front window, the catalogue, bookmarks and search results
// looked up for each entry), as when the user runs through the menus.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kjv_window_registry.h"
#include "platform/ui/menu_validator.h"
#include "shell/fake_windows.h"
#include "shell/menus/app_menus.h"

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

struct FrontKjv : bench_support::KjvWindowRegistry {
  FrontKjv() {
    openKjv(true);
    window->window()->makeKeyAndOrderFront();
    menus = std::make_unique<shell::AppMenus>(shell::AppMenusServices{*registry, executor, *face, openers});
  }
  std::shared_ptr<reswindow::ResourceController> makeResourceController() override {
    auto made = std::make_shared<EditingWindow>(nullptr, &toolkit,
                                                [this](int type) { return registry->frameRectForWindow(type); });
    window = made.get();
    return made;
  }

  NoCommands executor;
  shell::WindowOpeners openers;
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

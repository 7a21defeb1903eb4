// The shell's window registry over a catalogue holding only the sample KJV,
// on the fake toolkit: what benchmarks that open the KJV's window through
// the shell stand on. The derived fixture makes the window controllers
// (ResourceControllerMaker) and opens the window once it is built.
#pragma once

#include <memory>

#include "kjv_catalogue_folder.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

namespace bench_support {

struct KjvWindowRegistry : shell::ResourceControllerMaker {
  KjvWindowRegistry() : defaults(home.root() / "defaults.plist") {
    toolkit.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    writeKjvCatalogueFolder(home.root(), defaults);
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
    catalogue = std::make_unique<shell::ResourceManagerCatalogue>(*manager);
    registry = std::make_unique<shell::WindowRegistry>(
        shell::WindowRegistryServices{toolkit, defaults, center, *catalogue, nullptr, this});
  }
  // Opens the KJV's window (after construction: the registry asks the
  // derived fixture for its controller).
  void openKjv(bool show) { registry->openResource("SAMPLE:KJV", true, shell::kWindowTypeBible, show); }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  platform::ui::FakeToolkit toolkit;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
  std::unique_ptr<shell::ResourceManagerCatalogue> catalogue;
  std::unique_ptr<shell::WindowRegistry> registry;
};

}  // namespace bench_support

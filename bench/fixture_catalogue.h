// The catalogue over a resource folder of fixture records: `write(folder)`
// fills the folder once, then the catalogue reads it as the program would.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "shell/resources/resource_manager.h"
#include "support/temp_home.h"

namespace bench_support {

struct FixtureCatalogue {
  explicit FixtureCatalogue(const std::function<void(const std::filesystem::path& folder)>& write)
      : defaults(home.root() / "defaults.plist") {
    const auto folder = home.root() / "Resources";
    write(folder);
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
  }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
};

}  // namespace bench_support

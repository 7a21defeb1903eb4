// What a report window's page needs in a benchmark: pages served through the
// program's URL schemes from a system data folder, and the report services
// over a toolkit, its defaults, notifications and application object.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bridge.h"
#include "platform/notification_center.h"
#include "platform/ui/toolkit.h"
#include "platform/user_defaults.h"
#include "reports/html_window_controller.h"
#include "shell/urls/url_handlers.h"

namespace bench_support {

// The system data folder alone: no resource files, no data roots.
struct SystemDataSources final : shell::urls::UrlSources {
  std::filesystem::path system;
  std::vector<std::string> resourceFilePaths() const override { return {}; }
  std::vector<std::filesystem::path> dataRoots() const override { return {}; }
  std::filesystem::path systemData() const override { return system; }
};

// The data folder shipped with the program (the source tree's).
inline std::filesystem::path ShippedSystemData() {
  return std::filesystem::path(VESTAMAR_BENCH_DATA_DIR).parent_path().parent_path() / "data";
}

// Serves `system` to the toolkit's web views; the sources live as long as
// the toolkit's handler.
inline std::shared_ptr<SystemDataSources> ServeSystemData(platform::ui::Toolkit& toolkit,
                                                          const std::filesystem::path& system) {
  auto sources = std::make_shared<SystemDataSources>();
  sources->system = system;
  toolkit.registerUrlSchemes([sources](std::string_view uri) { return shell::urls::serveUri(uri, *sources); });
  return sources;
}

inline reports::ReportServices ReportPageServices(platform::ui::Toolkit& toolkit, platform::UserDefaults& defaults,
                                                  platform::NotificationCenter& notifications,
                                                  std::function<bridge::Application*()> application) {
  reports::ReportServices services;
  services.toolkit = &toolkit;
  services.defaults = &defaults;
  services.notifications = &notifications;
  services.application = std::move(application);
  services.frameRectForWindow = [](int) { return platform::ViewRect{40, 40, 760, 900}; };
  return services;
}

}  // namespace bench_support

// Resource windows over the committed KJV excerpt, built headless on the
// fake toolkit with the image backend: the window's engine view is a Cairo
// host view measuring and drawing with the test fonts. The fixture records
// the commands the window runs, the messages its view sends to the engine
// window, the menus it hands to the menu bar and the keys it unregisters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../kjvimport/kjv_window_services.h"
#include "../kjvimport/kjvimport_test_data.h"
#include "display_fixture.h"
#include "kjvimport/kjv_resource.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "refs/system/bible_reference_data.h"
#include "resource/window/window_resource.h"
#include "reswindow/interlinear_configuration.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "support/data_type_manager_double.h"
#include "support/temp_home.h"
#include "window_resource_services.h"

namespace reswindow_testing {

inline platform::CairoDevice::Settings TestFontSettings() {
  platform::CairoDevice::Settings settings;
  settings.fontConfigFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "fonts" / "fonts.conf";
  return settings;
}

// One device for the program: fontconfig keeps caches per configuration
// that it never gives back.
inline platform::CairoDevice& SharedTestDevice() {
  static platform::CairoDevice* device = new platform::CairoDevice(TestFontSettings());
  return *device;
}

// Which menus the menu bar holds, by title ("" for none).
class RecordingMenuBar final : public reswindow::ResourceMenuBar {
 public:
  void setPreviousSubmenu(const reswindow::ResourceMenu* menu) override { slots[0] = menu; }
  void setNextSubmenu(const reswindow::ResourceMenu* menu) override { slots[1] = menu; }
  void setActiveIndexSubmenu(const reswindow::ResourceMenu* menu) override { slots[2] = menu; }
  void setLinkSubmenu(const reswindow::ResourceMenu* menu) override { slots[3] = menu; }
  void setBackSubmenu(const reswindow::ResourceMenu* menu) override { slots[4] = menu; }
  void setForwardSubmenu(const reswindow::ResourceMenu* menu) override { slots[5] = menu; }
  int held() const {
    int count = 0;
    for (const auto* slot : slots) count += slot != nullptr ? 1 : 0;
    return count;
  }
  const reswindow::ResourceMenu* slots[6] = {};
};

// A sent message as the table tests read it.
struct SentMessage {
  std::uint32_t message;
  std::uint64_t wParam;
  std::int64_t lParam;
};

class ControllerFixture {
 public:
  static constexpr const char* kResourceId = vestamar::kjvimport::kKjvResourceId;

  ControllerFixture() {
    EXPECT_TRUE(refs::LoadBibleReferenceData());
    kjvFile = home.root() / "kjv.qelres";
    vestamar::kjvimport::ImportKjvResource(vestamar::kjvimport::test::RawExcerpt(), kjvFile,
                                           vestamar::kjvimport::ResourceVariant::kStock);
  }

  reswindow::ResourceControllerServices Services() {
    reswindow::ResourceControllerServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &center;
    services.frameRectForWindow = [this](int type) {
      framesAsked.push_back(type);
      return platform::ViewRect{100, 100, 500, 400};
    };
    services.removeWindowController = [this](const std::string& key) { removedKeys.push_back(key); };
    services.metadataXML = [this](const std::string&) { return metadata; };
    services.isBibleResource = [](const std::string& id) { return id == kResourceId; };
    services.executeCommandString = [this](const std::string& command) { commands.push_back(command); };
    vestamar::test::ServeWindowResources(services, record, dataTypes);
    services.display.settings = &settings;
    services.display.colours = &colours;
    services.display.fonts = &fonts;
    services.menuBar = &menuBar;
    services.makeContentsPane = makeContentsPane;
    services.makeInterlinearSheet = makeInterlinearSheet;
    services.viewMessageSent = [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
      sent.push_back({message, static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam)});
    };
    return services;
  }

  // A controller made and loaded as the opener does, not yet registered.
  std::shared_ptr<reswindow::VResourceController> Open(const std::filesystem::path& file) {
    auto controller = std::make_shared<reswindow::VResourceController>(Services());
    controller->setResourceType(4);
    controller->setResourceID(kResourceId);
    controller->loadUI();
    controller->showWindow();
    controller->setResourceFilePath(file.string());
    controller->setResourceTitle("King James Version");
    controller->setupResource();
    controller->setWindowKey("window1");
    return controller;
  }
  std::shared_ptr<reswindow::VResourceController> OpenKjv() { return Open(kjvFile); }

  std::vector<SentMessage> TakeSent() { return std::exchange(sent, {}); }

  vestamar::test::TempHome home;
  platform::CairoDevice& device = SharedTestDevice();
  platform::DeviceInstallation installation{device};
  platform::ui::FakeToolkit toolkit{&device};
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter center;
  vestamar::kjvimport::test::KjvRecord record{vestamar::kjvimport::ResourceVariant::kStock};
  RecordingExecutor executor;
  frontend::Registration<shell::CommandExecutor> registered{executor};
  FakeSettings settings;
  FakeColours colours;
  FakeFonts fonts;
  RecordingMenuBar menuBar;
  vestamar::test::DataTypeManagerDouble dataTypes;
  std::filesystem::path kjvFile;
  // The catalogue's metadata document of the windows' resource.
  std::string metadata = "<qel-resource><manifest/></qel-resource>";
  std::function<std::unique_ptr<reswindow::InterlinearSheetView>(reswindow::VResourceController&)>
      makeInterlinearSheet;
  // Makes the windows' contents pane; empty for none.
  std::function<std::unique_ptr<reswindow::ContentsPane>(reswindow::VResourceController&)> makeContentsPane;
  std::vector<int> framesAsked;
  std::vector<std::string> removedKeys;
  std::vector<std::string> commands;
  std::vector<SentMessage> sent;
};

}  // namespace reswindow_testing

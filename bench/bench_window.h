// A resource window for benchmarks, headless on the image backend: the
// device with the tests' fonts, a catalogue record of one resource over a
// metadata document, the services a controller needs, and painting what the
// view has marked as the toolkit's draw handler does.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "reswindow/window_lookups.h"
#include "reswindow/window_resource_services.h"
#include "support/data_type_manager_double.h"

namespace bench_window {

inline platform::CairoDevice& Device() {
  static platform::CairoDevice* device = new platform::CairoDevice([] {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }());
  return *device;
}

// The catalogue's record of every resource asked for: one metadata document.
class MetadataRecord final : public resource_window::InstalledResource, public resource_window::ResourceManager {
 public:
  explicit MetadataRecord(std::string xml)
      : document_(XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1)) {}
  std::string version() const override { return "2024-01-01T00:00:00Z"; }
  const XmlDom::XmlDocument* metadataDocument() const override { return &document_; }
  const resource_window::InstalledResource* resourceForResourceID(const std::string&) override { return this; }

 private:
  XmlDom::XmlDocument document_;
};

// What a window's controller is made with; `Loaded` makes one with its UI
// loaded and no file yet.
struct WindowServices {
  WindowServices(const std::filesystem::path& home, const std::string& metadata)
      : defaults(home / "defaults.plist"), record(metadata) {}

  std::shared_ptr<reswindow::VResourceController> Loaded(const std::string& resourceId) {
    reswindow::ResourceControllerServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = notifications;
    services.frameRectForWindow = [](int) { return platform::ViewRect{0, 0, 600, 400}; };
    services.isBibleResource = isBibleResource;
    services.metadataXML = metadataXML;
    vestamar::test::ServeWindowResources(services, record, dataTypes);
    if (linkedWindows != nullptr) vestamar::test::LookUpWindowsIn(*linkedWindows, services);
    auto controller = std::make_shared<reswindow::VResourceController>(std::move(services));
    controller->setResourceID(resourceId);
    controller->loadUI();
    return controller;
  }

  // Where windows made from now on find each other by key and link set
  // (none by default); it must outlive them.
  const std::vector<std::shared_ptr<reswindow::VResourceController>>* linkedWindows = nullptr;
  platform::DeviceInstallation installation{Device()};
  platform::ui::FakeToolkit toolkit{&Device()};
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  // Where windows made from now on post and hear notifications: windows of
  // one link set hear each other's moves only through one center.
  platform::NotificationCenter* notifications = &center;
  MetadataRecord record;
  vestamar::test::DataTypeManagerDouble dataTypes;
  // What the catalogue says is a Bible; empty: none is.
  std::function<bool(const std::string& resourceID)> isBibleResource;
  // The catalogue's metadata document the window reads (active data types);
  // empty: none.
  std::function<std::string(const std::string& resourceID)> metadataXML;
};

// Paints what the view has marked, as the toolkit's draw handler does;
// false when it marked nothing.
inline bool PaintMarked(platform::HostView& host) {
  if (!host.needsDisplay()) return false;
  const platform::ViewRect rect =
      host.needsDisplayAll() ? platform::ViewRect{0, 0, host.frame().width, host.frame().height} : host.dirtyRect();
  host.clearNeedsDisplay();
  host.eventSink()->draw(rect);
  return true;
}

}  // namespace bench_window

#include "platform/view/device.h"

#include "platform/view/null_host_view.h"

namespace platform {

namespace {

Device* g_installed = nullptr;

Device& neutralDevice() {
  static Device device;
  return device;
}

}  // namespace

HostView& Device::desktopView() {
  static NullHostView desktop;
  return desktop;
}

Device& currentDevice() { return g_installed != nullptr ? *g_installed : neutralDevice(); }

DeviceInstallation::DeviceInstallation(Device& device) : previous_(g_installed) { g_installed = &device; }

DeviceInstallation::~DeviceInstallation() { g_installed = previous_; }

}  // namespace platform

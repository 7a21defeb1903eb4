// The two backends that layout benchmarks measure on: the recording one
// (fixed metrics: the engine's own work) and the image one (Pango over
// Cairo with the tests' fonts: what measuring text costs on screen).
#pragma once

#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace bench_screens {

struct RecordingScreen {
  explicit RecordingScreen(platform::ViewRect frame) : installation(device), view(frame) {}
  // The view logs every call; benchmarks forget them between iterations.
  void Forget() { view.clearCalls(); }
  platform::RecordingDevice device;
  platform::DeviceInstallation installation;
  platform::RecordingHostView view;
  CDC* dc = VWndView::Install(view).cdc();
};

struct ImageScreen {
  explicit ImageScreen(platform::ViewRect frame) : device(Settings()), installation(device), view(device, frame) {}
  static platform::CairoDevice::Settings Settings() {
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = VESTAMAR_BENCH_DATA_DIR "/fonts/fonts.conf";
    return settings;
  }
  void Forget() {}
  platform::CairoDevice device;
  platform::DeviceInstallation installation;
  platform::CairoHostView view;
  CDC* dc = VWndView::Install(view).cdc();
};

}  // namespace bench_screens

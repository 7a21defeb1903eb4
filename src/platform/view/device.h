// The display device: the main screen's resolution, depth and size, the
// modifier keys of the event being handled, and the backend's fonts and
// pictures.
//
// One device serves the process (the screen and the event queue are the
// process's); the application or a test installs it for a scope. Without one,
// every answer is neutral: no depth, no screen, no keys, no fonts, no pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/view/clipboard.h"
#include "platform/view/device_font.h"
#include "platform/view/device_image.h"
#include "platform/view/geometry.h"
#include "platform/view/host_view.h"

namespace platform {

// Logical pixels per inch, both ways.
inline constexpr int kDeviceResolution = 96;

// Pictures that claim more pixels are refused before they are decoded.
inline constexpr std::uint64_t kDefaultMaxPicturePixels = 64'000'000;

class Device {
 public:
  virtual ~Device() = default;
  virtual int bitsPerPixel() const { return 0; }
  virtual ViewSize screenSize() const { return {}; }
  // Modifier flags of the event being handled (kShiftKeyMask, kControlKeyMask).
  virtual unsigned currentModifierFlags() const { return 0; }
  // Null when the backend has no font for the request.
  virtual std::unique_ptr<DeviceFont> makeFont(const FontRequest& /*request*/) { return nullptr; }
  // The system font size in points.
  virtual double systemFontSize() const { return 13; }
  // The small system font size in points (compact lists of panels).
  virtual double smallSystemFontSize() const { return 11; }
  // Null when the bytes are no picture the backend can read, or when the
  // picture claims more pixels than maxPicturePixels().
  virtual std::unique_ptr<DeviceImage> decodeImage(std::span<const std::byte> /*bytes*/) { return nullptr; }
  // The view that stands for the screen: measured with, never drawn into.
  virtual HostView& desktopView();
  // The general clipboard.
  Clipboard& clipboard() { return clipboard_; }

  std::uint64_t maxPicturePixels() const { return maxPicturePixels_; }
  void setMaxPicturePixels(std::uint64_t pixels) { maxPicturePixels_ = pixels; }

 private:
  Clipboard clipboard_;
  std::uint64_t maxPicturePixels_ = kDefaultMaxPicturePixels;
};

// The installed device, or the neutral one.
Device& currentDevice();

// Installs a device for its lifetime and puts the previous one back after.
class DeviceInstallation {
 public:
  explicit DeviceInstallation(Device& device);
  DeviceInstallation(const DeviceInstallation&) = delete;
  DeviceInstallation& operator=(const DeviceInstallation&) = delete;
  ~DeviceInstallation();

 private:
  Device* previous_;
};

}  // namespace platform

// The recording backend: a device and host views with fixed metrics that a
// test may change, which log every call as one line of text, and a queue of
// scripted drag events. No display or font files are needed.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/view/device.h"
#include "platform/view/drag_event.h"
#include "platform/view/recording/recording_host_view.h"

namespace platform {

class RecordingFont : public DeviceFont {
 public:
  RecordingFont(FontRequest request, FontMetrics metrics) : request_(std::move(request)), metrics_(metrics) {}
  const FontMetrics& metrics() const override { return metrics_; }
  std::string family() const override { return request_.face; }
  double size() const override { return request_.size; }
  const FontRequest& request() const { return request_; }

 private:
  FontRequest request_;
  FontMetrics metrics_;
};

// A picture of a given size; the recording device "decodes" bytes that start
// with "IMG <w> <h>", and that is also the picture's "PNG" form.
class RecordingImage : public DeviceImage {
 public:
  RecordingImage(int width, int height) : width_(width), height_(height) {}
  int pixelWidth() const override { return width_; }
  int pixelHeight() const override { return height_; }
  std::vector<std::byte> pngData() const override;

 private:
  int width_;
  int height_;
};

class RecordingDevice : public Device {
 public:
  int bitsPerPixel() const override { return depth; }
  ViewSize screenSize() const override { return screen; }
  unsigned currentModifierFlags() const override { return modifierFlags; }
  std::unique_ptr<DeviceFont> makeFont(const FontRequest& request) override;
  double systemFontSize() const override { return 13; }
  std::unique_ptr<DeviceImage> decodeImage(std::span<const std::byte> bytes) override;
  HostView& desktopView() override { return desktop; }

  int depth = 24;
  ViewSize screen{1440, 900};
  unsigned modifierFlags = 0;
  RecordingMetrics metrics;
  // Families and face names makeFont finds; any other answers null, except
  // to a best match. Empty: every face.
  std::vector<std::string> knownFaces;
  // The requests makeFont was given, in order.
  std::vector<FontRequest> fontRequests;
  RecordingHostView desktop;
};

// Plays its events in order; once they run out, every answer is a release.
class ScriptedDragEvents : public DragEventSource {
 public:
  void add(DragEvent event) { events_.push_back(event); }
  DragEvent nextDragEvent() override;
  std::size_t remaining() const { return events_.size(); }

 private:
  std::deque<DragEvent> events_;
  ViewPoint lastLocation_;
};

}  // namespace platform

/*
 * Stands in for fonts, pictures and drag input with values a test can predict. A picture is a
 * short text holding its size, which pngData writes in the form decodeImage reads.
 */
#include "platform/view/recording/recording_device.h"

#include <algorithm>
#include <cstdio>

namespace platform {

std::unique_ptr<DeviceFont> RecordingDevice::makeFont(const FontRequest& request) {
  // Logged before the check below, so refused requests show up in fontRequests too.
  fontRequests.push_back(request);
  const bool mustBeKnown = request.lookup != FontRequest::Lookup::kBestMatch;
  if (mustBeKnown && !knownFaces.empty() &&
      std::find(knownFaces.begin(), knownFaces.end(), request.face) == knownFaces.end()) {
    return nullptr;
  }
  return std::make_unique<RecordingFont>(request, metrics.font);
}

std::unique_ptr<DeviceImage> RecordingDevice::decodeImage(std::span<const std::byte> bytes) {
  // The copy gives sscanf the terminating zero that a span lacks. Two ten-digit sizes take 25
  // characters, so 32 bytes are enough.
  const std::string text(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 32));
  int width = 0;
  int height = 0;
  if (std::sscanf(text.c_str(), "IMG %d %d", &width, &height) != 2 || width <= 0 || height <= 0) return nullptr;
  if (std::uint64_t(width) * std::uint64_t(height) > maxPicturePixels()) return nullptr;
  return std::make_unique<RecordingImage>(width, height);
}

std::vector<std::byte> RecordingImage::pngData() const {
  const std::string text = "IMG " + std::to_string(width_) + " " + std::to_string(height_);
  const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
  return {bytes, bytes + text.size()};
}

DragEvent ScriptedDragEvents::nextDragEvent() {
  if (events_.empty()) return DragEvent{DragEvent::Kind::kRelease, lastLocation_, 0};
  const DragEvent event = events_.front();
  events_.pop_front();
  // Kept so that the release made up once the queue is empty lands where the last event was.
  lastLocation_ = event.locationInWindow;
  return event;
}

}  // namespace platform

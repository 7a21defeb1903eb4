#include "platform/ui/window.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/system_log.h"
#include "platform/user_defaults.h"

namespace platform::ui {
namespace {

// Sizes past this are no window's: a stored value that large is damage.
constexpr double kLargestExtent = 100000;

std::string formatFrame(const ViewRect& frame) {
  std::string text;
  for (const double value : {frame.x, frame.y, frame.width, frame.height}) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return {};
    if (!text.empty()) text += ' ';
    text.append(buffer, end);
  }
  return text;
}

// "x y width height"; nothing for anything else or a frame no window has.
std::optional<ViewRect> parseFrame(const std::string& text) {
  double values[4];
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (double& value : values) {
    while (at < end && *at == ' ') ++at;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > kLargestExtent) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  const ViewRect frame{values[0], values[1], values[2], values[3]};
  if (frame.width < 1 || frame.height < 1) return std::nullopt;
  return frame;
}

bool intersects(const ViewRect& a, const ViewRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool Window::setFrameAutosaveName(std::string name, UserDefaults& defaults, const std::vector<Screen>& screens) {
  autosaveName_ = std::move(name);
  autosaveDefaults_ = autosaveName_.empty() ? nullptr : &defaults;
  if (autosaveDefaults_ == nullptr) return false;
  const std::optional<ViewRect> stored = parseFrame(defaults.textValue(autosaveName_));
  if (!stored) return false;
  bool onScreen = screens.empty();
  for (const Screen& screen : screens) onScreen = onScreen || intersects(*stored, screen.frame);
  if (!onScreen) return false;
  setFrame(*stored);
  return true;
}

void Window::userChangedFrame() {
  if (autosaveDefaults_ != nullptr) {
    const std::string text = formatFrame(frame());
    if (!text.empty()) {
      autosaveDefaults_->set(autosaveName_, PropertyValue(text));
      try {
        autosaveDefaults_->save();
      } catch (const std::exception& error) {
        // The frame stays in memory; only the next start loses it.
        SystemLog::write(4, "ui", "cannot keep the frame of " + identifier() + ": " + error.what());
      }
    }
  }
  if (onFrameChanged) onFrameChanged();
}

}  // namespace platform::ui

/*
 * Turns a window's frame and states into string properties and back. Frame numbers pass through
 * 32-bit floats both ways, and restoring checks each text before converting it, with the window's
 * current value as the fallback.
 */
#include "frontend/workspace_entry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/ui/window.h"

namespace frontend {
namespace {

std::string NumberText(float value) {
  // The shortest text of a float fits well within 32 characters. to_chars writes no terminator, so
  // the string is built up to the end pointer.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Read back as a float, as written.
std::optional<float> FloatOf(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // An unmoved end pointer means no number was found; text after a number is ignored, so "12px"
  // gives 12. strtof also accepts "inf" and "nan" and turns "1e99" into infinity, which isfinite
  // refuses.
  if (end == text.c_str() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double FrameValue(const WorkspaceProperties& properties, const char* key, double current) {
  const auto found = properties.find(key);
  // The dereference below relies on this check having parsed the same text. That holds for the
  // four frame keys only: another key is answered true unparsed.
  if (found == properties.end() || !IsUsableFrameValue(key, found->second)) return current;
  return *FloatOf(found->second);
}

bool IsYes(const WorkspaceProperties& properties, const char* key) {
  const auto found = properties.find(key);
  return found != properties.end() && found->second == "yes";
}

}  // namespace

void PutWindowState(WorkspaceProperties& properties, const platform::ui::Window* window) {
  const platform::ViewRect frame = window != nullptr ? window->frame() : platform::ViewRect{};
  properties["OriginX"] = NumberText(static_cast<float>(frame.x));
  properties["OriginY"] = NumberText(static_cast<float>(frame.y));
  properties["Width"] = NumberText(static_cast<float>(frame.width));
  properties["Height"] = NumberText(static_cast<float>(frame.height));
  properties["Miniaturized"] = window != nullptr && window->isMiniaturized() ? "yes" : "no";
  properties["Zoomed"] = window != nullptr && window->isZoomed() ? "yes" : "no";
}

bool IsUsableFrameValue(const std::string& key, const std::string& value) {
  const bool size = key == "Width" || key == "Height";
  if (!size && key != "OriginX" && key != "OriginY") return true;
  const std::optional<float> number = FloatOf(value);
  // Origins may be zero or negative, but a "Width" of "0.5" is refused.
  return number && (!size || *number >= 1.0f);
}

void RestoreWindowState(const WorkspaceProperties& properties, platform::ui::Window& window) {
  const platform::ViewRect current = window.frame();
  window.setFrame({FrameValue(properties, "OriginX", current.x), FrameValue(properties, "OriginY", current.y),
                   FrameValue(properties, "Width", current.width), FrameValue(properties, "Height", current.height)});
  if (IsYes(properties, "Miniaturized")) window.setMiniaturized(true);
  if (IsYes(properties, "Zoomed")) window.setZoomed(true);
}

}  // namespace frontend

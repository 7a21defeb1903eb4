#include "frontend/workspace_entry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/ui/window.h"

namespace frontend {
namespace {

std::string NumberText(double value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

double NumberOf(const WorkspaceProperties& properties, const char* key) {
  const auto found = properties.find(key);
  if (found == properties.end()) return 0.0;
  char* end = nullptr;
  const double value = std::strtod(found->second.c_str(), &end);
  return end != found->second.c_str() && std::isfinite(value) ? value : 0.0;
}

bool IsYes(const WorkspaceProperties& properties, const char* key) {
  const auto found = properties.find(key);
  return found != properties.end() && found->second == "yes";
}

}  // namespace

void PutWindowState(WorkspaceProperties& properties, const platform::ui::Window* window) {
  const platform::ViewRect frame = window != nullptr ? window->frame() : platform::ViewRect{};
  properties["OriginX"] = NumberText(frame.x);
  properties["OriginY"] = NumberText(frame.y);
  properties["Width"] = NumberText(frame.width);
  properties["Height"] = NumberText(frame.height);
  properties["Miniaturized"] = window != nullptr && window->isMiniaturized() ? "yes" : "no";
  properties["Zoomed"] = window != nullptr && window->isZoomed() ? "yes" : "no";
}

void RestoreWindowState(const WorkspaceProperties& properties, platform::ui::Window& window) {
  window.setFrame({NumberOf(properties, "OriginX"), NumberOf(properties, "OriginY"), NumberOf(properties, "Width"),
                   NumberOf(properties, "Height")});
  if (IsYes(properties, "Miniaturized")) window.setMiniaturized(true);
  if (IsYes(properties, "Zoomed")) window.setZoomed(true);
}

}  // namespace frontend

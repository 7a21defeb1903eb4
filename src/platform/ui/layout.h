// Windows' contents built in code: a tree of layout items, each with an
// identifier (the controller's outlet name) that becomes the control's
// accessible id, so tests find controls whatever their labels say.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/view/geometry.h"

namespace platform {
class HostView;
}

namespace platform::ui {

enum class CursorShape { kArrow, kPointingHand, kExtraInformation };

struct Layout {
  enum class Kind { kBox, kLabel, kImage, kStatusLine, kEngineView };

  Kind kind = Kind::kBox;
  std::string identifier;
  bool vertical = true;              // boxes
  std::string text;                  // labels and status lines
  std::filesystem::path image;       // images: a PNG file
  ViewSize size;                     // the least size; 0 for the natural one
  bool expands = false;              // takes the space a box has left
  std::vector<Layout> children;      // boxes

  static Layout box(std::string identifier, bool vertical, std::vector<Layout> children);
  static Layout label(std::string identifier, std::string text);
  static Layout imageFile(std::string identifier, std::filesystem::path path);
  static Layout statusLine(std::string identifier);
  // The engine's display window; expands.
  static Layout engineView(std::string identifier, ViewSize size);
};

const char* layoutKindName(Layout::Kind kind);

// A live control of a window, found by identifier.
class Control {
 public:
  virtual ~Control() = default;
  virtual const std::string& identifier() const = 0;
  virtual Layout::Kind kind() const = 0;

  // Labels and status lines; other controls ignore it and answer "".
  virtual void setText(std::string text) = 0;
  virtual std::string text() const = 0;
  virtual void setHidden(bool hidden) = 0;
  virtual bool isHidden() const = 0;

  // The engine view's host view, which the engine draws into and takes events
  // from; null for other controls.
  virtual HostView* hostView() { return nullptr; }
  // The pointer's shape over the control.
  virtual void setCursor(CursorShape shape) = 0;
};

}  // namespace platform::ui

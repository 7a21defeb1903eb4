#include "platform/ui/fake/fake_control.h"

#include "platform/ui/fake/fake_window.h"

namespace platform::ui {

FakeControl::FakeControl(FakeWindow& window, const Layout& layout, std::unique_ptr<HostView> hostView)
    : window_(window),
      identifier_(layout.identifier),
      kind_(layout.kind),
      text_(layout.kind == Layout::Kind::kLabel || layout.kind == Layout::Kind::kStatusLine ? layout.text : ""),
      hostView_(std::move(hostView)) {}

void FakeControl::setText(std::string text) {
  if (kind_ != Layout::Kind::kLabel && kind_ != Layout::Kind::kStatusLine) return;
  text_ = std::move(text);
  window_.record(identifier_ + " text \"" + text_ + "\"");
}

void FakeControl::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  window_.record(identifier_ + (hidden ? " hidden" : " shown"));
}

void FakeControl::setCursor(CursorShape shape) {
  if (cursor_ == shape) return;
  cursor_ = shape;
  window_.record(identifier_ + " cursor " + cursorShapeName(shape));
}

const char* cursorShapeName(CursorShape shape) {
  switch (shape) {
    case CursorShape::kArrow: return "arrow";
    case CursorShape::kPointingHand: return "pointingHand";
    case CursorShape::kExtraInformation: return "extraInformation";
  }
  return "?";
}

}  // namespace platform::ui

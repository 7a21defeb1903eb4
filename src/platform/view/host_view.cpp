#include "platform/view/host_view.h"

namespace platform {

std::uint32_t HostView::setTextAlign(std::uint32_t flags) {
  const std::uint32_t previous = textAlign_;
  textAlign_ = flags;
  lastTextAlign_ = previous;
  return previous;
}

std::uint16_t HostView::setLanguage(std::uint16_t languageId) {
  const std::uint16_t previous = language_;
  language_ = languageId;
  return previous;
}

bool HostView::alignsFromRight() const {
  if ((textAlign_ & 4) != 0) return true;
  return (textAlign_ & 8) != 0 && (textAlign_ & 2) == 0 && (lastTextAlign_ & 4) != 0;
}

std::optional<DeviceColor> HostView::emptyTextFill(const ViewRect& rect) const {
  if (rect.width <= 0 || rect.height <= 0) return std::nullopt;
  return rect.height > 5 ? backgroundColor_ : textColor_;
}

}  // namespace platform

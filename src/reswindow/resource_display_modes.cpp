// The window's display modes, switched with a request for this title.
#include <cstdint>

#include "layout/article/expand_request.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "reswindow/resource_display.h"

// Answers 0 when there is no edit, so a caller can test bits without checking for one first.
std::uint32_t ResourceDisplay::GetDisplayModes() const {
  return edit_ != nullptr ? static_cast<std::uint32_t>(edit_->GetDisplayOptions()) : 0;
}

// Setting and clearing take the same request, which carries this display's title.
void ResourceDisplay::SwitchDisplayMode(std::uint32_t mode, bool on) {
  if (edit_ == nullptr) return;
  const ExpandRequest request{mode, -1, 0, title_};
  if (on) {
    edit_->SetDisplayOption(request);
  } else {
    edit_->ClearDisplayOption(request);
  }
}

// Navigation of the resource window: moves by reference, position, search
// hit and relative step through the display, and the window's history.
// Only what opening a window needs so far: each move goes through the
// display, and the history holds the position the window opened at.
#include <optional>
#include <string>

#include "core/unicode/utf8.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"

namespace reswindow {

namespace {

unicode::ustring Wide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

CKardoResourceDisplay* DisplayOf(const VResourceController& controller) {
  VResourceView* view = controller.textView();
  if (view == nullptr || view->edit() == nullptr) return nullptr;
  return view->kardoResourceDisplay();
}

}  // namespace

std::optional<std::string> VResourceController::getPosition() const {
  CKardoResourceDisplay* display = DisplayOf(*this);
  if (display == nullptr) return std::nullopt;
  const unicode::ustring position = display->GetPosition();
  return UnicodeRangeToUTF8(position.view());
}

void VResourceController::clearHistory() {
  localHistory_.clear();
  historyCurrent_ = 0;
  if (std::optional<std::string> position = getPosition()) localHistory_.push_back(*position);
}

void VResourceController::positionChanged() {}

bool VResourceController::goToReference(const std::string& reference, const std::string& position,
                                        const std::string& navID) {
  CKardoResourceDisplay* display = DisplayOf(*this);
  if (display == nullptr) return false;
  const bool moved = display->GoToReference(Wide(reference), Wide(position), Wide(navID), 0) == 0;
  if (moved) textView()->processPositionChange(false);
  return moved;
}

bool VResourceController::goToPosition(const std::string& position, const std::string& navID) {
  CKardoResourceDisplay* display = DisplayOf(*this);
  if (display == nullptr) return false;
  const bool moved = display->GoToPosition(Wide(position), Wide(navID)) == 0;
  if (moved) textView()->processPositionChange(false);
  return moved;
}

bool VResourceController::goToSearchArticle(const std::string& article, const std::string& hit,
                                            const std::string& navID) {
  CKardoResourceDisplay* display = DisplayOf(*this);
  if (display == nullptr) return false;
  const bool moved = display->GoToSearchArticle(Wide(article), Wide(hit), Wide(navID)) == 0;
  if (moved) textView()->processPositionChange(false);
  return moved;
}

bool VResourceController::goToRelative(int step, const std::string& unit, const std::string& navID) {
  CKardoResourceDisplay* display = DisplayOf(*this);
  if (display == nullptr || step < 1 || step > 4) return false;
  (void)navID;
  const bool moved = display->GoToRelative(static_cast<std::uint32_t>(step), Wide(unit)) == 0;
  if (moved) textView()->processPositionChange(false);
  return moved;
}

bool VResourceController::canGoToPrevious(const std::string& navType) {
  CKardoResourceDisplay* display = DisplayOf(*this);
  return display != nullptr && !display->CannotGoRelative(CKardoResourceDisplay::kPrevious, Wide(navType));
}

bool VResourceController::canGoToNext(const std::string& navType) {
  CKardoResourceDisplay* display = DisplayOf(*this);
  return display != nullptr && !display->CannotGoRelative(CKardoResourceDisplay::kNext, Wide(navType));
}

void VResourceController::goToPrevious(const std::string& navType) {
  goToRelative(static_cast<int>(CKardoResourceDisplay::kPrevious), navType, {});
}

void VResourceController::goToNext(const std::string& navType) {
  goToRelative(static_cast<int>(CKardoResourceDisplay::kNext), navType, {});
}

}  // namespace reswindow

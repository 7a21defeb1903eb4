/*
 * Turns the presses on one control into either an action or a menu. A press on the arrow's band
 * opens the menu at once; elsewhere it starts tracking and, when there is a menu, a hold timer
 * that each drag restarts. Whichever comes first decides: release ends tracking and may send the
 * action, while the timer ends tracking and opens the menu.
 */
#include "shell/controls/popup_button.h"

#include <cmath>

namespace shell {

namespace ui = platform::ui;
using platform::ViewPoint;
using platform::ViewSize;

double SystemFontSizeForControlSize(ControlSize size) {
  switch (size) {
    case ControlSize::kRegular: return 13;
    case ControlSize::kSmall: return 11;
    case ControlSize::kMini: return 9;
  }
  return 13;
}

// At the regular size the step is 0.4 * 13 = 5.2, so a width of 100 becomes 105.2 with a menu and
// 94.8 without.
double VPopUpButtonCell::widthForFrame(ViewSize frame) const {
  return frame.width + (hasMenu() ? 0.4 : -0.4) * fontSize();
}

// For a 100 by 24 frame at the regular size, x runs from 93.8 to 99. Flipped, the base lies at y
// 20 and the apex at 23.9; unflipped, the two values swap.
VPopUpButtonCell::Triangle VPopUpButtonCell::triangleForFrame(ViewSize frame, bool flipped) const {
  const double a = 0.4 * fontSize();
  const double h = 0.3 * fontSize();
  const double x = 0.99 * frame.width - a;
  const double yOff = frame.height / 1.2;
  // Pointing down on screen either way.
  const double base = flipped ? yOff : yOff + h;
  const double apex = flipped ? yOff + h : yOff;
  return {{x, base}, {x + a, base}, {x + a / 2, apex}};
}

// Only x is tested, so the band covers the full height and runs on to the right edge.
bool VPopUpButtonCell::isOnTriangle(ViewPoint point, ViewSize frame) const {
  return point.x >= 0.99 * frame.width - 0.4 * fontSize();
}

VPopUpButton::VPopUpButton(ui::Control& control, platform::EventLoop& loop) : control_(control), loop_(loop) {
  control_.onMouse = [this](const ui::ControlMouse& event) { mouse(event); };
  // Activation without a pointer (keyboard, screen reader) is a click.
  control_.onClick = [this] {
    if (action_) action_();
  };
  control_.setShowsMenuArrow(false);
}

VPopUpButton::~VPopUpButton() {
  endTracking();
  control_.onMouse = nullptr;
  control_.onClick = nullptr;
}

void VPopUpButton::setMenu(std::vector<ui::MenuItem> menu) {
  cell_.setMenu(std::move(menu));
  control_.setShowsMenuArrow(cell_.hasMenu());
}

void VPopUpButton::sizeToFit() {
  const ViewSize size = control_.size();
  control_.setSize({cell_.widthForFrame(size), size.height});
}

bool VPopUpButton::inside(ViewPoint point) const {
  const ViewSize size = control_.size();
  return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

void VPopUpButton::mouse(const ui::ControlMouse& event) {
  switch (event.type) {
    case ui::ControlMouse::Type::kDown:
      // Drops a hold still pending from an earlier press, so it cannot open the menu during this
      // one.
      endTracking();
      if (cell_.hasMenu() && cell_.isOnTriangle(event.point, control_.size())) {
        showMenu();
        return;
      }
      tracking_ = true;
      if (continuous_ && action_) action_();
      restartHold();
      return;
    case ui::ControlMouse::Type::kDragged:
      if (!tracking_) return;
      // Movement starts the wait for a hold again; the tracking follows the
      // press until its release, wherever the pointer goes.
      if (continuous_ && action_) action_();
      restartHold();
      return;
    case ui::ControlMouse::Type::kUp: {
      if (!tracking_) return;
      endTracking();
      if (!action_) return;
      // A plain button sends nothing when released outside its bounds; a continuous one sends its
      // last action wherever the pointer is.
      if (continuous_ || inside(event.point)) action_();
      return;
    }
  }
}

// At most one timer is pending: the old one is cancelled first. The delay is rounded to whole
// milliseconds, 0.6 s to 600.
void VPopUpButton::restartHold() {
  if (hold_ != 0) loop_.cancel(hold_);
  hold_ = 0;
  if (!cell_.hasMenu()) return;
  const auto delay = std::chrono::milliseconds(std::lround(cell_.popUpMenuDelay() * 1000));
  hold_ = loop_.after(delay, [this] {
    // This timer has fired, so its id is cleared before endTracking, which would otherwise cancel
    // it. With tracking over, the release that follows sends no action.
    hold_ = 0;
    endTracking();
    showMenu();
  });
}

void VPopUpButton::endTracking() {
  if (hold_ != 0) loop_.cancel(hold_);
  hold_ = 0;
  tracking_ = false;
}

void VPopUpButton::showMenu() {
  control_.popUpMenu(cell_.menu(), cell_.menuPositionForFrame(control_.size()));
}

}  // namespace shell

// A borderless button that opens its menu after a press held still for a
// delay (0.6 s) or at once on its arrow (`VPopUpButton`, with the geometry of
// `VPopUpButtonCell`). Toolbar buttons with a menu of choices use it: a click
// sends the action, a hold or a press on the triangle opens the menu.
//
//   VPopUpButton back(*window->control("backButton"), toolkit.loop());
//   back.setMenu(historyItems);
//   back.setAction([&] { goBack(); });
//
// The control's presses come through its onMouse; the hold timer runs on the
// event loop. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/event_loop.h"
#include "platform/ui/layout.h"

namespace shell {

enum class ControlSize { kRegular, kSmall, kMini };

// The system font size of a control size: 13, 11 and 9 points.
double SystemFontSizeForControlSize(ControlSize size);

class VPopUpButtonCell {
 public:
  struct Triangle {
    platform::ViewPoint left, right, apex;
  };

  double popUpMenuDelay() const { return popUpMenuDelay_; }
  void setPopUpMenuDelay(double seconds) { popUpMenuDelay_ = seconds; }
  bool hasMenu() const { return !menu_.empty(); }
  const std::vector<platform::ui::MenuItem>& menu() const { return menu_; }
  void setMenu(std::vector<platform::ui::MenuItem> menu) { menu_ = std::move(menu); }
  ControlSize controlSize() const { return controlSize_; }
  void setControlSize(ControlSize size) { controlSize_ = size; }

  // The frame's width plus 0.4 font sizes with a menu, minus without.
  double widthForFrame(platform::ViewSize frame) const;
  // The small triangle pointing down at the right end; in a view with y
  // downwards (`flipped`) or upwards.
  Triangle triangleForFrame(platform::ViewSize frame, bool flipped) const;
  // True for a point (y downwards) on the triangle's band: at or right of
  // 0.99 of the width less 0.4 font sizes.
  bool isOnTriangle(platform::ViewPoint point, platform::ViewSize frame) const;
  // Where the menu opens: the frame's bottom left (y downwards).
  platform::ViewPoint menuPositionForFrame(platform::ViewSize frame) const { return {0, frame.height}; }

 private:
  double fontSize() const { return SystemFontSizeForControlSize(controlSize_); }

  double popUpMenuDelay_ = 0.6;
  ControlSize controlSize_ = ControlSize::kRegular;
  std::vector<platform::ui::MenuItem> menu_;
};

class VPopUpButton {
 public:
  // Takes over the button control's presses (its onMouse).
  VPopUpButton(platform::ui::Control& control, platform::EventLoop& loop);
  ~VPopUpButton();
  VPopUpButton(const VPopUpButton&) = delete;
  VPopUpButton& operator=(const VPopUpButton&) = delete;

  VPopUpButtonCell& cell() { return cell_; }
  double popUpMenuDelay() const { return cell_.popUpMenuDelay(); }
  void setPopUpMenuDelay(double seconds) { cell_.setPopUpMenuDelay(seconds); }
  // The menu; an empty one takes the triangle away.
  void setMenu(std::vector<platform::ui::MenuItem> menu);
  void setAction(std::function<void()> action) { action_ = std::move(action); }
  // A continuous button sends its action on every event of a press.
  void setContinuous(bool continuous) { continuous_ = continuous; }
  // Keeps the height; the width from the cell.
  void sizeToFit();

  bool isTracking() const { return tracking_; }

 private:
  void mouse(const platform::ui::ControlMouse& event);
  void showMenu();
  void restartHold();
  void endTracking();
  bool inside(platform::ViewPoint point) const;

  platform::ui::Control& control_;
  platform::EventLoop& loop_;
  VPopUpButtonCell cell_;
  std::function<void()> action_;
  bool continuous_ = false;
  bool tracking_ = false;
  platform::TimerId hold_ = 0;
};

}  // namespace shell

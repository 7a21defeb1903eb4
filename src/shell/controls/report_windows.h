// Two window kinds of the report windows and their tips.
//
// `VReportWindow` announces each left-button press before the window handles
// it: "VReportWindowGotAMouseDown" with the window's identifier as object and
// "eventLocation" the press point in window coordinates, as the text "{x, y}".
// Tip and pop-up panels close on it.
//
// `VPopUpWindow` is a pop-up that never takes the keyboard yet reports itself
// key while it has a parent window, so its controls draw as active.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/window.h"

namespace platform::ui {
class Toolkit;
}

namespace shell {

inline constexpr const char* kReportWindowGotAMouseDown = "VReportWindowGotAMouseDown";
inline constexpr const char* kEventLocationKey = "eventLocation";

class VReportWindow final : public ReportWindowFrame {
 public:
  VReportWindow(platform::ui::Toolkit& toolkit, platform::ui::WindowOptions options,
                platform::NotificationCenter& notifications);
  ~VReportWindow() override;
  VReportWindow(const VReportWindow&) = delete;
  VReportWindow& operator=(const VReportWindow&) = delete;

  platform::ui::Window& window() override { return *window_; }
  // What the window does with a press; the announcement has gone out first.
  void sendMouseDown(platform::ViewPoint location);

 private:
  std::unique_ptr<platform::ui::Window> window_;
  platform::NotificationCenter& notifications_;
};

class VPopUpWindow {
 public:
  // The window is made a pop-up whatever style the options ask for.
  VPopUpWindow(platform::ui::Toolkit& toolkit, platform::ui::WindowOptions options);

  platform::ui::Window& window() { return *window_; }
  bool canBecomeKeyWindow() const { return false; }
  bool isKeyWindow() const { return parentWindow_ != nullptr; }
  VReportWindow* parentWindow() const { return parentWindow_; }
  void setParentWindow(VReportWindow* parent) { parentWindow_ = parent; }

 private:
  std::unique_ptr<platform::ui::Window> window_;
  VReportWindow* parentWindow_ = nullptr;  // not owned
};

// "{x, y}" with the shortest forms of the numbers: "{12.5, 40}".
std::string StringFromPoint(platform::ViewPoint point);

}  // namespace shell

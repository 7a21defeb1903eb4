/*
 * Wraps toolkit windows for reports and their pop-ups. A press reaches sendMouseDown through the
 * window's callback and is posted as a notification, with its point turned into text by
 * StringFromPoint.
 */
#include "shell/controls/report_windows.h"

#include <cstdio>

#include "platform/ui/toolkit.h"

namespace shell {

namespace ui = platform::ui;

// %g keeps six significant digits and drops trailing zeros, so 40.0 prints as 40 and 1234567 as
// 1.23457e+06.
std::string StringFromPoint(platform::ViewPoint point) {
  char text[80];
  std::snprintf(text, sizeof text, "{%g, %g}", point.x, point.y);
  return text;
}

VReportWindow::VReportWindow(ui::Toolkit& toolkit, ui::WindowOptions options,
                             platform::NotificationCenter& notifications)
    : window_(toolkit.makeWindow(options)), notifications_(notifications) {
  window_->onMouseDown = [this](platform::ViewPoint location) { sendMouseDown(location); };
}

VReportWindow::~VReportWindow() { window_->onMouseDown = nullptr; }

void VReportWindow::sendMouseDown(platform::ViewPoint location) {
  notifications_.post({.name = kReportWindowGotAMouseDown,
                       .object = window_->identifier(),
                       .userInfo = {{kEventLocationKey, StringFromPoint(location)}}});
}

VPopUpWindow::VPopUpWindow(ui::Toolkit& toolkit, ui::WindowOptions options) {
  options.style = ui::WindowStyle::kPopUp;
  window_ = toolkit.makeWindow(options);
}

}  // namespace shell

// Follows the window manager's work area: the root window's _NET_WORKAREA,
// which changes when a panel appears, hides or moves, while the monitors
// stay as they were. Xlib's headers stay inside the .cpp file (their macros
// clash with our names).
#pragma once

#include <functional>

namespace platform::ui {

class GtkWorkAreaWatch {
 public:
  // `changed` runs on the main loop after each change; nothing happens on a
  // display that is not X11.
  explicit GtkWorkAreaWatch(std::function<void()> changed);
  ~GtkWorkAreaWatch();
  GtkWorkAreaWatch(const GtkWorkAreaWatch&) = delete;
  GtkWorkAreaWatch& operator=(const GtkWorkAreaWatch&) = delete;

 private:
  std::function<void()> changed_;
  bool watching_ = false;
};

}  // namespace platform::ui

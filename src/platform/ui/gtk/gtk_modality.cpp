// The modality filter: one GDK event handler in front of GTK's that drops
// the user's input to blocked top-level windows (a sheet is over them).
#include <gtk/gtk.h>

#include <set>

#include "platform/ui/gtk/gtk_widgets.h"

namespace platform::ui {

namespace {

std::set<GtkWidget*>& Blocked() {
  static std::set<GtkWidget*> blocked;
  return blocked;
}

bool IsUserInput(GdkEventType type) {
  switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
      return true;
    default:
      return false;
  }
}

void FilterEvent(GdkEvent* event, gpointer) {
  if (IsUserInput(event->type) && event->any.window != nullptr && !Blocked().empty()) {
    GdkWindow* top = gdk_window_get_toplevel(event->any.window);
    gpointer owner = nullptr;
    if (top != nullptr) gdk_window_get_user_data(top, &owner);
    if (owner != nullptr && Blocked().contains(static_cast<GtkWidget*>(owner))) {
      if (event->type == GDK_BUTTON_PRESS) gdk_display_beep(gdk_window_get_display(top));
      return;
    }
  }
  gtk_main_do_event(event);
}

}  // namespace

void setGtkWindowBlocked(GtkWidget* window, bool blocked) {
  static const bool installed = [] {
    gdk_event_handler_set(FilterEvent, nullptr, nullptr);
    return true;
  }();
  (void)installed;
  if (blocked) {
    Blocked().insert(window);
  } else {
    Blocked().erase(window);
  }
}

}  // namespace platform::ui

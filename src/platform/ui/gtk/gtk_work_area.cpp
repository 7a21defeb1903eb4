#include "platform/ui/gtk/gtk_work_area.h"

#include <gdk/gdkx.h>

#include <utility>

#include "platform/ui/callback_guard.h"

namespace platform::ui {
namespace {

GdkFilterReturn onRootEvent(GdkXEvent* native, GdkEvent*, gpointer data) {
  const auto* event = static_cast<const XEvent*>(native);
  if (event->type != PropertyNotify) return GDK_FILTER_CONTINUE;
  static const Atom workArea = gdk_x11_get_xatom_by_name("_NET_WORKAREA");
  if (event->xproperty.atom != workArea) return GDK_FILTER_CONTINUE;
  const auto& changed = *static_cast<const std::function<void()>*>(data);
  CallbackGuard::invoke([&] {
    if (changed) changed();
  });
  return GDK_FILTER_CONTINUE;
}

}  // namespace

GtkWorkAreaWatch::GtkWorkAreaWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr || !GDK_IS_X11_WINDOW(root)) return;
  // Added to what the root window's events are selected for already: GDK's
  // own set_events would replace the mask GDK selected there.
  Display* display = GDK_WINDOW_XDISPLAY(root);
  const ::Window xroot = GDK_WINDOW_XID(root);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xroot, &attributes) == 0) return;
  XSelectInput(display, xroot, attributes.your_event_mask | PropertyChangeMask);
  gdk_window_add_filter(root, onRootEvent, &changed_);
  watching_ = true;
}

GtkWorkAreaWatch::~GtkWorkAreaWatch() {
  if (!watching_) return;
  if (GdkWindow* root = gdk_get_default_root_window()) gdk_window_remove_filter(root, onRootEvent, &changed_);
}

}  // namespace platform::ui

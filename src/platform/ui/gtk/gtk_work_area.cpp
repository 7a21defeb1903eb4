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
  gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, onRootEvent, &changed_);
  watching_ = true;
}

GtkWorkAreaWatch::~GtkWorkAreaWatch() {
  if (!watching_) return;
  if (GdkWindow* root = gdk_get_default_root_window()) gdk_window_remove_filter(root, onRootEvent, &changed_);
}

}  // namespace platform::ui

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/callback_guard.h"
#include "platform/ui/context_menu.h"
#include "platform/ui/gtk/gtk_widgets.h"

namespace platform::ui {
namespace {

// What an item acts on: the context menu stays alive as long as any item
// or a pending action holds it.
struct ItemTarget {
  std::shared_ptr<ContextMenu> owner;
  std::shared_ptr<Menu> menu;
  std::size_t index = 0;
};

// Runs after GTK has finished with the menu: the action may close the
// window the menu was shown over.
gboolean performLater(gpointer data) {
  std::unique_ptr<ItemTarget> target(static_cast<ItemTarget*>(data));
  CallbackGuard::invoke([&] {
    if (target->index < target->menu->entries.size()) target->owner->perform(target->menu->entries[target->index]);
  });
  return G_SOURCE_REMOVE;
}

void onActivate(GtkMenuItem* item, gpointer) {
  const auto* target = static_cast<const ItemTarget*>(g_object_get_data(G_OBJECT(item), "vestamar-target"));
  if (target == nullptr) return;
  g_idle_add_full(G_PRIORITY_DEFAULT, performLater, new ItemTarget(*target), nullptr);
}

GtkWidget* build(const std::shared_ptr<ContextMenu>& owner, const std::shared_ptr<Menu>& menu) {
  GtkWidget* widget = gtk_menu_new();
  setGtkAccessibleId(widget, menu->identifier);
  for (std::size_t i = 0; i < menu->entries.size(); ++i) {
    const MenuEntry& entry = menu->entries[i];
    GtkWidget* item =
        entry.separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(entry.title.c_str());
    setGtkAccessibleId(item, entry.identifier);
    if (!entry.separator) {
      if (!entry.key.empty()) {
        if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(item)); GTK_IS_ACCEL_LABEL(label)) {
          gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), gtkKeyvalOf(entry.key), GDK_CONTROL_MASK);
        }
      }
      gtk_widget_set_sensitive(item, entry.enabled);
      if (entry.submenu) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build(owner, entry.submenu));
      } else {
        g_object_set_data_full(G_OBJECT(item), "vestamar-target", new ItemTarget{owner, menu, i},
                               [](gpointer data) { delete static_cast<ItemTarget*>(data); });
        g_signal_connect(item, "activate", G_CALLBACK(onActivate), nullptr);
      }
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(widget), item);
  }
  return widget;
}

// The closed menu goes once its activation is done.
gboolean destroyLater(gpointer data) {
  auto* menu = static_cast<GtkWidget*>(data);
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  return G_SOURCE_REMOVE;
}

void onDeactivate(GtkMenuShell* shell, gpointer) {
  g_signal_handlers_disconnect_by_func(shell, reinterpret_cast<gpointer>(onDeactivate), nullptr);
  g_idle_add_full(G_PRIORITY_LOW, destroyLater, shell, nullptr);
}

}  // namespace

void popUpGtkContextMenu(std::shared_ptr<ContextMenu> menu, GtkWidget* anchor, ViewPoint at) {
  if (!menu || anchor == nullptr) return;
  menu->validate();
  GtkWidget* widget = build(menu, menu->sharedMenu());
  g_object_ref_sink(widget);
  gtk_widget_show_all(widget);
  g_signal_connect(widget, "deactivate", G_CALLBACK(onDeactivate), nullptr);
  // Not attached to the view: a screen reader lists an attached menu's
  // window nowhere, so it could not find the menu open.
  GdkEvent* current = gtk_get_current_event();
  if (current != nullptr && (current->type == GDK_BUTTON_PRESS || current->type == GDK_BUTTON_RELEASE)) {
    gtk_menu_popup_at_pointer(GTK_MENU(widget), current);
  } else {
    // A widget without a window of its own draws in its parent's.
    GtkAllocation allocation{};
    if (!gtk_widget_get_has_window(anchor)) gtk_widget_get_allocation(anchor, &allocation);
    const GdkRectangle rect{allocation.x + static_cast<int>(at.x), allocation.y + static_cast<int>(at.y), 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(widget), gtk_widget_get_window(anchor), &rect, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, current);
  }
  if (current != nullptr) gdk_event_free(current);
}

}  // namespace platform::ui

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_widgets.h"

namespace platform::ui {

namespace {

// The items stay with the menu: an action may pop up the next menu, which
// replaces them while the action runs, so the action is copied first.
void onItem(GtkMenuItem* item, gpointer data) {
  const auto& items = *static_cast<const std::vector<MenuItem>*>(data);
  const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(item), "vestamar-index"));
  if (index >= items.size()) return;
  const std::function<void()> action = items[index].action;
  CallbackGuard::invoke([&] {
    if (action) action();
  });
}

}  // namespace

GtkWidget* GtkPopUpMenu::build(std::vector<MenuItem> items, const std::string& accessibleId) {
  drop();
  items_ = std::move(items);
  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  setGtkAccessibleId(menu_, accessibleId);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    GtkWidget* widget =
        item.separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label(item.title.c_str());
    setGtkAccessibleId(widget, item.identifier);
    gtk_widget_set_sensitive(widget, item.enabled);
    g_object_set_data(G_OBJECT(widget), "vestamar-index", GSIZE_TO_POINTER(i));
    if (!item.separator) g_signal_connect(widget, "activate", G_CALLBACK(onItem), &items_);
    gtk_widget_show(widget);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
  }
  return menu_;
}

void GtkPopUpMenu::drop() {
  if (menu_ == nullptr) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu_));
  for (GList* at = children; at != nullptr; at = at->next) g_signal_handlers_disconnect_by_data(at->data, &items_);
  g_list_free(children);
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
  menu_ = nullptr;
}

}  // namespace platform::ui

#include "platform/ui/gtk/gtk_widgets.h"

#include <gtk/gtk.h>

namespace platform::ui {

void setGtkAccessibleId(GtkWidget* widget, const std::string& identifier) {
  if (identifier.empty()) return;
  if (AtkObject* accessible = gtk_widget_get_accessible(widget))
    atk_object_set_accessible_id(accessible, identifier.c_str());
}

unsigned gtkKeyvalOf(const std::string& key) {
  if (key.size() == 1) return gdk_unicode_to_keyval(static_cast<unsigned char>(key[0]));
  return gdk_keyval_from_name(key.c_str());
}

}  // namespace platform::ui

// The GTK backend's editable combo box: a GtkComboBoxText with an entry.
// Typing reports onTextChanged, Return and Escape in the entry reach
// onCommand ("insertNewline", "cancelOperation"), and picking an item from
// the list shows it in the entry and runs onAction. A pop-up button is the
// same widget without the entry: it shows the chosen item, and the user's
// choice runs onAction.
#pragma once

#include <memory>

#include "platform/ui/layout.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {

// A new combo box widget for the layout item and its control; the control
// does not own the widget (its container does).
std::unique_ptr<Control> makeGtkComboBox(const Layout& layout, GtkWidget** widget);
std::unique_ptr<Control> makeGtkPopUpButton(const Layout& layout, GtkWidget** widget);

}  // namespace platform::ui

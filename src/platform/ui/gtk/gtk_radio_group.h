// The GTK backend's radio group: a column of GtkRadioButtons of one group,
// each named "<group>.<row>" for assistive technologies. The user's choice
// runs onAction; the program's does not.
#pragma once

#include <memory>

#include "platform/ui/layout.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {

// A new radio group widget for the layout item and its control; the control
// does not own the widget (its container does).
std::unique_ptr<Control> makeGtkRadioGroup(const Layout& layout, GtkWidget** widget);

}  // namespace platform::ui

// The print operation of an engine view: what the view shows, on one page,
// scaled to the page's width (never enlarged), after the print dialog.
#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::ui {

// False when the user cancelled or printing failed (logged).
bool printViewSurface(cairo_surface_t* surface, GtkWidget* widget, const std::string& jobName);

}  // namespace platform::ui

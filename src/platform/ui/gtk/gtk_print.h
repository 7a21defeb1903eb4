// The print operation of an engine view: what the view shows, on one page,
// drawn again onto the page's Cairo context (text stays text, at the
// printer's resolution), scaled to the page's printable area and never
// enlarged.
#pragma once

#include <filesystem>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform {
class CairoHostView;
}

namespace platform::ui {

// After the print dialog; with `exportTo` the page goes into that PDF file
// instead, without a dialog. False when the user cancelled, the view has
// nobody to paint it, or printing failed (logged).
bool printView(CairoHostView& view, GtkWidget* widget, const std::string& jobName,
               const std::filesystem::path& exportTo = {});

}  // namespace platform::ui

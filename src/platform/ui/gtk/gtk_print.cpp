#include "platform/ui/gtk/gtk_print.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/system_log.h"
#include "platform/ui/callback_guard.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "platform/view/view_event.h"

namespace platform::ui {
namespace {

void drawPage(GtkPrintOperation*, GtkPrintContext* context, gint, gpointer data) {
  CallbackGuard::invoke([&] {
    auto& view = *static_cast<CairoHostView*>(data);
    ViewEventSink* sink = view.eventSink();
    const double width = view.frame().width;
    const double height = view.frame().height;
    if (sink == nullptr || !(width > 0) || !(height > 0)) return;
    cairo_t* cr = gtk_print_context_get_cairo_context(context);
    const double scale =
        std::min({1.0, gtk_print_context_get_width(context) / width, gtk_print_context_get_height(context) / height});
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    view.drawOnto(cr, [&] { sink->draw(ViewRect{0, 0, width, height}); });
    cairo_restore(cr);
  });
}

}  // namespace

bool printView(CairoHostView& view, GtkWidget* widget, const std::string& jobName,
               const std::filesystem::path& exportTo) {
  if (view.eventSink() == nullptr) return false;
  GtkPrintOperation* operation = gtk_print_operation_new();
  gtk_print_operation_set_n_pages(operation, 1);
  gtk_print_operation_set_job_name(operation, jobName.c_str());
  g_signal_connect(operation, "draw-page", G_CALLBACK(drawPage), &view);
  GtkWidget* top = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
  GtkWindow* parent = top != nullptr && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
  if (!exportTo.empty()) {
    gtk_print_operation_set_export_filename(operation, exportTo.c_str());
    action = GTK_PRINT_OPERATION_ACTION_EXPORT;
  }
  GError* error = nullptr;
  const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, parent, &error);
  if (error != nullptr) {
    SystemLog::write(3, "ui", std::string("printing failed: ") + error->message);
    g_error_free(error);
  }
  g_object_unref(operation);
  return result == GTK_PRINT_OPERATION_RESULT_APPLY;
}

}  // namespace platform::ui

#include "platform/ui/gtk/gtk_print.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/system_log.h"

namespace platform::ui {
namespace {

void drawPage(GtkPrintOperation*, GtkPrintContext* context, gint, gpointer data) {
  auto* surface = static_cast<cairo_surface_t*>(data);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return;
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  const double scale = std::min({1.0, gtk_print_context_get_width(context) / width,
                                 gtk_print_context_get_height(context) / height});
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

bool printViewSurface(cairo_surface_t* surface, GtkWidget* widget, const std::string& jobName) {
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_surface_flush(surface);
  GtkPrintOperation* operation = gtk_print_operation_new();
  gtk_print_operation_set_n_pages(operation, 1);
  gtk_print_operation_set_job_name(operation, jobName.c_str());
  g_signal_connect(operation, "draw-page", G_CALLBACK(drawPage), surface);
  GtkWidget* top = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
  GtkWindow* parent = top != nullptr && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  GError* error = nullptr;
  const GtkPrintOperationResult result =
      gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, parent, &error);
  if (error != nullptr) {
    SystemLog::write(3, "ui", std::string("printing failed: ") + error->message);
    g_error_free(error);
  }
  g_object_unref(operation);
  return result == GTK_PRINT_OPERATION_RESULT_APPLY;
}

}  // namespace platform::ui

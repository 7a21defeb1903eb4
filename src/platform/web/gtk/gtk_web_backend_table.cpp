// The entry point of libvestamar_web_gtk.so (see gtk_web_backend.h).
#include "platform/web/gtk/gtk_page_host.h"
#include "platform/web/gtk/gtk_web_backend.h"
#include "platform/web/gtk/web_context.h"

extern "C" __attribute__((visibility("default"))) const web::GtkWebBackend* vestamar_web_gtk() {
  static const web::GtkWebBackend table{
      [](std::function<void(std::string_view)> openAddress) {
        auto host = std::make_unique<web::GtkPageHost>(std::move(openAddress));
        GtkWidget* widget = host->widget();
        return web::MadePage{std::move(host), widget};
      },
      &web::setSchemeHandler,
      &web::setPrintBackgrounds,
      &web::setUpBeforeScripts,
  };
  return &table;
}

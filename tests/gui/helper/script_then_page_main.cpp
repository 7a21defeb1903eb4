// A fresh process that may run an in-process script and then shows a page
// ("script_then_page [set-up] [toolkit] [script]": WebKit set up by hand,
// the toolkit started before the script, as the program starts it): what ran
// first in the process decides whether a page ever loads, so the web views'
// test starts this one anew for each case. Prints "loaded" and exits 0 when the page's load
// finished within 20 s; "not loaded" and 1 otherwise; 2 without a display.
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/script_context.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/web/gtk/gtk_page_host.h"
#include "platform/web/gtk/web_context.h"

int main(int argc, char** argv) {
  bool setUp = false;
  bool toolkit = false;
  bool script = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    setUp = setUp || argument == "set-up";
    toolkit = toolkit || argument == "toolkit";
    script = script || argument == "script";
  }
  if (setUp) web::setUpBeforeScripts();
  if (toolkit && !platform::ui::initializeGtk()) return 2;
  if (script) {
    platform::ScriptContext context;
    if (context.evaluate("6 * 7", "probe.js").failed()) return 3;
  }
  if (!platform::ui::initializeGtk()) return 2;
  web::setSchemeHandler([](std::string_view) {
    const std::string page = "<html><head><title>probe</title></head><body><p>A page.</p></body></html>";
    return web::Response::content({page.begin(), page.end()}, "text/html");
  });
  auto host = std::make_unique<web::GtkPageHost>([](std::string_view) {});
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), host->widget());
  gtk_widget_show_all(window);
  bool finished = false;
  host->onLoadFinished = [&] { finished = true; };
  host->load("Probe.html");
  const gint64 deadline = g_get_monotonic_time() + 20 * G_TIME_SPAN_SECOND;
  while (!finished && g_get_monotonic_time() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  host->onLoadFinished = nullptr;
  host.reset();
  gtk_widget_destroy(window);
  std::puts(finished ? "loaded" : "not loaded");
  return finished ? 0 : 1;
}

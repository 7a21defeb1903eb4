// A real web view for the benchmarks: a page host in a window of its own,
// and the time a page takes to load. Needs a display.
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/web/gtk/gtk_page_host.h"
#include "platform/web/url_request.h"
#include "support/files.h"

namespace vestamar::bench {

// Turns the GLib main loop until `done` answers true or `limit` has passed;
// answers `done`.
template <class Done>
bool RunMainLoopUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
  return done();
}

// A view in a window of its own.
struct ShownPage {
  std::unique_ptr<web::GtkPageHost> host = std::make_unique<web::GtkPageHost>([](std::string_view) {});
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);

  ShownPage() {
    gtk_container_add(GTK_CONTAINER(window), host->widget());
    gtk_widget_show_all(window);
  }
  ~ShownPage() {
    host.reset();
    gtk_widget_destroy(window);
  }
  // The seconds from load to the load event; -1 after 10 s without it.
  double timeLoad(const std::string& page) {
    bool finished = false;
    host->onLoadFinished = [&] { finished = true; };
    const auto start = std::chrono::steady_clock::now();
    host->load(page);
    const auto limit = start + std::chrono::seconds(10);
    while (!finished && std::chrono::steady_clock::now() < limit) g_main_context_iteration(nullptr, TRUE);
    host->onLoadFinished = nullptr;
    return finished ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() : -1;
  }
};

// The scheme handler is the process's: a page kept by another benchmark may
// still ask it for `file` after the benchmark that wrote the file removed
// it. It answers "not found" then instead of throwing on the web worker.
inline web::Response ServeFile(const std::filesystem::path& file, const char* mimeType) {
  try {
    return web::Response::content(vestamar::test::readFileBytes(file), mimeType);
  } catch (const std::exception&) {
    return web::Response::error(404);
  }
}

}  // namespace vestamar::bench

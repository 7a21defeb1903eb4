// From load to "load finished" of a small vshell: page in a first and in a
// second web view (the second shares the first's web process). Goal: the
// second under 100 ms, so that tips and reports appear at once. Needs a
// display; skipped without one.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/web/gtk/gtk_page_host.h"
#include "platform/web/gtk/web_context.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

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

void BM_PageLoadSecondView(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  vestamar::test::TempHome home;
  const auto page = home.root() / "Shell" / "Bench.html";
  vestamar::test::writeFile(page, "<html><head><title>bench</title></head><body><p>A small page.</p></body></html>");
  web::setSchemeHandler([file = page](std::string_view) {
    return web::Response::content(vestamar::test::readFileBytes(file), "text/html");
  });
  // The first view starts the web process: timed once, apart.
  ShownPage first;
  state.counters["first_view_ms"] = first.timeLoad("Bench.html") * 1000;
  for (auto _ : state) {
    const double seconds = ShownPage().timeLoad("Bench.html");
    if (seconds < 0) {
      state.SkipWithError("the page did not load");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_PageLoadSecondView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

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
#include "platform/web/gtk/web_context.h"
#include "shown_page.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

using vestamar::bench::ShownPage;

void BM_PageLoadSecondView(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  vestamar::test::TempHome home;
  const auto page = home.root() / "Shell" / "Bench.html";
  vestamar::test::writeFile(page, "<html><head><title>bench</title></head><body><p>A small page.</p></body></html>");
  web::setSchemeHandler([file = page](std::string_view) { return vestamar::bench::ServeFile(file, "text/html"); });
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

// The bibliography window in a real web view (skipped without a display)
// over 2,000 fixture resources, each with a title, two authors and Dublin
// Core metadata, in the shipped "Standard" citation style: from the user's
// choice of a collection of 200 or all 2,000 to "2000 Resources" in the
// status line, the page having read, sorted and cited every resource.
// Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bridge/application.h"
#include "bridge/librarian_objects.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/web/page_script_context.h"
#include "report_page_services.h"
#include "reports/bibliography_fixture.h"
#include "shell/urls/url_handlers.h"
#include "support/fake_file_manager.h"
#include "support/files.h"

namespace {
namespace bibliography_page_bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Window = reports::VBibliographyReportController;

constexpr int kResources = 2000;

// The page's application: the catalogue's librarian, and the shipped
// "Standard" style read through a file manager of the benchmark's own. The
// engine's shared file manager keeps the data root of the first benchmark
// of the process that used it, which need not hold the style.
class BenchNeighbours final : public bridge::ApplicationNeighbours {
 public:
  explicit BenchNeighbours(vestamar::test::BibliographyCatalogue& catalogue) : catalogue(catalogue) {
    files.addFile(u"CitationFormats", u"Standard",
                  (fs::path(VESTAMAR_BENCH_LIBRARY_DATA) / "CitationFormats" / "Standard.qelcit").string());
    files.setStamp(u"CitationFormats", 1);
  }
  ScriptObject librarian() override { return catalogue.librarian(); }
  IQelFileManager* citationFileManager() override { return &files; }

  vestamar::test::BibliographyCatalogue& catalogue;
  vestamar::test::FakeFileManager files;
};

// The resources, the shipped pages and the "Standard" style.
struct Bench {
  Bench() {
    for (int i = 0; i < kResources; ++i) {
      const std::string n = std::to_string(i);
      catalogue.add("BENCH:" + n, "Commentary on Book " + n,
                    {"Author" + std::to_string(i % 97) + ", Given", "Editor" + std::to_string(i % 13) + ", Other"});
    }
    toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.BibliographyBench");
    sources = bench_support::ServeSystemData(*toolkit, bench_support::ShippedSystemData());
    application = bridge::VApplication::create(toolkit->loop(), *defaults, neighbours);
    reports::ReportServices services =
        bench_support::ReportPageServices(*toolkit, *defaults, notifications, [this] { return application.get(); });
    reports::BibliographyServices bibliography;
    bibliography.installedResources = [this] { return catalogue.resources(catalogue.order); };
    // "Bench 200" and "Bench 2000": the first resources of the catalogue.
    bibliography.userCollections = [] { return std::vector<std::string>{"Bench 200", "Bench 2000"}; };
    bibliography.resourcesInCollection = [this](const std::string& title) {
      const std::size_t count = title == "Bench 200" ? 200 : catalogue.order.size();
      return catalogue.resources({catalogue.order.begin(), catalogue.order.begin() + static_cast<long>(count)});
    };
    bibliography.openResources = [] { return std::vector<shell::ResourceRef>(); };
    bibliography.makeResourceList = [this](const std::vector<std::string>& ids) {
      return std::make_shared<bridge::VLibrarianResources>(catalogue.resources(ids));
    };
    bibliography.citationFormats = [this] { return application->citationFormats()->nameToTitleMap(); };
    window = std::make_shared<Window>(
        services, bibliography, std::make_shared<bridge::VReport>(Window::kReportName, "Reports/Bibliography.html"),
        shell::VVestamarParameters("report|name=Bibliography"), 2);
    window->setWindowKey("window1");
    window->loadPage();
    window->makeWindowKeyAndOrderFront();
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < limit && !(window->pageReady() && window->webView()->title() == "Bibliography"))
      toolkit->loop().runFor(std::chrono::milliseconds(5));
  }
  ~Bench() {
    if (window && window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    window.reset();
  }

  bool ready() const { return window->pageReady() && window->citationList().size() > 3; }
  int styleIndex(const std::string& name) const {
    const auto& names = window->citationList();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }

  vestamar::test::TempHome home;
  std::unique_ptr<platform::UserDefaults> defaults =
      std::make_unique<platform::UserDefaults>(home.root() / "defaults.plist");
  platform::NotificationCenter notifications;
  vestamar::test::BibliographyCatalogue catalogue;
  BenchNeighbours neighbours{catalogue};
  platform::CairoDevice device;
  std::unique_ptr<platform::ui::Toolkit> toolkit;
  std::shared_ptr<bench_support::SystemDataSources> sources;
  std::shared_ptr<bridge::VApplication> application;
  std::shared_ptr<Window> window;
};

void BM_BibliographyInStandardStyle(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return;
  }
  static Bench* bench = new Bench;
  if (!bench->ready()) {
    state.SkipWithError("the page or the citation formats did not come");
    return;
  }
  const int standard = bench->styleIndex("Standard");
  if (standard < 0) {
    state.SkipWithError("no Standard style");
    return;
  }
  bench->window->chooseStyle(standard);
  const int count = static_cast<int>(state.range(0));
  const std::string expected = std::to_string(count) + " Resources";
  // The pull-down: title entry, the two fixed ones, a separator, "Bench
  // 200", "Bench 2000".
  const int entry = count == 200 ? 4 : 5;
  std::uint64_t calls = 0;
  for (auto _ : state) {
    // Nothing listed first, and shown, so no earlier list is still on its
    // way.
    bench->window->chooseCollection(2);
    const Clock::time_point cleared = Clock::now() + std::chrono::seconds(60);
    while (bench->window->statusText() != "0 Resources" && Clock::now() < cleared)
      bench->toolkit->loop().runFor(std::chrono::milliseconds(1));
    const std::uint64_t callsBefore = web::BridgeConnection::servedCalls();
    const Clock::time_point start = Clock::now();
    bench->window->chooseCollection(entry);
    const Clock::time_point limit = start + std::chrono::seconds(300);
    while (bench->window->statusText() != expected && Clock::now() < limit)
      bench->toolkit->loop().runFor(std::chrono::milliseconds(1));
    if (bench->window->statusText() != expected) {
      state.SkipWithError(("the count did not show: \"" + bench->window->statusText() + "\"").c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    calls += web::BridgeConnection::servedCalls() - callsBefore;
  }
  state.counters["resources"] = count;
  // The page's questions to the program, per resource listed.
  if (state.iterations() > 0)
    state.counters["calls_per_resource"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations()) / static_cast<double>(count);
}
BENCHMARK(BM_BibliographyInStandardStyle)
    ->Arg(200)
    ->Arg(kResources)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace bibliography_page_bench
}  // namespace

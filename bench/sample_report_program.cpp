#include "lent_slots.h"
#include "sample_report_program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/app_controller.h"
#include "app/shell_parts.h"
#include "bridge/data_type_bridge.h"
#include "frontend/bridge.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "library/systemcache/installed_resources.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/device.h"
#include "platform/web/page_host.h"
#include "platform/web/gtk/web_context.h"
#include "platform/web/page_script_context.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "reports/compare_versions/compare_versions_controller.h"
#include "reports/exegetical_guide/exegetical_guide_controller.h"
#include "reports/parallel_versions/parallel_versions_controller.h"
#include "reports/passage_guide/passage_guide_controller.h"
#include "reports/program_reports.h"
#include "reports/word_study/word_study_controller.h"
#include "reswindow/resource_windows.h"
#include "shared_system_cache.h"
#include "shell/program_shell.h"
#include "support/common_components_home.h"
#include "support/temp_home.h"
#include "swordimport/sample_company.h"
#include "swordimport/sample_datatypes.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace bench_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The last HideProgress of a timed window's page, and the bridge's count then.
std::optional<Clock::time_point> lastHidden;
std::uint64_t callsWhenHidden = 0;
// The window the last report command made.
std::weak_ptr<reports::VHTMLWindowController> lastWindow;

// The window's own script class with HideProgress noted before it runs.
template <class Window>
struct TimedClass {
  using Call = platform::ScriptValue (*)(platform::ScriptHostObject&, std::span<const platform::ScriptValue>);
  static const platform::ScriptClass& of(const platform::ScriptClass& base) {
    if (methods.empty()) {
      methods.assign(base.methods.begin(), base.methods.end());
      for (platform::ScriptMethod& method : methods) {
        if (std::string_view(method.name) != "HideProgress") continue;
        hide = method.call;
        method.call = [](platform::ScriptHostObject& self, std::span<const platform::ScriptValue> arguments) {
          lastHidden = Clock::now();
          callsWhenHidden = web::BridgeConnection::servedCalls();
          return hide(self, arguments);
        };
      }
      timed = platform::ScriptClass{base.name, methods, base.properties};
    }
    return timed;
  }
  static inline std::vector<platform::ScriptMethod> methods;
  static inline Call hide = nullptr;
  static inline platform::ScriptClass timed{};
};

template <class Window>
class Timed final : public Window {
 public:
  using Window::Window;
  const platform::ScriptClass& scriptClass() const override { return TimedClass<Window>::of(Window::scriptClass()); }
};

// The program's maker of a report class, with its windows timed.
template <class Window, class Services>
void RegisterTimed(reports::ProgramReports& reports, const char* className, Services (*services)()) {
  reports.registerReportClass(className, [services](reports::ProgramReports& program,
                                                    std::shared_ptr<bridge::Report> report,
                                                    const shell::VVestamarParameters& parameters, int windowType) {
    auto window =
        std::make_shared<Timed<Window>>(program.makeServices(), services(), std::move(report), parameters, windowType);
    window->loadPage();
    lastWindow = window;
    return window;
  });
}

// The exegetical guide's neighbours: no count check is typed here.
reports::ExegeticalGuideServices ExegeticalGuideServices() { return {}; }

// The data root as scripts/run fills it.
std::string MakeLibrary(const fs::path& root) {
  std::ostringstream log;
  try {
    for (const char* name : {"KJV", "WEB", "StrongsGreek", "StrongsHebrew"}) {
      const auto* module = vestamar::swordimport::FindSampleModule(name);
      vestamar::swordimport::ImportSample(*module, root / "Resources" / (std::string(name) + ".qelhvr"), {}, log);
    }
    bench_support::FillSampleDataRoot(root, log);
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return {};
}

class Program {
 public:
  explicit Program(fs::path root) {
    home.setVariable("VESTAMAR_DATA", root.string());
    if (refs::TheRefMaps().FindMap("Default") == nullptr) refs::LoadBibleReferenceData();
    platform::MainThread::setUp();
    toolkit = platform::ui::makeGtkToolkit(device, "com.vestamar.ReportBench");
    defaults = std::make_unique<platform::UserDefaults>(home.root() / "defaults.plist");
    // Nothing opens by itself: the windows are the commands'.
    defaults->set("StartupAction", "None");
    later = std::make_unique<app::ShellParts>(*toolkit, *defaults, platform::Folders::systemData() / "MainToolbar",
                                              &notifications);
    programShell = std::make_unique<shell::ProgramShell>(*toolkit);
    shellRegistered = std::make_unique<bench_support::Lent<shell::Shell>>(*programShell);
    resourceWindows = std::make_unique<reswindow::ProgramResourceWindows>(*toolkit, *defaults, notifications);
    resourceWindowsRegistered = std::make_unique<bench_support::Lent<reswindow::ResourceWindows>>(*resourceWindows);
    reportWindows = std::make_unique<reports::ProgramReports>(*toolkit, *defaults, notifications);
    RegisterTimed<reports::VPassageGuideController>(*reportWindows, "VPassageGuideController",
                                                    &reports::ProgramPassageGuideServices);
    RegisterTimed<reports::VParallelBibleVersionsController>(*reportWindows, "VParallelBibleVersionsController",
                                                             &reports::ProgramParallelVersionsServices);
    RegisterTimed<reports::VCompareParallelBibleVersionsController>(
        *reportWindows, "VCompareParallelBibleVersionsController", &reports::ProgramParallelVersionsServices);
    RegisterTimed<reports::VBibleWordStudyController>(*reportWindows, "VBibleWordStudyController",
                                                      &reports::ProgramWordStudyServices);
    RegisterTimed<reports::VExegeticalGuideController>(*reportWindows, "VExegeticalGuideController",
                                                       &ExegeticalGuideServices);
    reportsRegistered = std::make_unique<bench_support::Lent<reports::Reports>>(*reportWindows);
    controller = std::make_unique<app::VAppController>(
        app::AppControllerServices{*toolkit, *defaults, notifications, *later, platform::Folders::engineSystemData(),
                                   platform::Folders::systemData(), "1.0"});
    controller->awakeFromNib();
    controller->applicationDidFinishLaunching();
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (!controller->hasLaunched() && Clock::now() < limit) toolkit->loop().runFor(std::chrono::milliseconds(5));
    // The shared librarian started before the program (the benchmark
    // program's start makes it): it reads the program's catalogue again.
    installed = SystemCache::InstalledResourceCatalogue();
    RefreshSharedSystemCache();
  }
  ~Program() {
    controller->applicationWillTerminate();
    controller.reset();
  }

  // The implementations the program holds the slots with, and its pages' handler.
  Occupants own;
  web::SchemeHandler pages;
  // The catalogue of its resource folders, which the shared librarian reads.
  IInstalledResourceCatalogue* installed = nullptr;

  const fs::path& homeRoot() const { return home.root(); }
  platform::EventLoop& loop() { return toolkit->loop(); }
  bool started() const { return controller->hasLaunched() && frontend::isRegistered<shell::CommandExecutor>(); }

  std::optional<GeneratedReport> generate(const std::string& command) {
    lastHidden.reset();
    const std::uint64_t calls = web::BridgeConnection::servedCalls();
    const Clock::time_point start = Clock::now();
    if (!frontend::implementation<shell::CommandExecutor>().executeCommandString(command)) return std::nullopt;
    const Clock::time_point limit = start + std::chrono::seconds(60);
    while (!lastHidden && Clock::now() < limit) toolkit->loop().runFor(std::chrono::milliseconds(1));
    std::optional<GeneratedReport> made;
    // The page's text after each generation, appended to the file named:
    // a change meant to be faster checks that the page reads the same.
    if (const char* saved = std::getenv("VESTAMAR_BENCH_PAGE_TEXT"); saved != nullptr && lastHidden) {
      auto window = lastWindow.lock();
      web::PageHost* view = window ? window->webView() : nullptr;
      platform::ScriptEngine* page = view != nullptr ? view->scriptEngine() : nullptr;
      const std::optional<platform::ScriptResult> text =
          page != nullptr ? std::optional(page->evaluate("document.body.innerText", "bench.js")) : std::nullopt;
      if (text && !text->failed() && text->value().isString()) {
        std::ofstream out(saved, std::ios::app);
        out << text->value().asString() << "\n=====\n";
      }
    }
    if (lastHidden)
      made = GeneratedReport{std::chrono::duration<double, std::milli>(*lastHidden - start).count(),
                             callsWhenHidden - calls};
    if (auto window = lastWindow.lock(); window && window->window() != nullptr && !window->window()->isClosed())
      window->window()->close();
    toolkit->loop().runFor(std::chrono::milliseconds(50));
    return made;
  }

 private:
  vestamar::test::TempHome home;
  platform::CairoDevice device;
  platform::DeviceInstallation installation{device};
  std::unique_ptr<platform::ui::Toolkit> toolkit;
  std::unique_ptr<platform::UserDefaults> defaults;
  platform::NotificationCenter notifications;
  std::unique_ptr<app::ShellParts> later;
  std::unique_ptr<shell::ProgramShell> programShell;
  std::unique_ptr<bench_support::Lent<shell::Shell>> shellRegistered;
  std::unique_ptr<reswindow::ProgramResourceWindows> resourceWindows;
  std::unique_ptr<bench_support::Lent<reswindow::ResourceWindows>> resourceWindowsRegistered;
  std::unique_ptr<reports::ProgramReports> reportWindows;
  std::unique_ptr<bench_support::Lent<reports::Reports>> reportsRegistered;
  bridge::DataTypeManagerBridge dataTypes;
  bench_support::Lent<bridge::DataTypeManager> dataTypesRegistered{dataTypes};
  std::unique_ptr<app::VAppController> controller;
};

Program* shared = nullptr;

}  // namespace

void FillSampleDataRoot(const fs::path& root, std::ostream& log) {
  vestamar::swordimport::WriteSampleDataTypes(root, log);
  const fs::path data(VESTAMAR_BENCH_LIBRARY_DATA);
  vestamar::swordimport::WriteSampleCompany(data / "Companies" / "vestamar.xml", root, log);
  vestamar::test::InstallShippedFeatureLists(root);
  fs::create_directories(root / "PericopeSets");
  for (const auto& entry : fs::directory_iterator(data / "PericopeSets"))
    if (entry.path().extension() == ".qelper")
      fs::copy_file(entry.path(), root / "PericopeSets" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
}

bool SampleReportProgramReady(benchmark::State& state) {
  if (!platform::ui::initializeGtk()) {
    state.SkipWithError("no display");
    return false;
  }
  // Made once and kept to the end of the run: the web process starts once.
  static const std::string failure = [] {
    // Removed as the run ends.
    static vestamar::test::TempHome library;
    const fs::path root = library.root() / "sample-library";
    std::string why = MakeLibrary(root);
    if (!why.empty())
      return "no sample library (Debian's sword-text-kjv, sword-text-web, sword-dict-strongs-greek and "
             "sword-dict-strongs-hebrew): " +
             why;
    // The program's parts register themselves and throw on a full slot:
    // other kept fixtures step aside while it starts and get back the slots
    // it leaves empty.
    const Occupants before = Occupants::stepAside();
    shared = new Program(root);
    shared->own = Occupants::now();
    shared->pages = web::schemeHandler();
    before.fillEmpty();
    // The program stays to the end (its windows and web process); its home goes with the run.
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(shared->homeRoot(), ignored);
    });
    return shared->started() ? std::string() : std::string("the program did not start");
  }();
  if (failure.empty()) {
    // Another benchmark may have lent its own implementations or shut the
    // main thread's dispatcher down since.
    platform::MainThread::setUp();
    shared->own.takeFront();
    // The scheme handler is the process's: another benchmark may have set its own.
    web::setSchemeHandler(shared->pages);
    // So is the librarian's catalogue: another may have installed its own
    // files of the program's resource IDs (the KJV's) since.
    if (shared->installed != nullptr && SystemCache::InstalledResourceCatalogue() != shared->installed) {
      SystemCache::SetInstalledResourceCatalogue(shared->installed);
      RefreshSharedSystemCache();
    }
    return true;
  }
  state.SkipWithError(failure.c_str());
  return false;
}

bool RunCommand(const std::string& command) {
  return shared != nullptr && frontend::isRegistered<shell::CommandExecutor>() &&
         frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (shared == nullptr) return false;
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= end) return false;
    shared->loop().runFor(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<frontend::WindowController*> OpenWindows() {
  if (shared == nullptr || !frontend::isRegistered<bridge::Application>()) return {};
  return frontend::implementation<bridge::Application>().windowControllers();
}

void CloseWindow(frontend::WindowController& window) {
  if (window.window() != nullptr && !window.window()->isClosed()) window.window()->close();
  if (shared != nullptr) shared->loop().runFor(std::chrono::milliseconds(50));
}

std::optional<double> PageNumber(reports::VHTMLWindowController& window, const char* script) {
  web::PageHost* view = window.webView();
  platform::ScriptEngine* page = view != nullptr && window.pageReady() ? view->scriptEngine() : nullptr;
  if (page == nullptr) return std::nullopt;
  const platform::ScriptResult result = page->evaluate(script, "bench.js");
  if (result.failed() || !result.value().isNumber()) return std::nullopt;
  return result.value().asNumber();
}

std::optional<GeneratedReport> GenerateReport(const std::string& command) {
  return shared != nullptr ? shared->generate(command) : std::nullopt;
}

void TimeReport(benchmark::State& state, const char* command) {
  if (!SampleReportProgramReady(state)) return;
  if (!GenerateReport(command)) {
    state.SkipWithError("the report's page did not complete");
    return;
  }
  double calls = 0;
  for (auto _ : state) {
    const std::optional<GeneratedReport> made = GenerateReport(command);
    if (!made) {
      state.SkipWithError("the report's page did not complete");
      break;
    }
    state.SetIterationTime(made->milliseconds / 1000);
    calls = static_cast<double>(made->bridgeCalls);
  }
  state.counters["bridge_calls"] = calls;
}

}  // namespace bench_support

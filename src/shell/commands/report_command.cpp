// The verbs report and search-results: the report window of a named page,
// made by its controller class with the window type the table gives.
#include <optional>
#include <string>
#include <string_view>

#include "frontend/registry.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {
namespace {

// Opens a report window for a page name. The name is first turned into a path by the application,
// then into a report object, and the table row of the same name gives the controller class and
// window type the reports factory needs. The finished controller is registered with the window
// list before it is shown. A failed step logs a warning and returns false, so no window comes up.
struct ReportClass {
  std::string_view name;
  std::string_view controllerClass;
  int windowType;
};

// Tested in this order.
constexpr ReportClass kReportClasses[] = {
    {"AboutResource", "VAboutResourceController", 2},
    {"Bibliography", "VBibliographyReportController", 2},
    {"ReportAutoLookup", "VAutoLookupReportController", 2},
    {"ReportPassageGuide", "VPassageGuideController", 2},
    {"ReportBibleSpeedSearch", "VBibleSpeedSearchController", 2},
    {"ReportExegeticalGuide", "VExegeticalGuideController", 2},
    {"Vestamar.BibleStudy.BibleWordStudy", "VBibleWordStudyController", 2},
    {"ReportInAllVersions", "VPassageInAllVersionsController", 2},
    {"ReportParallelVersesCompare", "VCompareParallelBibleVersionsController", 3},
    {"ReportParallelVerses", "VParallelBibleVersionsController", 3},
    {"CompanyInfo", "VCompanyInfoController", 2},
    {"SearchResultsStandard", "VSearchResultsReportController", 2},
    {"SearchResultsBible", "VSearchResultsReportController", 2},
};

}  // namespace

// The home page is settled before anything is looked up, so it needs neither a registered
// application nor a path.
bool VApplicationState::executeCommandReport(const VVestamarParameters& command) {
  const std::string name = command.getValueJS("name");
  if (name == "HomePageWYQ") {
    openHomePage();
    return true;
  }
  std::optional<std::string> path;
  bridge::Application* application =
      frontend::isRegistered<bridge::Application>() ? &frontend::implementation<bridge::Application>() : nullptr;
  // An empty name or an unregistered application leaves path unset, so the test below covers both,
  // and application is known to be non-null once past it.
  if (!name.empty() && application != nullptr) path = application->pathForNamedFile(name);
  if (!path || path->empty()) {
    logCommand(kLogWarning, "executeCommandReport could not determine a report name to open");
    return false;
  }
  std::shared_ptr<bridge::Report> report = application->makeReport(name, *path);
  std::shared_ptr<frontend::WindowController> controller;
  for (const ReportClass& entry : kReportClasses) {
    // Names must match whole, case included: "Bibliography" finds its row, "bibliography" finds
    // none and ends in the warning below.
    if (entry.name != name) continue;
    if (frontend::isRegistered<reports::Reports>()) {
      controller = frontend::implementation<reports::Reports>().makeReportWindowController(
          std::string(entry.controllerClass), report, command, entry.windowType);
    }
    // The first match ends the search even when no controller came of it; a second row with the
    // same name would never be reached.
    break;
  }
  if (!controller) {
    logCommand(kLogWarning, "executeCommandReport could not find a report window controller for: " + name);
    return false;
  }
  services_.windows.registerReportWindowController(controller);
  controller->makeWindowKeyAndOrderFront();
  return true;
}

// Search results differ from other reports only by their table rows, so the name decides
// everything.
bool VApplicationState::executeCommandSearchResults(const VVestamarParameters& command) {
  return executeCommandReport(command);
}

}  // namespace shell

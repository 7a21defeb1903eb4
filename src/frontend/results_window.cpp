#include "frontend/results_window.h"

#include "frontend/registry.h"
#include "frontend/reports.h"
#include "frontend/shell.h"
#include "frontend/window_controller.h"

namespace reports {
namespace {

SearchResultsWindow* AsResultsWindow(frontend::WindowController* controller) {
  if (controller == nullptr || !frontend::isKindOf(*controller, frontend::WindowKind::kSearchResults)) return nullptr;
  return dynamic_cast<SearchResultsWindow*>(controller);
}

}  // namespace

SearchResultsWindow* ResultsWindowForNewSearch(const ResultsWindowFinder& finder) {
  if (SearchResultsWindow* target = AsResultsWindow(finder.searchTarget ? finder.searchTarget() : nullptr)) {
    target->reloadStandardHTML();
    return target;
  }
  if (finder.executeCommandString) finder.executeCommandString("report|name=SearchResultsStandard");
  return AsResultsWindow(finder.frontWindowController ? finder.frontWindowController() : nullptr);
}

ResultsWindowFinder ProgramResultsWindowFinder() {
  ResultsWindowFinder finder;
  finder.searchTarget = []() -> frontend::WindowController* {
    return frontend::isRegistered<shell::AppController>()
               ? frontend::implementation<shell::AppController>().searchTarget()
               : nullptr;
  };
  finder.frontWindowController = []() -> frontend::WindowController* {
    return frontend::isRegistered<shell::AppController>()
               ? frontend::implementation<shell::AppController>().frontWindowController()
               : nullptr;
  };
  finder.executeCommandString = [](const std::string& command) {
    if (frontend::isRegistered<shell::CommandExecutor>())
      frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
  };
  return finder;
}

}  // namespace reports

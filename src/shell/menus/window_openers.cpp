#include "shell/menus/window_openers.h"

#include "core/log/log.h"
#include "frontend/reswindow.h"
#include "frontend/window_controller.h"

namespace shell {

void WindowOpeners::notYetAvailable(const std::string& what) {
  if (LogLevelEnabled(kLogNotice)) VLogMessage(kLogNotice, "Menus", what + ": not yet available");
}

void WindowOpeners::openSearchDialog(const SearchRequest& request) {
  switch (request.dialog) {
    case SearchRequest::Dialog::kBasic:
      notYetAvailable("Basic search");
      break;
    case SearchRequest::Dialog::kBible:
      notYetAvailable("Bible search");
      break;
    case SearchRequest::Dialog::kMorph:
      notYetAvailable("Morphological Bible search");
      break;
  }
}

void WindowOpeners::openPreferences(const std::string& pane, const std::string& dataTypeTitle) {
  (void)pane;
  (void)dataTypeTitle;
  notYetAvailable("Preferences");
}
void WindowOpeners::openInformationWindow() { notYetAvailable("Information window"); }
void WindowOpeners::forceInformationWindowUpdate(frontend::WindowController& front) {
  if (!frontend::isKindOf(front, frontend::WindowKind::kResource)) return;
  if (auto* window = dynamic_cast<reswindow::ResourceController*>(&front)) window->forceInformationWindowUpdate();
}
void WindowOpeners::openAlertsWindow() { notYetAvailable("Alerts"); }
void WindowOpeners::openMyLibrary() { notYetAvailable("My Library"); }
void WindowOpeners::openDefineCollections() { notYetAvailable("Define Collections"); }
void WindowOpeners::openTopicBrowser(const std::string&) { notYetAvailable("Topic Browser"); }
void WindowOpeners::openReferenceBrowser(const std::string&) { notYetAvailable("Reference Browser"); }
void WindowOpeners::openResourceInstaller() { notYetAvailable("Resource Installer"); }
void WindowOpeners::openDataTypeTester() { notYetAvailable("Data Type Tester"); }
void WindowOpeners::openOrganizeFavorites() { notYetAvailable("Favorites"); }
void WindowOpeners::workspaceAction(const std::string&, const std::string&) { notYetAvailable("Workspaces"); }
std::shared_ptr<frontend::WindowController> WindowOpeners::makeHomePage() {
  notYetAvailable("Home page");
  return nullptr;
}
void WindowOpeners::printReportWindow(frontend::WindowController&) { notYetAvailable("Printing a report"); }
void WindowOpeners::printResourceWindow(reswindow::ResourceController& window) { window.printResource(); }
void WindowOpeners::openAboutWindow() { notYetAvailable("About window"); }
void WindowOpeners::openCommandInjector() { notYetAvailable("Command injector"); }
void WindowOpeners::toggleMainToolbar() { notYetAvailable("Main toolbar"); }
void WindowOpeners::quit() { notYetAvailable("Quit"); }

}  // namespace shell

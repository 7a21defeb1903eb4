// The verbs web and dialog-bar: an address for the desktop's browser, and
// the reference and topic browsers, My Library and the home page.
#include <optional>
#include <string>

#include "frontend/registry.h"
#include "platform/ui/toolkit.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"
#include "shell/controls/clickable_text_view.h"
#include "shell/menus/window_openers.h"

namespace shell {

// Only what a reader's browser may be handed leaves the program: a page, a
// link or a URL event could otherwise make the desktop open a file, run a
// script or start another program (or this one again, in a loop).
bool VApplicationState::executeCommandWeb(const VVestamarParameters& command) {
  openWebAddress(command.getValueJS("url"));
  return false;
}

bool VApplicationState::openWebAddress(const std::string& url) {
  if (url.empty() || !IsAddressLink(url)) return false;
  if (!IsAllowedAddress(url)) {
    logCommand(kLogWarning, "web: Refused to open an address of this scheme: " + url);
    return true;
  }
  if (services_.toolkit != nullptr) services_.toolkit->openAddress(url);
  return true;
}

bool VApplicationState::executeCommandDialogBar(const VVestamarParameters& command) {
  const std::optional<std::string> name = command.getValue("name");
  const std::optional<std::string> reference = command.getValue("ref");
  WindowOpeners* openers = services_.openers;
  if (name && *name == "GoToReference") {
    if (openers != nullptr) openers->openReferenceBrowser(reference.value_or(std::string()));
    return true;
  }
  if (name && *name == "GoToTopic") {
    if (openers != nullptr) openers->openTopicBrowser(reference.value_or(std::string()));
    return true;
  }
  if (name && *name == "GoToResource") {
    if (openers != nullptr) openers->openMyLibrary();
    return false;
  }
  if (name && *name == "HomePage") {
    openHomePage();
    return false;
  }
  if (name && name->empty()) {
    logCommand(kLogWarning, "executeCommandDialogBar Dialog bar name not specified.");
    return false;
  }
  logCommand(kLogWarning, "executeCommandDialogBar Dialog bar named " + name.value_or("(null)") + " does not exist.");
  return false;
}

void VApplicationState::openHomePage() {
  if (frontend::isRegistered<MainMenu>()) frontend::implementation<MainMenu>().openHomePage();
}

}  // namespace shell

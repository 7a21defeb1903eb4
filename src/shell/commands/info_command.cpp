// The verb info: the shared information window explains what a command
// points at, unless the command came from that window.
#include <chrono>
#include <optional>
#include <string>

#include "frontend/registry.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {

bool VApplicationState::executeCommandInfo(const VVestamarParameters& command) {
  const std::string source = command.getValueJS("source");
  reswindow::ResourceController* sourceWindow =
      source.empty() ? nullptr : services_.windows.resourceControllerForName(source);
  std::string resourceID = command.getValueJS("res");
  // With no res in the command, the resource shown in the source window stands in, so a link
  // inside a resource need not name its own resource.
  if (resourceID.empty() && sourceWindow != nullptr) resourceID = sourceWindow->resourceID();
  if (command.getValueJS("type") == "jump") {
    if (resourceID.empty()) {
      logCommand(kLogWarning,
                 "info/popup/tip|type=jump: Neither a resource id nor a valid source window is specified.");
    }
    return false;
  }
  if (source != "info-window" && source != "@info") {
    VVestamarParameters copy(command.render());
    // An empty res in the command is overwritten by the source window's ID. With neither a res key
    // nor an ID, the copy goes on without the key rather than with an empty one.
    if (copy.hasValue("res") || !resourceID.empty()) copy.setValue(resourceID, "res");
    if (frontend::isRegistered<reports::Reports>()) {
      if (reports::InformationWindow* info = frontend::implementation<reports::Reports>().informationWindow()) {
        info->setParameters(copy);
      }
    }
  }
  // Reached as well for commands from the information window itself. Only the exact word "yes"
  // leaves the last tick count as it was.
  if (command.getValueJS("auto-context") != "yes") lastInfoWindowTickCount_ = tickCount();
  return true;
}

}  // namespace shell

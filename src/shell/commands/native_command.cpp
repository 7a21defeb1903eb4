// The verb native: WordLink references that carry a pop-up ("popup.…") or
// a link ("link.…") as a parameter list after their kind.
#include <string>

#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {

bool VApplicationState::executeCommandNative(const VVestamarParameters& command) {
  if (command.getValueJS("name") == "ExecuteWordLink") return executeNativeExecuteWordLink(command);
  logCommand(kLogError, "Unknown native command: " + command.render());
  return false;
}

bool VApplicationState::executeNativeExecuteWordLink(const VVestamarParameters& command) {
  const std::string reference = command.getValueJS("ref");
  const std::size_t dot = reference.find('.');
  if (dot == std::string::npos) return false;
  const std::string kind = reference.substr(0, dot);
  VVestamarParameters next(reference.substr(dot + 1));
  if (kind == "popup") {
    const bool info = next.getValueJS("target") == "*new*" || next.getValueJS("info") == "yes";
    next.setValue(info ? "info" : "popup", "");
    next.setValue(reference, "ref");
  } else if (kind == "link") {
    next.setValue("jump", "");
    // A resource's link asking for a WordLink conversion is data this
    // program cannot honour, not a fault of the program.
    if (command.getValueJS("wordlink") == "yes") {
      logCommand(kLogError, "Must convert to wordlink: " + command.render());
      return false;
    }
  } else {
    logCommand(kLogError, "Unknown data type in executeNativeExecuteWordLink: " + command.render());
    return false;
  }
  return forwardExecuteCommand(command, next);
}

}  // namespace shell

// The verb status: the front resource window's status line, written as
// text, cleared, or filled with the renderings of the references a pointer
// is over.
#include <optional>
#include <string>

#include "frontend/registry.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {

bool VApplicationState::executeCommandStatus(const VVestamarParameters& command) {
  const std::optional<std::string> type = command.getValue("type");
  if (!type || type->empty()) {
    logCommand(kLogError, "status: No type specified.");
    return false;
  }
  if (*type == "text") {
    setStatusBarText(command.getValueJS("data"));
    return false;
  }
  if (*type == "clear") {
    setStatusBarText(std::string());
    return false;
  }
  if (*type != "render") {
    logCommand(kLogError, "status: Type '" + *type + "' not supported.");
    return false;
  }
  bridge::WordLinkHandler* wordLink = frontend::isRegistered<bridge::WordLinkHandler>()
                                          ? &frontend::implementation<bridge::WordLinkHandler>()
                                          : nullptr;
  std::string text;
  bool rendered = false;
  // "ref", "ref2", "ref3" … up to the first that is empty.
  for (int number = 1;; ++number) {
    const std::string key = number == 1 ? std::string("ref") : "ref" + std::to_string(number);
    const std::optional<std::string> reference = parseReference(command.getValue(key));
    if (!reference || reference->empty()) break;
    if (reference->find('.') == std::string::npos || wordLink == nullptr) continue;
    const std::optional<bridge::WordLinkDataType> dataType = wordLink->dataTypeForReference(*reference);
    if (!dataType || dataType->overAction != "render") continue;
    rendered = true;
    const std::string shown = renderReference(*reference, "display");
    if (shown.empty()) continue;
    if (!text.empty()) text += "; ";
    text += shown;
  }
  setStatusBarText(text);
  return rendered;
}

}  // namespace shell

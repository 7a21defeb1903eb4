// The verb menu: the context menu of a report window or of the resource
// window showing the command's resource, at the point of the click.
#include <optional>
#include <string>

#include "frontend/registry.h"
#include "frontend/reports.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {

bool VApplicationState::executeCommandMenu(const VVestamarParameters& command) {
  const std::string source = command.getValueJS("source");
  // The pop-up windows have no context menu. A URL event can send this, so
  // it is refused here rather than stopping with an internal error.
  if (!source.empty() && source.front() == '@') {
    logCommand(kLogError, "Popup Window not supported in executeCommandMenu: " + command.render());
    return false;
  }
  if (reports::ReportWindow* report = reportWindowNamed(source)) {
    report->showContextMenu(command);
    return true;
  }
  showContextMenu(command);
  return true;
}

void VApplicationState::showContextMenu(const VVestamarParameters& command) {
  contextualMenuClickX_ = command.getValue("x");
  contextualMenuClickY_ = command.getValue("y");
  const std::string resourceID = command.getValueJS("res");
  if (reswindow::ResourceController* window = services_.windows.resourceControllerForResourceID(resourceID)) {
    window->showContextMenu(command);
  }
}

reports::ReportWindow* VApplicationState::reportWindowNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  frontend::WindowController* controller = services_.windows.windowControllerForName(name);
  if (controller == nullptr || !frontend::isKindOf(*controller, frontend::WindowKind::kReportBase)) return nullptr;
  return dynamic_cast<reports::ReportWindow*>(controller);
}

}  // namespace shell

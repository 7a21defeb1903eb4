// The verb cue: the starburst where a jump landed, in the resource window the
// command names or the front one, or in the report window it names.
#include <charconv>
#include <optional>
#include <string>

#include "frontend/reports.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {
namespace {

// A coordinate as the display writes it; anything else is none.
std::optional<double> number(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool VApplicationState::executeCommandCue(const VVestamarParameters& command) {
  const std::optional<double> x = number(command.getValueJS("x"));
  const std::optional<double> y = number(command.getValueJS("y"));
  if (!x || !y) {
    logCommand(kLogError, "cue: Coordinates not specified.");
    return true;
  }
  const std::string source = command.getValueJS("source");
  reswindow::ResourceController* window =
      source.empty() ? frontResourceWindow() : services_.windows.resourceControllerForName(source);
  // Every cue is the starburst, whatever type the command asks for.
  if (window != nullptr) {
    window->showVisualCue("Starburst", {*x, *y});
  } else if (reports::ReportWindow* report = reportWindowNamed(source)) {
    report->showVisualCue("Starburst", {*x, *y});
  }
  return true;
}

}  // namespace shell

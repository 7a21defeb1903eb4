// The display's events: the verb user and the handlers of its events. A
// click, double click, right click, the pointer over or resting on text and
// the pointer leaving it each become the command they mean (WordLink, the
// information window, the context menu, a tip, a pop-up or the status
// line), run in the event's place.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/registry.h"
#include "frontend/reports.h"
#include "platform/user_defaults.h"
#include "platform/view/device.h"
#include "platform/view/drag_event.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"

namespace shell {
namespace {

constexpr const char* kDoubleClickWordLinkKey = "DoubleClickExecutesWordlink";
constexpr const char* kDoubleClickLemmaKey = "DoubleClickLemmaWordLink";
// An explicit information request keeps the window from following the
// pointer for this long.
constexpr double kInfoFollowPause = 2.0;

// "ref" for 1, then "ref2", "ref3" ...; the same for "fields".
std::string numberedKey(std::string_view key, int number) {
  return number == 1 ? std::string(key) : std::string(key) + std::to_string(number);
}

// A key counts as held when the event holds it, whatever its value.
bool held(const VVestamarParameters& event, std::string_view key) { return event.hasValue(key); }

// Shift and Control together keep the window; either alone opens a new one.
void setTargetFromModifierKeys(const VVestamarParameters& event, VVestamarParameters& command) {
  const bool shift = held(event, "shift-key");
  const bool control = held(event, "control-key");
  if (shift && control) {
    command.setValue("*here*", "target");
  } else if (shift || control) {
    command.setValue("*new*", "target");
  }
}

bool beginsWithTextType(std::string_view reference) { return reference.substr(0, 5) == "text+"; }

// The level of an action's target; the highest of the references wins.
int actionLevel(const std::string& action) {
  const std::string target = VVestamarParameters(action).getValueJS("target");
  if (target == "@info") return 4;
  if (target == "@popup") return 3;
  if (target == "@tip") return 2;
  if (target == "@status") return 1;
  return 0;
}

}  // namespace

reswindow::ResourceController* VApplicationState::eventWindow(const VVestamarParameters& event) {
  const std::string source = event.getValueJS("source");
  if (!source.empty()) {
    if (reswindow::ResourceController* window = services_.windows.resourceControllerForName(source)) return window;
  }
  return frontResourceWindow();
}

bool VApplicationState::executeCommandUser(const VVestamarParameters& command) {
  const std::string event = command.getValueJS("event");
  if (event.empty()) {
    logCommand(kLogWarning, "executeCommandUser: No event specified.");
    return false;
  }
  Handler handler = nullptr;
  if (auto entry = commandMap_.find(event); entry != commandMap_.end()) handler = handlerNamed(entry->second);
  // An event naming the verb itself would call this handler again without
  // end.
  if (handler == nullptr || handler == &VApplicationState::executeCommandUser) {
    logCommand(kLogWarning, "executeCommandUser: Unrecognized event '" + event + "'.");
    return false;
  }
  return (this->*handler)(command);
}

bool VApplicationState::executeUserEventClick(const VVestamarParameters& event) {
  hideTipWindow();
  const bool option = held(event, "option-key");
  const std::string reference = event.getValueJS("ref");
  if (event.getValueJS("hot") == "yes" && !option) {
    if (reference.empty()) return false;
    VVestamarParameters wordLink("wordlink");
    wordLink.setValue(reference, "ref");
    wordLink.setValue("SystemProgress", "job");
    setTargetFromModifierKeys(event, wordLink);
    return forwardExecuteCommand(event, wordLink);
  }
  if (!option) return false;
  const std::string range = event.getValueJS("text-range");
  if (reference.empty() && range.empty()) return false;
  VVestamarParameters info("info|type=render");
  if (!reference.empty()) info.setValue(reference, "ref");
  if (!range.empty()) info.setValue(range, "text-range");
  info.setValue("SystemProgress", "job");
  for (int number = 2;; ++number) {
    const std::string key = numberedKey("ref", number);
    const std::string further = event.getValueJS(key);
    if (further.empty()) break;
    info.setValue(further, key);
  }
  return forwardExecuteCommand(event, info);
}

bool VApplicationState::executeUserEventDblclick(const VVestamarParameters& event) {
  hideTipWindow();
  if (services_.defaults != nullptr && !services_.defaults->boolValue(kDoubleClickWordLinkKey, true)) return false;

  const std::string range = event.getValueJS("text-range");
  std::string reference;
  bool lemma = false;
  if (!range.empty()) {
    const bool lemmaWordLink =
        services_.defaults == nullptr || services_.defaults->textValue(kDoubleClickLemmaKey) != "false";
    reswindow::ResourceController* window = eventWindow(event);
    if (window != nullptr && lemmaWordLink) {
      if (const auto references = window->savedRangeReferences(range, "field=lemma")) {
        const auto found = std::find_if(references->begin(), references->end(),
                                        [](const std::string& r) { return beginsWithTextType(r); });
        if (found != references->end()) {
          reference = *found;
          lemma = true;
        }
      }
    }
  } else {
    for (int number = 1;; ++number) {
      const std::string candidate = event.getValueJS(numberedKey("ref", number));
      if (candidate.empty()) break;
      if (beginsWithTextType(candidate) &&
          event.getValueJS(numberedKey("fields", number)).find("lemma") != std::string::npos) {
        lemma = true;
        reference = event.getValueJS("ref");
        break;
      }
    }
  }
  if (reference.empty()) reference = event.getValueJS("ref");
  if (reference.empty()) return false;

  VVestamarParameters command("wordlink");
  if (lemma) {
    // Without a range the lemma WordLink reads what it can of the event.
    command = range.empty() ? VVestamarParameters(event.render()) : VVestamarParameters("macro");
    command.setValue("macro", "");
    if (!range.empty()) command.setValue(range, "text-range");
    command.setValue("ExecuteLemmaWordLink", "name");
  }
  command.setValue(reference, "ref");
  command.setValue("SystemProgress", "job");
  setTargetFromModifierKeys(event, command);
  return forwardExecuteCommand(event, command);
}

bool VApplicationState::executeUserEventRclick(const VVestamarParameters& event) {
  hideTipWindow();
  VVestamarParameters copy(event.render());
  if (held(event, "control-key")) {
    copy.setValue("info", "");
    copy.setValue("render", "type");
  } else {
    copy.setValue("menu", "");
  }
  return executeCommand(copy);
}

bool VApplicationState::executeUserEventOut(const VVestamarParameters& event) {
  // The pop-up window stays: the pointer leaves the text on its way there.
  if (tipWindow_ && tipWindow_->isVisible()) tipWindow_->orderOut();
  return forwardExecuteCommand(event, VVestamarParameters("status|type=clear"));
}

bool VApplicationState::executeUserEventOverHover(const VVestamarParameters& event) {
  if (tipWindow_ && tipWindow_->isVisible()) tipWindow_->orderOut();
  const std::string eventName = event.getValueJS("event");
  const bool over = eventName == "over";

  // A visible information window follows the pointer, but not while Control
  // holds it nor just after the user asked it for something.
  reports::InformationWindow* info = frontend::isRegistered<reports::Reports>()
                                         ? frontend::implementation<reports::Reports>().informationWindow()
                                         : nullptr;
  if (info != nullptr && info->isVisible() &&
      (platform::currentDevice().currentModifierFlags() & platform::kControlKeyMask) == 0 &&
      tickCount() - lastInfoWindowTickCount_ > kInfoFollowPause) {
    VVestamarParameters follow(event.render());
    follow.setValue("info", "");
    follow.setValue("render", "type");
    follow.setValue("no", "activate");
    follow.setValue("yes", "auto-context");
    follow.deleteValue("event");
    executeCommand(follow);
  }

  std::vector<std::string> references;
  const std::string range = event.getValueJS("text-range");
  if (!range.empty()) {
    if (reswindow::ResourceController* window = eventWindow(event)) {
      const std::optional<std::string> text = window->savedRangeText(range, "plain-lang");
      if (text && !text->empty() && frontend::isRegistered<bridge::DataTypeManager>()) {
        std::string parsed = frontend::implementation<bridge::DataTypeManager>().parse("text", *text, "en").reference;
        if (!parsed.empty()) references.push_back(std::move(parsed));
      }
      if (auto listed = window->savedRangeReferences(range, "hidable-text=no")) {
        references.insert(references.end(), listed->begin(), listed->end());
      }
    }
  } else {
    for (int number = 1;; ++number) {
      std::string reference = event.getValueJS(numberedKey("ref", number));
      if (reference.empty()) break;
      references.push_back(std::move(reference));
    }
  }

  bridge::WordLinkHandler* wordLink = frontend::isRegistered<bridge::WordLinkHandler>()
                                          ? &frontend::implementation<bridge::WordLinkHandler>()
                                          : nullptr;
  // The verb stays first whatever is set after it.
  VVestamarParameters next("status|type=render");
  next.setValue(eventName, "event");
  int found = 0;
  int level = 0;
  for (const std::string& reference : references) {
    const std::size_t point = reference.find('.');
    if (point == std::string::npos || wordLink == nullptr) continue;
    // Word numbers are positions, never something to show.
    if (std::string_view(reference).substr(0, point) == "wn") continue;
    const std::optional<bridge::WordLinkDataType> type = wordLink->dataTypeForReference(reference);
    if (!type) continue;
    const std::string& action = over ? type->overAction : type->hoverAction;
    if (action.empty()) continue;
    next.setValue(reference, numberedKey("ref", ++found));
    level = std::max(level, actionLevel(action));
  }
  if (found == 0) return false;
  constexpr const char* kVerbs[] = {nullptr, "status", "tip", "popup", "info"};
  next.setValue(level == 0 ? (over ? "status" : "tip") : kVerbs[level], "");
  return forwardExecuteCommand(event, next);
}

}  // namespace shell

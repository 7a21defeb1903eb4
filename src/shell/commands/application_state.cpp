/*
 * Looks up the verb of a command string in a table and calls the matching handler, with a cap on
 * how deep handlers may call back in. The lookup has two steps, verb to handler name and name to
 * member function, so two verbs can share one handler. Forwarded commands take the same path once
 * the event's values are laid over them. Delayed work here, such as making the tip windows or
 * showing the progress panel, goes through one timer helper, whose pending ids the destructor
 * cancels. The rest parses typed references and answers for the front window, the last click and
 * the last jump target.
 */
#include "shell/commands/application_state.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "core/log/log.h"
#include "frontend/registry.h"
#include "platform/folders.h"
#include "shell/commands/command_log.h"
#include "shell/commands/lemma_records.h"

namespace shell {
namespace {

using reswindow::ResourceController;

// The verb table: every verb of the command strings and the name of its
// handler (kHandlers below).
constexpr std::pair<std::string_view, std::string_view> kVerbs[] = {
    {"wordlink", "executeCommandWordLink:"}, {"jump", "executeCommandJump:"},
    {"report", "executeCommandReport:"},     {"tip", "executeCommandTip:"},
    {"user", "executeCommandUser:"},         {"command", "executeCommandCommand:"},
    {"web", "executeCommandWeb:"},           {"info", "executeCommandInfo:"},
    {"click", "executeUserEventClick:"},     {"dblclick", "executeUserEventDblclick:"},
    {"rclick", "executeUserEventRclick:"},   {"over", "executeUserEventOverHover:"},
    {"out", "executeUserEventOut:"},         {"hover", "executeUserEventOverHover:"},
    {"menu", "executeCommandMenu:"},         {"dialog-bar", "executeCommandDialogBar:"},
    {"macro", "executeCommandMacro:"},       {"native", "executeCommandNative:"},
    {"popup", "executeCommandPopup:"},       {"search-results", "executeCommandSearchResults:"},
    {"status", "executeCommandStatus:"},     {"cue", "executeCommandCue:"},
};

// The keys a forwarded command takes from the event, in this order.
constexpr std::string_view kForwardedKeys[] = {"source", "target", "x", "y", "show"};

// The result is a view into `text` and lives only as long as it. Text of nothing but blanks gives
// an empty view; past that check a last non-blank is sure to exist, so the length cannot wrap.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The whole text must be a decimal integer: "120" gives 120, while "12px", " 12", "1.5", an empty
// text and an absent one give -1. A real "-1" looks the same as a missing value.
double coordinate(const std::optional<std::string>& text) {
  if (!text) return -1;
  long value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size() ? static_cast<double>(value) : -1;
}

}  // namespace

double secondsSinceEpoch() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

VApplicationState::VApplicationState(ApplicationStateServices services) : services_(services) {
  logCommand(kLogInfo, "Initializing command executor");
  for (const auto& [verb, handler] : kVerbs) commandMap_.emplace(verb, handler);
  // A file that cannot be opened is no error here: nothing is copied and the parser gets an empty
  // text.
  std::ifstream overrides(platform::Folders::systemData() / "Commands" / "lemma-resource-overrides.txt");
  std::ostringstream text;
  text << overrides.rdbuf();
  lemmaResourceOverrideMap_ = parseLemmaOverrides(text.str());
  lastInfoWindowTickCount_ = tickCount();
  after(kWindowsDelay, [this] { initializeWindows(); });
}

// Ends the WordLink threads first, while the members they use still exist. The timers follow,
// because each pending callback holds a bare `this`.
VApplicationState::~VApplicationState() {
  endWordLinks();
  for (platform::TimerId timer : timers_) services_.loop.cancel(timer);
}

platform::TimerId VApplicationState::after(std::chrono::milliseconds delay, std::function<void()> work) {
  // The id is known only once the loop has returned it, after the callback is built, so both share
  // it through this cell and the callback reads it when it fires.
  auto id = std::make_shared<platform::TimerId>(0);
  *id = services_.loop.after(delay, [this, id, work = std::move(work)] {
    // Forgotten before the work runs, so `timers_` holds only pending timers even when the work
    // schedules another one.
    timers_.erase(*id);
    work();
  });
  timers_.insert(*id);
  return *id;
}

VApplicationState::Handler VApplicationState::handlerNamed(std::string_view name) const {
  // The table sits inside the member because `Handler` is a private type. A verb added to kVerbs
  // needs its handler name here too, spelled the same.
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"executeCommandJump:", &VApplicationState::executeCommandJump},
      {"executeCommandCue:", &VApplicationState::executeCommandCue},
      {"executeCommandReport:", &VApplicationState::executeCommandReport},
      {"executeCommandSearchResults:", &VApplicationState::executeCommandSearchResults},
      {"executeCommandWordLink:", &VApplicationState::executeCommandWordLink},
      {"executeCommandTip:", &VApplicationState::executeCommandTip},
      {"executeCommandPopup:", &VApplicationState::executeCommandPopup},
      {"executeCommandInfo:", &VApplicationState::executeCommandInfo},
      {"executeCommandStatus:", &VApplicationState::executeCommandStatus},
      {"executeCommandMenu:", &VApplicationState::executeCommandMenu},
      {"executeCommandWeb:", &VApplicationState::executeCommandWeb},
      {"executeCommandDialogBar:", &VApplicationState::executeCommandDialogBar},
      {"executeCommandCommand:", &VApplicationState::executeCommandCommand},
      {"executeCommandMacro:", &VApplicationState::executeCommandMacro},
      {"executeCommandNative:", &VApplicationState::executeCommandNative},
      {"executeCommandUser:", &VApplicationState::executeCommandUser},
      {"executeUserEventClick:", &VApplicationState::executeUserEventClick},
      {"executeUserEventDblclick:", &VApplicationState::executeUserEventDblclick},
      {"executeUserEventRclick:", &VApplicationState::executeUserEventRclick},
      {"executeUserEventOut:", &VApplicationState::executeUserEventOut},
      {"executeUserEventOverHover:", &VApplicationState::executeUserEventOverHover},
  };
  for (const auto& [handlerName, handler] : kHandlers)
    if (handlerName == name) return handler;
  // Null sends the caller to its "Unhandled command" warning.
  return nullptr;
}

bool VApplicationState::executeCommandString(std::string_view command) {
  return executeCommand(VVestamarParameters(command));
}

bool VApplicationState::executeCommand(const VVestamarParameters& command) {
  // The verb is the value stored under the empty key. The map lookup below is exact, so case
  // counts.
  std::optional<std::string> verb = command.getValue("");
  if (!verb) {
    logCommand(kLogWarning, "Could not determine command: " + command.render());
    return false;
  }
  if (auto entry = commandMap_.find(*verb); entry != commandMap_.end()) {
    logCommand(kLogInfo, "Executing command: " + command.render());
    if (Handler handler = handlerNamed(entry->second)) {
      // A handler that runs commands from inside its own could otherwise
      // recurse until the stack breaks.
      if (depth_ >= kMaxNesting) {
        logCommand(kLogWarning, "Command nesting too deep: " + command.render());
        return false;
      }
      // Counts the level down again on every way out of the handler, an exception included. With a
      // limit of 32, the 32nd nested command still runs, with `depth_` at 32, and the 33rd is
      // refused.
      struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
      } nested(depth_);
      return (this->*handler)(command);
    }
  }
  logCommand(kLogWarning, "Unhandled command: " + command.render());
  return false;
}

bool VApplicationState::forwardExecuteCommand(const VVestamarParameters& event, const VVestamarParameters& command) {
  // Rendered and parsed again to get a copy that can be changed; the caller's command stays as it
  // was.
  VVestamarParameters forwarded(command.render());
  for (std::string_view key : kForwardedKeys) {
    std::string value = event.getValueJS(key);
    // An empty event value leaves the command's own in place: an event with x=10 and no y, over a
    // command with x=1 and y=2, runs with x=10 and y=2.
    if (!value.empty()) forwarded.setValue(value, key);
  }
  // Goes through the normal entry, so a forwarded command counts towards the nesting limit.
  return executeCommand(forwarded);
}

std::optional<std::string> VApplicationState::parseReference(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view reference = *text;
  // The bracket may stand anywhere, and text before it is dropped from the parsed parts. In
  // "[en]Bible:John 3:16" the bracket closes at 3 and the first colon after it is at 9, which
  // gives "en", "Bible" and "John 3:16"; later colons stay in the value.
  std::size_t open = reference.find('[');
  if (open == std::string_view::npos) return text;
  std::size_t close = reference.find(']', open + 1);
  if (close == std::string_view::npos) return text;
  std::size_t colon = reference.find(':', close + 1);
  if (colon == std::string_view::npos) return text;
  std::string language(trimmed(reference.substr(open + 1, close - open - 1)));
  std::string alias(trimmed(reference.substr(close + 1, colon - close - 1)));
  std::string value(trimmed(reference.substr(colon + 1)));

  // Stays empty when no data type manager is registered, so that case ends in the same warning and
  // empty result as an unknown alias.
  std::string dataType;
  if (frontend::isRegistered<bridge::DataTypeManager>())
    dataType = frontend::implementation<bridge::DataTypeManager>().getDataTypeFromAlias(alias, language);
  if (dataType.empty()) {
    // Parsing without a data type would stop the command with an internal
    // error; a reference that names none simply is not one.
    logCommand(kLogWarning,
               "Could not find a data type for the alias '" + alias + "' in the language '" + language + "': " + *text);
    return std::nullopt;
  }
  // Reached only with a data type in hand, which means the manager is registered.
  return frontend::implementation<bridge::DataTypeManager>().parse(dataType, value, language).reference;
}

// Can be called again: a window that exists is kept. Without registered resource windows both
// pointers stay as they are, so users of them must test for null.
void VApplicationState::initializeWindows() {
  if (!frontend::isRegistered<reswindow::ResourceWindows>()) return;
  auto& windows = frontend::implementation<reswindow::ResourceWindows>();
  // A tip command may come first (one given on the command line runs with
  // start-up): the windows it made stay.
  if (!popupWindow_) popupWindow_ = windows.makeTooltipWindow(reswindow::ResourceWindows::TooltipForm::kPopup);
  if (!tipWindow_) tipWindow_ = windows.makeTooltipWindow(reswindow::ResourceWindows::TooltipForm::kTip);
}

// The windows are only ordered out, not destroyed, so a later tip can use them again.
void VApplicationState::hideTipWindow() {
  if (popupWindow_ && popupWindow_->isVisible()) popupWindow_->orderOut();
  if (tipWindow_ && tipWindow_->isVisible()) tipWindow_->orderOut();
}

// Each coordinate is read on its own; before any contextual click the point is -1, -1.
platform::ViewPoint VApplicationState::latestContextualClickPoint() const {
  return {coordinate(contextualMenuClickX_), coordinate(contextualMenuClickY_)};
}

// The kind check must come before the cast, since static_cast tests nothing at run time.
ResourceController* VApplicationState::frontResourceWindow() {
  if (!services_.windows.frontWindowIsResource()) return nullptr;
  return static_cast<ResourceController*>(services_.windows.frontWindowController());
}

void VApplicationState::setStatusBarText(const std::optional<std::string>& text) {
  if (ResourceController* front = frontResourceWindow()) front->setStatusTextValue(text.value_or(std::string()));
}

// Looked up by key on each call, so callers should not keep the pointer.
ResourceController* VApplicationState::lastTargetWindowController() {
  return lastTargetWindowKey_.empty() ? nullptr : services_.windows.resourceControllerForName(lastTargetWindowKey_);
}

// The timer shares ownership of the job, so its status can still be read when the delay is over,
// even if the run has ended by then.
void VApplicationState::startSystemProgressTimer(std::shared_ptr<JobCallback> job) {
  after(kProgressDelay, [this, job = std::move(job)] { showWordLinkCancelDialog(job); });
}

// Stops quietly once the job is no longer running, which also ends the chain of rechecks.
void VApplicationState::showWordLinkCancelDialog(const std::shared_ptr<JobCallback>& job) {
  if (!job || job->jobStatus() != JobCallback::kRunning || services_.progress == nullptr) return;
  if (!services_.progress->isDisplayingSystemProgress()) {
    services_.progress->displaySystemProgressPanel(job);
    return;
  }
  logCommand(kLogWarning, "Resetting job callback timer");
  // The panel is taken, so this looks again every second. A job whose first check at 3 s finds the
  // panel busy, and which is still running when it comes free at 4.5 s, gets it at 5 s.
  after(kProgressRecheck, [this, job] { showWordLinkCancelDialog(job); });
}

}  // namespace shell

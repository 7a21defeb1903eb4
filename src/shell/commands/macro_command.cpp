// The verb macro: the date and web macros of resource links, the lemma
// WordLink of a double-clicked word in a tagged text, and the passage guide
// of a Bible verb.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "frontend/bridge.h"
#include "shell/commands/application_state.h"
#include "shell/commands/command_log.h"
#include "shell/commands/lemma_records.h"

namespace shell {
namespace {

constexpr std::string_view kMacroPrefix = "hvrmacro.";
constexpr std::string_view kGoToURL = "GoToURL(";
// GoToURL, "(", a quote, the address, a quote, ")".
constexpr std::size_t kGoToURLHead = 9;
constexpr std::size_t kGoToURLTail = 2;

bool unrecognizedMacro(const std::string& name) {
  logCommand(kLogWarning, "Unrecognized macro name: " + name);
  return false;
}

}  // namespace

// Dispatches on the macro's name. For ExecuteHVRMacro the real call sits inside ref, as a
// parameter list of its own after the prefix.
bool VApplicationState::executeCommandMacro(const VVestamarParameters& command) {
  const std::string name = command.getValueJS("name");
  if (name == "ExecuteHVRMacro") {
    const std::string reference = command.getValueJS("ref");
    if (reference.rfind(kMacroPrefix, 0) != 0) return unrecognizedMacro(name);
    const VVestamarParameters macro(std::string_view(reference).substr(kMacroPrefix.size()));
    const std::string call = macro.getValueJS("data");
    // The argument decides whether the position carries AM or PM. The resource is read from the
    // inner list, not from the command itself.
    if (call == "GoToToday(1)" || call == "GoToToday(0)") return macroGoToToday(call == "GoToToday(1)", macro.getValueJS("res"));
    if (call.rfind(kGoToURL, 0) == 0) {
      // A call too short to hold an address has none.
      if (call.size() < kGoToURLHead + kGoToURLTail) {
        logCommand(kLogWarning, "Invalid URL in macro: " + call);
        return false;
      }
      // Cuts nine characters from the front and two from the end: GoToURL("abc") has 14
      // characters, which leaves 14 - 9 - 2 = 3, the address abc.
      return macroGoToURL(call.substr(kGoToURLHead, call.size() - kGoToURLHead - kGoToURLTail));
    }
    logCommand(kLogWarning, "Unrecognized macro command: " + call);
    return false;
  }
  if (name == "ExecuteLemmaWordLink") {
    // Counts as handled even when no lemma is found; a failure shows only in the log.
    executeLemmaWordLink(command);
    return true;
  }
  if (name == "DoBibleVerbPassageGuide") {
    // Builds a complete report command with the macro's ref as its passage and hands back that
    // command's result.
    VVestamarParameters guide("report|name=ReportPassageGuide|action=generate");
    guide.setValue(command.getValueJS("ref"), "passage");
    return executeCommand(guide);
  }
  return unrecognizedMacro(name);
}

// Builds a position from today's local date and jumps to it in the given resource. Without a
// resource it does nothing, and it reports the macro as handled either way, whatever the jump
// returned.
bool VApplicationState::macroGoToToday(bool withHalfDay, const std::string& resourceID) {
  if (resourceID.empty()) return true;
  // services_.now, when set, takes the place of the system clock.
  const std::time_t now =
      std::chrono::system_clock::to_time_t(services_.now ? services_.now() : std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char position[32];
  // tm_mon counts from 0, hence the + 1. The fifth of March at nine in the morning gives
  // "d0305AM", or "d0305" without the half day.
  std::snprintf(position, sizeof position, "d%02d%02d%s", local.tm_mon + 1, local.tm_mday,
                withHalfDay ? (local.tm_hour < 12 ? "AM" : "PM") : "");
  VVestamarParameters jump("jump");
  jump.setValue(resourceID, "res");
  jump.setValue(position, "pos");
  executeCommand(jump);
  return true;
}

bool VApplicationState::macroGoToURL(const std::string& address) {
  if (!openWebAddress(address)) logCommand(kLogWarning, "Invalid URL in macro: " + address);
  return false;
}

// Loads the saved range, turns its elements into lemma records and runs a wordlink command for the
// best one. A range that cannot be loaded or has no elements is logged as an error.
void VApplicationState::executeLemmaWordLink(const VVestamarParameters& command) {
  auto fail = [&] {
    if (LogLevelEnabled(kLogError))
      VLogMessage(kLogError, "ExecuteLemmaWordLink", "Parameter 'text-range' not found: " + command.render());
  };
  std::string saved = command.getValueJS("text-range");
  // A single leading bar is dropped before the text is used, both for reading the id and for
  // loading the range.
  if (!saved.empty() && saved.front() == '|') saved.erase(0, 1);
  const std::string rangeResourceID = VVestamarParameters(saved).getValueJS("id");
  const std::optional<std::string> given = command.getValue("res");
  // A res in the command outranks the range's own id even when it is empty, and an empty one then
  // ends in the failure below.
  const std::string resourceID = given ? *given : rangeResourceID;
  std::shared_ptr<bridge::ResourceObject> resource;
  std::shared_ptr<bridge::TextRangeObject> range;
  if (!saved.empty() && !resourceID.empty()) resource = services_.catalogue.forcedOpenResource(resourceID);
  if (resource) range = resource->loadRangeFromString(saved);
  if (!range) {
    VESTAMAR_PORT_NOTICE();
    fail();
    return;
  }
  const std::string options = "hyperlink-promote=no|hidable-text=no";
  const std::vector<bridge::TextRangeObject::Element> elements = range->getElements(&options);
  if (elements.empty()) {
    fail();
    return;
  }
  std::vector<LemmaElement> words;
  words.reserve(elements.size());
  for (const bridge::TextRangeObject::Element& element : elements) {
    LemmaElement word{element.reference, element.fields, std::nullopt, {}};
    if (element.range) {
      std::shared_ptr<bridge::ResourceObject> owner = element.range->parentResource();
      // A range is saved and converted by the resource it belongs to; the opened resource stands
      // in when the range names no parent.
      bridge::ResourceObject& of = owner ? *owner : *resource;
      // The saved form serves as the key by which getLemmasFromElements tells whether two elements
      // belong to the same word.
      word.range = of.saveRangeToString(*element.range);
      word.position = of.convertRangeToPosition(*element.range);
    }
    words.push_back(std::move(word));
  }
  const std::vector<LemmaRecord> records = getLemmasFromElements(words);
  const LemmaRecord* best = bestLemma(records);
  // Elements without any lemma are no error, so this ends without a log line. best points into
  // records, which therefore has to stay alive until the link is built.
  if (best == nullptr) return;

  // Starts from the whole command so that its other parameters carry over. The macro's name is
  // removed and the verb, kept under the empty key, becomes wordlink.
  VVestamarParameters wordLink(command.render());
  wordLink.deleteValue("name");
  wordLink.setValue("wordlink", "");
  // A "res" the command gives stays as it is; only the range's resource is
  // looked up in the overrides.
  if (!wordLink.hasValue("res")) {
    // The map is asked with the ID from the saved range; a resource without an entry is used as it
    // is.
    auto overridden = lemmaResourceOverrideMap_.find(rangeResourceID);
    wordLink.setValue(overridden == lemmaResourceOverrideMap_.end() ? rangeResourceID : overridden->second, "res");
  }
  wordLink.setValue(best->reference, "ref");
  if (!best->wordNumber.empty()) wordLink.setValue(best->wordNumber, "override");
  executeCommand(wordLink);
}

}  // namespace shell

/*
 * Calls named functions in a report page's script and turns their answers into C++ values. The
 * typed methods go through call(), which asks for the engine afresh each time and reduces a
 * missing engine and a failed script to the same empty optional. They then check the kind of the
 * answer before they read it.
 */
#include "reports/page_calls.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/log/log.h"
#include "platform/script_engine.h"

namespace reports {

using platform::ScriptValue;
using platform::ScriptValueKind;

PageCalls::PageCalls(EngineSource engine, std::string facility)
    : engine_(std::move(engine)), facility_(std::move(facility)) {}

std::optional<ScriptValue> PageCalls::call(const std::string& function, std::vector<ScriptValue> arguments) {
  platform::ScriptEngine* engine = engine_ ? engine_() : nullptr;
  if (engine == nullptr) return std::nullopt;
  const platform::ScriptResult result = engine->call(function, arguments);
  if (result.failed()) {
    if (LogLevelEnabled(kLogDebug)) {
      VLogMessage(kLogDebug, facility_, "The page's " + function + " failed: " + result.failure().message);
    }
    return std::nullopt;
  }
  return result.value();
}

void PageCalls::executeAction(const std::string& action) { call("UI.OnExecuteAction", {ScriptValue::string(action)}); }

std::optional<std::string> PageCalls::queryActionText(const std::string& action) {
  std::optional<ScriptValue> answer = call("UI.OnQueryActionText", {ScriptValue::string(action)});
  if (!answer || !answer->isString()) return std::nullopt;
  return answer->asString();
}

std::vector<ScriptValue> PageCalls::queryActionObject(const std::string& list, ScriptValueKind kind) {
  std::vector<ScriptValue> items;
  std::optional<ScriptValue> answer = call("UI.OnQueryActionObject", {ScriptValue::string(list)});
  if (!answer || !answer->isObject()) return items;
  // Asked for again because the call above ran script. The array handle is read only when it
  // belongs to the engine that is current now; otherwise the list is empty.
  platform::ScriptEngine* engine = engine_ ? engine_() : nullptr;
  const platform::ScriptObjectHandle& array = answer->asObject();
  if (engine == nullptr || array.engine() != engine || array.kind() != platform::ScriptObjectKind::Array) return items;
  // The array's length is never asked. With strings wanted, ["a", "b", 3, "c"] gives "a" and "b";
  // past the end, the undefined element stops the loop in the same way.
  for (std::uint32_t index = 0; index < kMaxListLength; ++index) {
    const platform::ScriptResult item = engine->getIndex(array, index);
    if (item.failed() || item.value().kind() != kind) break;
    items.push_back(item.value());
  }
  return items;
}

std::optional<bool> PageCalls::isActionEnabled(const std::string& action) {
  std::optional<ScriptValue> answer = call("UI.OnIsActionEnabled", {ScriptValue::string(action)});
  // Undefined counts as no answer, while null is an answer and reads as false.
  if (!answer || answer->isUndefined()) return std::nullopt;
  // As JavaScript reads a value as a truth value (NaN is false).
  if (answer->isNumber()) return answer->asNumber() != 0 && !std::isnan(answer->asNumber());
  // Only emptiness counts, so "0" is true.
  if (answer->isString()) return !answer->asString().empty();
  return !answer->isNull();
}

std::optional<std::string> PageCalls::linkCommand() {
  std::optional<ScriptValue> answer = call("ReportUI.OnGetLinkCommand", {});
  if (!answer || !answer->isString() || answer->asString().empty()) return std::nullopt;
  return answer->asString();
}

}  // namespace reports

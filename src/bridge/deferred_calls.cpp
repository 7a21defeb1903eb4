#include "bridge/deferred_calls.h"

#include <algorithm>
#include <string>

#include "core/log/log.h"
#include "platform/script_engine.h"

namespace bridge {

using platform::ScriptValue;
using platform::ScriptValueKind;

namespace {

constexpr const char* kDeferredCallsFacility = "Application";

void Log(int level, const std::string& message) {
  if (LogLevelEnabled(level)) VLogMessage(level, kDeferredCallsFacility, message);
}

// The kind of a value as the log names it.
std::string KindName(const ScriptValue& value) {
  switch (value.kind()) {
    case ScriptValueKind::Undefined:
      return "undefined";
    case ScriptValueKind::Null:
      return "null";
    case ScriptValueKind::Boolean:
      return "boolean";
    case ScriptValueKind::Number:
      return "number";
    case ScriptValueKind::String:
      return "string";
    case ScriptValueKind::List:
      return "list";
    case ScriptValueKind::HostObject:
      return value.asHostObject() ? value.asHostObject()->scriptClass().name : "null";
    case ScriptValueKind::Object:
      switch (value.asObject().kind()) {
        case platform::ScriptObjectKind::Function:
          return "function";
        case platform::ScriptObjectKind::Array:
          return "array";
        case platform::ScriptObjectKind::Object:
          return "object";
      }
  }
  return "unknown";
}

}  // namespace

DeferredCalls::~DeferredCalls() {
  for (const Entry& entry : queue_) loop_.cancel(entry.timer);
}

std::int32_t DeferredCalls::callSoon(ScriptValue callback) {
  Log(kLogDebug, "Calling soon: " + KindName(callback));
  // The counter wraps as a signed 32-bit number would, without overflowing.
  const auto cookie = static_cast<std::int32_t>(++counter_);
  const std::uint64_t sequence = nextSequence_++;
  const platform::TimerId timer = loop_.after(kDelay, [this, sequence] { fire(sequence); });
  queue_.push_back(Entry{std::move(callback), cookie, sequence, timer});
  return cookie;
}

void DeferredCalls::cancelCallSoon(std::int32_t cookie) {
  Log(kLogDebug, "Cancelling callsoon: " + std::to_string(cookie));
  const auto found =
      std::find_if(queue_.begin(), queue_.end(), [cookie](const Entry& entry) { return entry.cookie == cookie; });
  if (found == queue_.end()) return;
  loop_.cancel(found->timer);
  queue_.erase(found);
}

void DeferredCalls::processAll() {
  const std::uint64_t end = nextSequence_;
  while (!queue_.empty() && queue_.front().sequence < end) {
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    loop_.cancel(entry.timer);
    call(entry.callback);
  }
}

void DeferredCalls::fire(std::uint64_t sequence) {
  const auto found = std::find_if(queue_.begin(), queue_.end(),
                                  [sequence](const Entry& entry) { return entry.sequence == sequence; });
  if (found == queue_.end()) return;
  ScriptValue callback = std::move(found->callback);
  queue_.erase(found);
  call(callback);
}

void DeferredCalls::call(const ScriptValue& callback) {
  if (!callback.isObject()) {
    Log(kLogError, "Improper class in CallSoon callback: " + KindName(callback));
    return;
  }
  platform::ScriptEngine* engine = callback.asObject().engine();
  if (engine == nullptr) {
    Log(kLogDebug, "Dropping callback of a closed page");
    return;
  }
  Log(kLogDebug, "Firing next callback: " + KindName(callback));
  const auto result = engine->callObject(callback.asObject(), "call", {});
  if (result.failed()) Log(kLogError, "CallSoon callback failed: " + result.failure().message);
}

}  // namespace bridge

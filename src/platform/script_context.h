// A JavaScript context of its own (JavaScriptCore through its GLib API): the
// scripts evaluated in it, its globals and the host objects handed to it.
// Contexts see nothing of each other.
//
// Create, use and destroy a context on the main thread (see main_thread.h).
// Script errors never escape as exceptions: evaluate() and call() answer a
// ScriptResult that holds either the value or the failure with its message
// and line. Each evaluate() or call() has a time limit; a script that runs
// past it is stopped, answers a failure, and the context serves the next call.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/script_value.h"

namespace platform {

struct ScriptFailure {
  std::string message;
  unsigned line = 0;  // 0 when the script gave none
  bool timedOut = false;
};

class ScriptResult {
 public:
  static ScriptResult success(ScriptValue value) { return ScriptResult(std::move(value), std::nullopt); }
  static ScriptResult failure(ScriptFailure failure) { return ScriptResult({}, std::move(failure)); }

  bool failed() const { return failure_.has_value(); }
  const ScriptValue& value() const { return value_; }
  const ScriptFailure& failure() const { return *failure_; }

 private:
  ScriptResult(ScriptValue value, std::optional<ScriptFailure> failure)
      : value_(std::move(value)), failure_(std::move(failure)) {}
  ScriptValue value_;
  std::optional<ScriptFailure> failure_;
};

class ScriptContext {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{5000};

  // The time limit of every evaluate() and call() of every context in the
  // process. The engine reads it when the first context is created: later it
  // can no longer change, and the call answers false (true when it asks for
  // the limit already in force).
  static bool setTimeLimit(std::chrono::milliseconds limit);
  static std::chrono::milliseconds timeLimit();

  ScriptContext();
  ~ScriptContext();
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  // Runs `source` as a script named `sourceName` (its lines count from 1).
  ScriptResult evaluate(std::string_view source, std::string_view sourceName);

  void setGlobal(const std::string& name, const ScriptValue& value);
  ScriptValue global(const std::string& name);
  bool hasFunction(const std::string& name);

  // Calls the global function `name`. A missing function is a failure too;
  // test hasFunction() first to tell the two apart.
  ScriptResult call(const std::string& name, std::span<const ScriptValue> arguments);

  struct Engine;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform

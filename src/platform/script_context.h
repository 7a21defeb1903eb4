// A JavaScript context of its own (JavaScriptCore through its C API): the
// scripts evaluated in it, its globals and the host objects handed to it.
// Contexts see nothing of each other.
//
// Create, use and destroy a context on the main thread (see main_thread.h).
// Script errors never escape as exceptions: every call answers a ScriptResult
// that holds either the value or the failure with its message and line. Each
// call into the script has a time limit; a script that runs past it is
// stopped, answers a failure, and the context serves the next call.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/script_engine.h"

namespace platform {

class ScriptContext final : public ScriptEngine {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{5000};

  // The time limit of every evaluate() and call() of every context in the
  // process. The engine reads it when the first context is created: later it
  // can no longer change, and the call answers false (true when it asks for
  // the limit already in force).
  static bool setTimeLimit(std::chrono::milliseconds limit);
  static std::chrono::milliseconds timeLimit();

  ScriptContext();
  ~ScriptContext() override;

  ScriptResult evaluate(std::string_view source, std::string_view sourceName) override;

  void setGlobal(const std::string& name, const ScriptValue& value) override;
  ScriptValue global(const std::string& name) override;
  bool hasFunction(const std::string& name);

  // A missing function is a failure too; test hasFunction() first to tell
  // the two apart.
  ScriptResult call(const std::string& name, std::span<const ScriptValue> arguments) override;

  ScriptResult callObject(const ScriptObjectHandle& object, std::string_view method,
                          std::span<const ScriptValue> arguments) override;
  ScriptResult getProperty(const ScriptObjectHandle& object, const std::string& key) override;
  ScriptResult getIndex(const ScriptObjectHandle& object, std::uint32_t index) override;
  void release(std::uint64_t id) noexcept override;

  struct Engine;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform

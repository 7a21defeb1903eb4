// The one face of a JavaScript engine that the host's script objects are
// written against: an in-process context (script_context.h) or a page in a
// web view. Every call runs on the main thread; no C++ exception thrown by a
// host object crosses the engine, and a failed call leaves the engine ready
// for the next one.
#pragma once

#include <cstdint>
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

class ScriptEngine {
 public:
  virtual ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Runs `source` as a script named `sourceName` (its lines count from 1).
  virtual ScriptResult evaluate(std::string_view source, std::string_view sourceName) = 0;

  virtual void setGlobal(const std::string& name, const ScriptValue& value) = 0;
  virtual ScriptValue global(const std::string& name) = 0;

  // Calls the global function `name`, or with a dotted name ("UI.OnExecuteAction")
  // the method of the object the path before it names; a missing function is
  // a failure.
  virtual ScriptResult call(const std::string& name, std::span<const ScriptValue> arguments) = 0;

  // Calls a kept script object: the function itself when `method` is empty,
  // else its method `method` with the object as `this`. A handle of another
  // engine, or one whose engine is gone, is a failure.
  virtual ScriptResult callObject(const ScriptObjectHandle& object, std::string_view method,
                                  std::span<const ScriptValue> arguments) = 0;
  virtual ScriptResult getProperty(const ScriptObjectHandle& object, const std::string& key) = 0;
  virtual ScriptResult getIndex(const ScriptObjectHandle& object, std::uint32_t index) = 0;

  // Lets go of the script object behind a handle id. The last copy of a
  // handle calls it; an id already released is ignored.
  virtual void release(std::uint64_t id) noexcept = 0;

 protected:
  ScriptEngine();

  // A handle on the engine's entry `id`.
  ScriptObjectHandle makeHandle(std::uint64_t id, ScriptObjectKind kind);
  // True when the handle is this engine's.
  bool owns(const ScriptObjectHandle& handle) const { return handle && handle.engine() == this; }
  // Handles still held elsewhere go dead and release nothing more. A derived
  // engine calls it first in its destructor.
  void disownHandles() noexcept;

 private:
  std::shared_ptr<ScriptEngine*> anchor_;
};

}  // namespace platform

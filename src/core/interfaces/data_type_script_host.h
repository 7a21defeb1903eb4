// What the front end lends the scripts of data types written in JavaScript:
// the application's script utilities and script log, and the front end's one
// data type manager. The program registers its host when it makes the
// application object; until then (and in engine tests and tools) those
// scripts see no script utilities, a log object of their own and a manager
// over the engine's manager that made their data type.
#pragma once

#include <atomic>
#include <memory>

#include "platform/script_value.h"

class DIQelScriptUtil;

class IDataTypeScriptHost {
 public:
  virtual ~IDataTypeScriptHost() = default;
  // The application's script utilities (`ScriptUtil`), or null.
  virtual platform::ScriptValue scriptUtil() = 0;
  // The same utilities for engine callers, kept by the host; or null.
  virtual DIQelScriptUtil* scriptUtilComponent() = 0;
  // The application's script log (`ScriptLog`), or null.
  virtual platform::ScriptValue scriptLog() = 0;
  // The front end's shared data type manager (a
  // DataTypeStockImpl::VDataTypeManager), or null (then the scripts get a
  // manager over their data type's engine manager). Main thread.
  virtual std::shared_ptr<platform::ScriptHostObject> dataTypeManager() = 0;
};

namespace data_type_script_detail {
inline std::atomic<IDataTypeScriptHost*>& HostSlot() {
  static std::atomic<IDataTypeScriptHost*> host{nullptr};
  return host;
}
}  // namespace data_type_script_detail

// Not owned; null removes the host. Registered on the main thread; engine
// callers on other threads only read it.
inline void RegisterDataTypeScriptHost(IDataTypeScriptHost* host) { data_type_script_detail::HostSlot() = host; }
inline IDataTypeScriptHost* GetDataTypeScriptHost() { return data_type_script_detail::HostSlot().load(); }

// What the program lends the scripts of data types written in JavaScript
// (core/interfaces/data_type_script_host.h): the application's script
// utilities and script log and the front end's shared data type manager.
// Made over the application object once it exists; registers itself while
// it lives.
#pragma once

#include <memory>

#include "core/interfaces/data_type_script_host.h"
#include "core/interfaces/unknown.h"

namespace bridge {

class VApplication;

class DataTypeScriptHost final : public IDataTypeScriptHost {
 public:
  // Main thread. The application may go first: the host then lends nothing
  // but the manager.
  explicit DataTypeScriptHost(const std::shared_ptr<VApplication>& application);
  ~DataTypeScriptHost() override;
  DataTypeScriptHost(const DataTypeScriptHost&) = delete;
  DataTypeScriptHost& operator=(const DataTypeScriptHost&) = delete;

  platform::ScriptValue scriptUtil() override;
  DIQelScriptUtil* scriptUtilComponent() override;
  platform::ScriptValue scriptLog() override;
  std::shared_ptr<platform::ScriptHostObject> dataTypeManager() override;

 private:
  std::weak_ptr<VApplication> application_;
  std::unique_ptr<IUnknown> scriptUtilComponent_;
};

}  // namespace bridge

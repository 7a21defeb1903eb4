/*
 * Registers itself as the place where data type scripts find the application's utilities, its log
 * and the shared manager. Script objects are looked up through a weak reference at each call,
 * while the utilities' engine component is made once and kept.
 */
#include "bridge/data_type_script_host.h"

#include "bridge/application.h"
#include "bridge/data_type_bridge.h"
#include "bridge/script_util.h"
#include "core/com/component.h"
#include "core/interfaces/datatype_script.h"
#include "core/script/script_log.h"

namespace bridge {

namespace {

// The application's utilities as engine callers receive them; they keep the
// script object alive.
class CApplicationScriptUtil final : public Component<CApplicationScriptUtil, DIQelScriptUtil> {
 public:
  explicit CApplicationScriptUtil(std::shared_ptr<VScriptUtil> utilities) : utilities_(std::move(utilities)) {}

 private:
  std::shared_ptr<VScriptUtil> utilities_;
};

}  // namespace

// Registration comes last, when both members are ready to be used. The component exists only if
// the application has its utilities by now.
DataTypeScriptHost::DataTypeScriptHost(const std::shared_ptr<VApplication>& application)
    : application_(application),
      scriptUtilComponent_(application && application->scriptUtil()
                               ? static_cast<DIQelScriptUtil*>(new CApplicationScriptUtil(application->scriptUtil()))
                               : nullptr) {
  RegisterDataTypeScriptHost(this);
}

DataTypeScriptHost::~DataTypeScriptHost() {
  // A newer host may have registered since; clearing the entry regardless would remove that one.
  if (GetDataTypeScriptHost() == this) RegisterDataTypeScriptHost(nullptr);
}

platform::ScriptValue DataTypeScriptHost::scriptUtil() {
  const auto application = application_.lock();
  if (!application || !application->scriptUtil()) return platform::ScriptValue::null();
  return platform::ScriptValue::hostObject(application->scriptUtil());
}

// The host keeps ownership. The component holds the utilities strongly, so it remains available
// after the application has gone.
DIQelScriptUtil* DataTypeScriptHost::scriptUtilComponent() {
  return InterfaceCast<DIQelScriptUtil>(scriptUtilComponent_.get());
}

platform::ScriptValue DataTypeScriptHost::scriptLog() {
  const auto application = application_.lock();
  if (!application || !application->scriptLog()) return platform::ScriptValue::null();
  return platform::ScriptValue::hostObject(application->scriptLog());
}

std::shared_ptr<platform::ScriptHostObject> DataTypeScriptHost::dataTypeManager() {
  return SharedDataTypeManagerUnlessBeingMade();
}

}  // namespace bridge

#include "platform/script_value.h"

namespace platform {

ScriptValue ScriptValue::null() {
  ScriptValue value;
  value.kind_ = ScriptValueKind::Null;
  return value;
}

ScriptValue ScriptValue::boolean(bool flag) {
  ScriptValue value;
  value.kind_ = ScriptValueKind::Boolean;
  value.boolean_ = flag;
  return value;
}

ScriptValue ScriptValue::number(double number) {
  ScriptValue value;
  value.kind_ = ScriptValueKind::Number;
  value.number_ = number;
  return value;
}

ScriptValue ScriptValue::string(std::string text) {
  ScriptValue value;
  value.kind_ = ScriptValueKind::String;
  value.text_ = std::move(text);
  return value;
}

ScriptValue ScriptValue::stringList(std::vector<std::string> items) {
  ScriptValue value;
  value.kind_ = ScriptValueKind::StringList;
  value.items_ = std::move(items);
  return value;
}

ScriptValue ScriptValue::hostObject(std::shared_ptr<ScriptHostObject> object) {
  if (!object) return null();
  ScriptValue value;
  value.kind_ = ScriptValueKind::HostObject;
  value.object_ = std::move(object);
  return value;
}

ScriptValue ScriptValue::scriptObject() {
  ScriptValue value;
  value.kind_ = ScriptValueKind::Object;
  return value;
}

}  // namespace platform

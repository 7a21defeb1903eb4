/*
 * Gives scripts four log methods and the Enabled property. One template, WriteLog, serves all
 * four: it refuses null or undefined arguments, settles the component name and passes level,
 * component and text to VScriptLog::write, which asks the log level before writing.
 */
#include "core/script/script_log.h"

#include "core/log/log.h"
#include "core/script/script_arguments.h"

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kUnknownComponent = "UnknownComponent";

using script::IsNone;

// Only WriteError takes a component that is not text; the others read a
// number's digits, and anything else is filed as unknown too.
template <int Level>
ScriptValue WriteLog(ScriptHostObject&, Arguments arguments) {
  script::CheckParameter(!IsNone(arguments[0]), "component != nil");
  script::CheckParameter(!IsNone(arguments[1]), "logText != nil");
  std::string component;
  if (arguments[0].isString()) {
    component = arguments[0].asString();
  } else if (Level != kLogError) {
    // The number 42 files under "42"; a boolean gives "" here and so falls to the unknown name
    // below.
    component = script::OptionalText(arguments, 0);
  }
  // An empty string passed as text stays empty; the unknown name is for components that were not
  // text, which at kLogError includes numbers.
  if (component.empty() && !arguments[0].isString()) component = kUnknownComponent;
  VScriptLog::write(Level, component, script::OptionalText(arguments, 1));
  return ScriptValue();
}

const ScriptMethod kScriptLogMethods[] = {
    {"WriteInfo", 2, WriteLog<kLogInfo>},
    {"WriteWarning", 2, WriteLog<kLogWarning>},
    {"WriteDebug", 2, WriteLog<kLogDebug>},
    {"WriteError", 2, WriteLog<kLogError>},
};
const ScriptProperty kScriptLogProperties[] = {
    {"Enabled", [](ScriptHostObject& self) { return ScriptValue::boolean(static_cast<VScriptLog&>(self).loggingEnabled); },
     [](ScriptHostObject& self, const ScriptValue& value) {
       static_cast<VScriptLog&>(self).loggingEnabled = value.asBoolean();
     }},
};
const ScriptClass kScriptLogClass{"VScriptLog", kScriptLogMethods, kScriptLogProperties};

}  // namespace

const ScriptClass& VScriptLog::scriptClass() const { return kScriptLogClass; }

// The level is tested before the prefixed text is built, so a line that is held back costs no
// string work.
void VScriptLog::write(int level, const std::string& component, const std::string& logText) {
  // The text goes as a message, never as a format: "%" stays "%".
  if (LogLevelEnabled(level)) VLogMessage(level, component, "JS: " + logText);
}

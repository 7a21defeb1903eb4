// The script log (`VScriptLog`): pages and data types written in JavaScript
// write to the application's log through it. WriteInfo, WriteWarning,
// WriteDebug and WriteError (component, text) write "JS: " and the text,
// taken literally, under the component as facility, at levels 6, 4, 7 and 3,
// when the log level lets that level through. Enabled reads the object's flag,
// which gates nothing.
#pragma once

#include <string>

#include "platform/script_value.h"

class VScriptLog final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;

  // Writes one line when `level` is let through.
  static void write(int level, const std::string& component, const std::string& logText);

  bool loggingEnabled = true;
};

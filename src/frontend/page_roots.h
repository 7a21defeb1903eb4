// What every window of ours does with its page's script engine: the roots it
// sets on each new window object ("external", "Application" and the
// ActiveXObject shim over it) and calls into page functions by their path
// ("Reload", "UI.OnExecuteAction"), the same on a page in a web view and on
// the in-process engine of headless runs.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/script_engine.h"

namespace frontend {

// Sets "external" to the window's object and "Application" to the
// application object (null when there is none), then defines
// `ActiveXObject(progId)` over Application.CreateActiveXObject. Answers why
// the shim failed, or nothing.
std::optional<std::string> SetPageRoots(platform::ScriptEngine& engine,
                                        std::shared_ptr<platform::ScriptHostObject> external,
                                        std::shared_ptr<platform::ScriptHostObject> application);

// The registered application object as a page holds it; null before the
// program registers one.
std::shared_ptr<platform::ScriptHostObject> SharedApplicationObject();
// The page of a named file through the registered application object;
// nothing before it is registered or when the table names none.
std::optional<std::string> PathForNamedFile(const std::string& name);

// Calls the page function at a dotted path ("UI.OnExecuteAction") with the
// object before its last step as `this`; a missing step is a failure.
platform::ScriptResult CallPageFunction(platform::ScriptEngine& engine, const std::string& path,
                                        std::span<const platform::ScriptValue> arguments);

}  // namespace frontend

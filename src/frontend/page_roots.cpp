/*
 * Sets up the global objects a page's scripts start from and reaches the registered application
 * object for them. SetPageRoots works on whichever engine it is given, while the other two
 * functions answer nothing as long as no application is registered.
 */
#include "frontend/page_roots.h"

#include <utility>

#include "frontend/bridge.h"
#include "frontend/registry.h"

namespace frontend {
namespace {

// Application is looked up when the function is called, so the definition also succeeds while that
// global is null. Because the function returns an object, "new ActiveXObject(...)" yields that
// object too.
constexpr const char* kActiveXDefinition =
    "function ActiveXObject(strObject) { return Application.CreateActiveXObject(strObject); }";

}  // namespace

std::optional<std::string> SetPageRoots(platform::ScriptEngine& engine,
                                        std::shared_ptr<platform::ScriptHostObject> external,
                                        std::shared_ptr<platform::ScriptHostObject> application) {
  engine.setGlobal("external", platform::ScriptValue::hostObject(std::move(external)));
  engine.setGlobal("Application", application ? platform::ScriptValue::hostObject(std::move(application))
                                              : platform::ScriptValue::null());
  platform::ScriptResult shim = engine.evaluate(kActiveXDefinition, "ActiveXObject");
  // Both globals stay set even when the shim fails.
  if (shim.failed()) return shim.failure().message;
  return std::nullopt;
}

std::shared_ptr<platform::ScriptHostObject> SharedApplicationObject() {
  // The check comes first because sharedInstance throws on an empty slot.
  return isRegistered<bridge::Application>() ? bridge::Application::sharedInstance().pageObject() : nullptr;
}

std::optional<std::string> PathForNamedFile(const std::string& name) {
  if (!isRegistered<bridge::Application>()) return std::nullopt;
  return bridge::Application::sharedInstance().pathForNamedFile(name);
}

}  // namespace frontend

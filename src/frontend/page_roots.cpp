#include "frontend/page_roots.h"

#include <utility>

#include "frontend/bridge.h"
#include "frontend/registry.h"

namespace frontend {
namespace {

constexpr const char* kActiveXDefinition =
    "function ActiveXObject(strObject) { return Application.CreateActiveXObject(strObject); }";

platform::ScriptResult missing(const std::string& path) {
  return platform::ScriptResult::failure({"no script function named " + path, 0, false});
}

}  // namespace

std::optional<std::string> SetPageRoots(platform::ScriptEngine& engine,
                                        std::shared_ptr<platform::ScriptHostObject> external,
                                        std::shared_ptr<platform::ScriptHostObject> application) {
  engine.setGlobal("external", platform::ScriptValue::hostObject(std::move(external)));
  engine.setGlobal("Application", application ? platform::ScriptValue::hostObject(std::move(application))
                                              : platform::ScriptValue::null());
  platform::ScriptResult shim = engine.evaluate(kActiveXDefinition, "ActiveXObject");
  if (shim.failed()) return shim.failure().message;
  return std::nullopt;
}

std::shared_ptr<platform::ScriptHostObject> SharedApplicationObject() {
  return isRegistered<bridge::Application>() ? bridge::Application::sharedInstance().pageObject() : nullptr;
}

std::optional<std::string> PathForNamedFile(const std::string& name) {
  if (!isRegistered<bridge::Application>()) return std::nullopt;
  return bridge::Application::sharedInstance().pathForNamedFile(name);
}

platform::ScriptResult CallPageFunction(platform::ScriptEngine& engine, const std::string& path,
                                        std::span<const platform::ScriptValue> arguments) {
  const std::size_t last = path.rfind('.');
  if (last == std::string::npos) return engine.call(path, arguments);
  // Walk to the object that holds the function.
  std::size_t start = path.find('.');
  platform::ScriptValue object = engine.global(path.substr(0, start));
  while (start != last) {
    if (!object.isObject()) return missing(path);
    const std::size_t next = path.find('.', start + 1);
    platform::ScriptResult step = engine.getProperty(object.asObject(), path.substr(start + 1, next - start - 1));
    if (step.failed()) return step;
    object = step.value();
    start = next;
  }
  if (!object.isObject()) return missing(path);
  return engine.callObject(object.asObject(), path.substr(last + 1), arguments);
}

}  // namespace frontend

// What every window of ours gives its page: the roots it sets on each new
// window object ("external", "Application" and the ActiveXObject shim over
// it), the same on a page in a web view and on the in-process engine of
// headless runs, and the named file it loads.
#pragma once

#include <memory>
#include <optional>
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

// A window's `external` as its page holds it: the page may keep it after
// the window is gone, when `owner()` is null and the class's properties
// answer nothing.
template <class Owner>
class PageExternal final : public platform::ScriptHostObject {
 public:
  PageExternal(Owner& owner, const platform::ScriptClass& scriptClass) : owner_(&owner), class_(scriptClass) {}
  const platform::ScriptClass& scriptClass() const override { return class_; }
  Owner* owner() const { return owner_; }
  void detach() { owner_ = nullptr; }

 private:
  Owner* owner_;
  const platform::ScriptClass& class_;
};

// The registered application object as a page holds it; null before the
// program registers one.
std::shared_ptr<platform::ScriptHostObject> SharedApplicationObject();
// The page of a named file through the registered application object;
// nothing before it is registered or when the table names none.
std::optional<std::string> PathForNamedFile(const std::string& name);

}  // namespace frontend

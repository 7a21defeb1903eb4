/*
 * Makes the process's one data type manager on first use and passes the front end's calls on to
 * it. Making it installs hooks for the parent object, baggage and usable data types, then runs a
 * first rendering, which can execute scripts that ask for the manager themselves. A state flag
 * lets those calls get null instead of waiting for the manager. The application lives in a slot of
 * its own, so it can be set before or after the manager is made.
 */
#include "bridge/data_type_bridge.h"

#include <atomic>
#include <mutex>

#include "bridge/script_collections.h"
#include "core/com/wide_str.h"
#include "library/common_components.h"

namespace bridge {

namespace {

using platform::ScriptValue;

// Holds the application weakly, so the slot does not prolong its life. The mutex is needed because
// one thread may replace the pointer while another reads it; get() takes a strong reference under
// the lock, and the returned value then carries it.
class ApplicationSlot {
 public:
  void set(std::weak_ptr<platform::ScriptHostObject> application) {
    std::lock_guard lock(mutex_);
    application_ = std::move(application);
  }
  ScriptValue get() {
    std::lock_guard lock(mutex_);
    auto application = application_.lock();
    return application ? ScriptValue::hostObject(std::move(application)) : ScriptValue::null();
  }

 private:
  std::mutex mutex_;
  std::weak_ptr<platform::ScriptHostObject> application_;
};

ApplicationSlot& ParentApplication() {
  static ApplicationSlot slot;
  return slot;
}

// 1 while the shared manager is being made, 2 once it is.
std::atomic<int>& SharedManagerState() {
  static std::atomic<int> state{0};
  return state;
}

std::shared_ptr<VDataTypeManager> MakeSharedManager() {
  // Must come before the rendering below. A script run there that reached SharedDataTypeManager()
  // would re-enter the initialisation of its static on the same thread, which C++ leaves
  // undefined.
  SharedManagerState() = 1;
  VDataTypeManager::Hooks hooks;
  // The slot is read each time the hook runs, so a later SetDataTypeManagerParent takes effect on
  // a manager that already exists.
  hooks.parent = [] { return ParentApplication().get(); };
  hooks.baggage = [](const std::string& path) { return ScriptValue::hostObject(std::make_shared<VBaggage>(path)); };
  hooks.usableDataTypes = GetUsableDataTypesImpl();
  auto manager = std::make_shared<VDataTypeManager>(GetDataTypeManager(), std::move(hooks));
  // The first rendering loads what every later one needs.
  manager->render("lang.en", "en", "long");
  SharedManagerState() = 2;
  return manager;
}

}  // namespace

const std::shared_ptr<VDataTypeManager>& SharedDataTypeManager() {
  // Initialised once: other threads arriving meanwhile wait here until the first rendering is
  // done.
  static const std::shared_ptr<VDataTypeManager> manager = MakeSharedManager();
  return manager;
}

std::shared_ptr<VDataTypeManager> SharedDataTypeManagerUnlessBeingMade() {
  // While the state is 1, every thread gets null, not only the one making the manager. In state 0
  // the call below makes it.
  if (SharedManagerState() == 1) return nullptr;
  return SharedDataTypeManager();
}

void SetDataTypeManagerParent(std::weak_ptr<platform::ScriptHostObject> application) {
  ParentApplication().set(std::move(application));
}

ReferenceParse DataTypeManagerBridge::parse(const std::string& dataType, const std::string& input,
                                            const std::string& language) {
  auto parsed = manager().parse(dataType, input, language);
  return {std::move(parsed.reference), parsed.score};
}

std::string DataTypeManagerBridge::render(const std::string& reference, const std::string& language,
                                          const std::string& style) {
  return manager().render(reference, language, style);
}

std::uint32_t DataTypeManagerBridge::compare(const std::string& left, const std::string& right, std::uint32_t flags) {
  return manager().compare(left, right, flags);
}

std::string DataTypeManagerBridge::getDataTypeFromAlias(const std::string& alias, const std::string& language) {
  const auto dataType = manager().getDataTypeFromAlias(alias, language);
  // An unknown alias gives an empty string.
  return dataType ? dataType->name() : std::string();
}

bool DataTypeManagerBridge::hasDataType(const std::string& name) { return manager().getDataType(name) != nullptr; }

std::string DataTypeManagerBridge::pathToDataType(const std::string& name) { return manager().pathToDataType(name); }

std::string DataTypeManagerBridge::getUsableDataType(const std::string& name) {
  return manager().getUsableDataType(name);
}

std::string DataTypeManagerBridge::dataTypeTitle(const std::string& name, const std::string& language) {
  const std::shared_ptr<VDataType> dataType = manager().getDataType(name);
  if (!dataType) return {};
  WideStrArrayHolder title;
  // Stricter than a test for failure: any code other than S_OK, other success codes included,
  // gives an empty title.
  if (dataType->dataType().Title(DataTypeStockImpl::EngineText(language).c_str(), nullptr, title.receive()) != S_OK)
    return {};
  return DataTypeStockImpl::ScriptText(title.get());
}

}  // namespace bridge

int RenderDataTypeReference(const char16_t* reference, const char16_t* language, const char16_t* style,
                            char16_t** out) {
  using DataTypeStockImpl::ScriptText;
  // Rendering takes place even when `out` is null; the text is then dropped and nothing is
  // allocated for the caller.
  const std::string text = bridge::SharedDataTypeManager()->render(ScriptText(reference), ScriptText(language),
                                                                   ScriptText(style));
  if (out != nullptr) *out = NewWideText(text);
  return 0;
}

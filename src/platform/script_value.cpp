/*
 * Ties script object handles to the life of their engine and builds the values that carry them.
 * The engine owns a shared anchor holding its own address, and the record shared by a handle's
 * copies refers to it only weakly. While the anchor lives, the last copy to go releases its id;
 * afterwards engine() answers null and nothing is released.
 */
#include "platform/script_value.h"

#include "platform/script_engine.h"

namespace platform {

struct ScriptObjectHandle::Shared {
  Shared(std::weak_ptr<ScriptEngine*> engine, std::uint64_t id, ScriptObjectKind kind)
      : engine(std::move(engine)), id(id), kind(kind) {}
  // A second record with the same id would release it twice.
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  ~Shared() {
    if (auto anchor = engine.lock()) (*anchor)->release(id);
  }

  std::weak_ptr<ScriptEngine*> engine;
  std::uint64_t id;
  ScriptObjectKind kind;
};

std::uint64_t ScriptObjectHandle::id() const { return shared_ ? shared_->id : 0; }

ScriptObjectKind ScriptObjectHandle::kind() const { return shared_ ? shared_->kind : ScriptObjectKind::Object; }

ScriptEngine* ScriptObjectHandle::engine() const {
  if (!shared_) return nullptr;
  auto anchor = shared_->engine.lock();
  return anchor ? *anchor : nullptr;
}

ScriptEngine::ScriptEngine() : anchor_(std::make_shared<ScriptEngine*>(this)) {}

ScriptEngine::~ScriptEngine() = default;

ScriptObjectHandle ScriptEngine::makeHandle(std::uint64_t id, ScriptObjectKind kind) {
  return ScriptObjectHandle(std::make_shared<ScriptObjectHandle::Shared>(anchor_, id, kind));
}

// Waiting for the base destructor to drop the anchor would be too late: a handle dying while the
// derived members are torn down would still reach release().
void ScriptEngine::disownHandles() noexcept { anchor_.reset(); }

std::string ScriptHostObject::description() const { return std::string("<") + scriptClass().name + ">"; }

ScriptValue ScriptValue::null() {
  ScriptValue value;
  value.kind_ = ScriptValueKind::Null;
  return value;
}

ScriptValue ScriptValue::boolean(bool flag) {
  ScriptValue value;
  value.kind_ = ScriptValueKind::Boolean;
  // Stored as a number too, so true reads as 1 through asNumber().
  value.number_ = flag ? 1 : 0;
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

ScriptValue ScriptValue::list(std::vector<ScriptValue> items) {
  ScriptValue value;
  value.kind_ = ScriptValueKind::List;
  value.items_ = std::move(items);
  return value;
}

ScriptValue ScriptValue::hostObject(std::shared_ptr<ScriptHostObject> object) {
  // A value of kind HostObject therefore never holds a null pointer.
  if (!object) return null();
  ScriptValue value;
  value.kind_ = ScriptValueKind::HostObject;
  value.object_ = std::move(object);
  return value;
}

ScriptValue ScriptValue::scriptObject(ScriptObjectHandle handle) {
  // Only an empty handle becomes undefined; one whose engine is gone still passes as an Object.
  if (!handle) return ScriptValue();
  ScriptValue value;
  value.kind_ = ScriptValueKind::Object;
  value.handle_ = std::move(handle);
  return value;
}

}  // namespace platform

#include "platform/script_context.h"

#include <jsc/jsc.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/error.h"
#include "platform/jsc_values.h"

namespace platform {
namespace {

// The text JavaScriptCore gives the exception that stops a script at its limit.
constexpr std::string_view kTerminationText = "JavaScript execution terminated.";
// Present on every host class. It hands the calling object's pointer to the
// host and nothing to the script, so a script cannot forge a host object.
constexpr const char* kHostInstanceMethod = "__vestamarHostInstance";
// Where a JSCContext keeps its ScriptContext::Engine.
constexpr const char* kEngineKey = "vestamar-script-engine";
// How a script uses a host object as text.
constexpr const char* kTextMethod = "toString";
// Read and write a writable property by name. JavaScriptCore's typed class
// properties refuse a host object as the value written, so writable
// properties are script accessors over these two.
constexpr const char* kGetPropertyMethod = "__vestamarGetProperty";
constexpr const char* kSetPropertyMethod = "__vestamarSetProperty";
constexpr const char* kDefineAccessors =
    "(function (object, names) {"
    "  var prototype = Object.getPrototypeOf(object);"
    "  names.forEach(function (name) {"
    "    Object.defineProperty(prototype, name, {"
    "      get: function () { return this.__vestamarGetProperty(name); },"
    "      set: function (value) { this.__vestamarSetProperty(name, value); }"
    "    });"
    "  });"
    "})";

std::mutex g_timeLimitMutex;
std::chrono::milliseconds g_timeLimit = ScriptContext::kDefaultTimeLimit;
bool g_timeLimitApplied = false;

using jsc::Ref;
using jsc::textOf;
using jsc::ValueRef;

struct GFreeText {
  char* text;
  ~GFreeText() { g_free(text); }
};

struct HostInstance;

// A wrapper's entry names the instance it was made with. The collector may
// run a wrapper's finalizer before it clears the weak reference to it; the
// finalizer marks the entry dead (touching nothing of the engine's), so a
// finalized wrapper is never handed out again and a new host object at the
// freed address never finds it.
struct WrapperEntry {
  Ref<JSCWeakValue> wrapper;
  const HostInstance* instance;  // null once the wrapper is finalized
};
// Finalizers may run on another thread; one that runs while the engine
// allocates runs on this one, under the lock already held.
struct WrapperTable {
  std::recursive_mutex mutex;
  std::unordered_map<const ScriptHostObject*, WrapperEntry> entries;
};

// The private data of a wrapper: its host object and the table it is in.
struct HostInstance {
  std::shared_ptr<ScriptHostObject> object;
  std::weak_ptr<WrapperTable> table;
};

}  // namespace

struct ScriptContext::Engine {
  explicit Engine(ScriptContext& owner) : owner(owner) {}

  ScriptContext& owner;
  JSCContext* context = nullptr;
  // The script objects the host keeps by handle, each with a reference.
  std::unordered_map<std::uint64_t, JSCValue*> kept;
  std::uint64_t nextId = 1;
  // The script object of each host object the script may still hold, so
  // that the same host object always reaches the script as the same object.
  // Shared with the wrappers' instances: a wrapper's finalizer drops its
  // entry, even after the engine has gone.
  std::shared_ptr<WrapperTable> wrappers = std::make_shared<WrapperTable>();
  std::size_t wrapperSweepAt = 64;
  std::map<const ScriptClass*, JSCClass*> classes;  // owned by the context
  // One object of each class, held until the context goes: JavaScriptCore
  // keeps a class's prototype only while some object of the class lives, and
  // an object made after the last one died gets a prototype without methods,
  // properties or accessors.
  std::vector<JSCValue*> prototypeAnchors;
  // Classes whose writable properties have their accessors on the prototype.
  std::set<const ScriptClass*> accessorsDefined;
  // Set by the hidden method while hostObjectOf() asks for it.
  HostInstance* reportedInstance = nullptr;

  static Engine& of(JSCContext* context) {
    return *static_cast<Engine*>(g_object_get_data(G_OBJECT(context), kEngineKey));
  }

  JSCClass* classFor(const ScriptClass& scriptClass);
  // Puts the accessors of the class's writable properties on the prototype
  // of `wrapper`, once per class.
  void defineAccessors(JSCValue* wrapper, const ScriptClass& scriptClass);
  ValueRef toScript(const ScriptValue& value);
  ValueRef wrapperOf(const std::shared_ptr<ScriptHostObject>& object);
  ScriptValue fromScript(JSCValue* value);
  std::shared_ptr<ScriptHostObject> hostObjectOf(JSCValue* value);
  std::optional<ScriptFailure> takeException();
  // The kept object behind a handle of this engine, or null.
  JSCValue* keptObject(const ScriptObjectHandle& handle);
  // The value of a call just made, or its failure.
  ScriptResult resultOf(JSCValue* value);
};

namespace {

// Runs a host method or property inside the engine: no exception may unwind
// through JavaScriptCore's frames, so each becomes a script exception.
template <class Body>
JSCValue* callHost(Body&& body) {
  JSCContext* context = jsc_context_get_current();
  try {
    return body(ScriptContext::Engine::of(context));
  } catch (const ScriptException& exception) {
    jsc_context_throw(context, exception.what());
  } catch (const std::bad_alloc&) {
    jsc_context_throw(context, "out of memory");
  } catch (...) {
    jsc_context_throw(context, "host call failed");
  }
  return jsc_value_new_undefined(context);
}

ScriptHostObject& hostOf(gpointer instance) {
  auto* host = static_cast<HostInstance*>(instance);
  if (!host || !host->object) throw ScriptException("not a host object");
  return *host->object;
}

JSCValue* callMethod(gpointer instance, GPtrArray* arguments, gpointer data) {
  const auto* method = static_cast<const ScriptMethod*>(data);
  return callHost([&](ScriptContext::Engine& engine) {
    // Exactly the declared arguments: those left out are undefined, extras
    // are dropped.
    std::vector<ScriptValue> values(method->arity);
    const guint given = arguments ? arguments->len : 0;
    for (guint i = 0; i < given && i < method->arity; ++i) {
      values[i] = engine.fromScript(static_cast<JSCValue*>(arguments->pdata[i]));
    }
    return engine.toScript(method->call(hostOf(instance), values)).release();
  });
}

JSCValue* describeInstance(gpointer instance, GPtrArray*, gpointer) {
  return callHost([&](ScriptContext::Engine& engine) {
    return engine.toScript(ScriptValue::string(hostOf(instance).description())).release();
  });
}

JSCValue* reportInstance(gpointer instance, GPtrArray*, gpointer) {
  JSCContext* context = jsc_context_get_current();
  ScriptContext::Engine::of(context).reportedInstance = static_cast<HostInstance*>(instance);
  return jsc_value_new_undefined(context);
}

JSCValue* getHostProperty(gpointer instance, gpointer data) {
  const auto* property = static_cast<const ScriptProperty*>(data);
  return callHost([&](ScriptContext::Engine& engine) { return engine.toScript(property->get(hostOf(instance))).release(); });
}

bool IsWritable(const ScriptProperty& property) { return property.set != nullptr; }

const ScriptProperty* NamedProperty(const ScriptClass& scriptClass, GPtrArray* arguments) {
  if (!arguments || arguments->len == 0 || !jsc_value_is_string(static_cast<JSCValue*>(arguments->pdata[0]))) {
    return nullptr;
  }
  const std::string name = textOf(static_cast<JSCValue*>(arguments->pdata[0]));
  for (const ScriptProperty& property : scriptClass.properties) {
    if (IsWritable(property) && name == property.name) return &property;
  }
  return nullptr;
}

JSCValue* getNamedProperty(gpointer instance, GPtrArray* arguments, gpointer data) {
  const auto* scriptClass = static_cast<const ScriptClass*>(data);
  return callHost([&](ScriptContext::Engine& engine) {
    const ScriptProperty* property = NamedProperty(*scriptClass, arguments);
    if (!property) throw ScriptException("no such property");
    return engine.toScript(property->get(hostOf(instance))).release();
  });
}

JSCValue* setNamedProperty(gpointer instance, GPtrArray* arguments, gpointer data) {
  const auto* scriptClass = static_cast<const ScriptClass*>(data);
  return callHost([&](ScriptContext::Engine& engine) {
    const ScriptProperty* property = NamedProperty(*scriptClass, arguments);
    if (!property) throw ScriptException("no such property");
    const ScriptValue value =
        arguments->len > 1 ? engine.fromScript(static_cast<JSCValue*>(arguments->pdata[1])) : ScriptValue();
    property->set(hostOf(instance), value);
    return jsc_value_new_undefined(engine.context);
  });
}

void releaseHostInstance(gpointer data) {
  auto* instance = static_cast<HostInstance*>(data);
  if (auto table = instance->table.lock()) {
    const std::lock_guard<std::recursive_mutex> lock(table->mutex);
    auto found = table->entries.find(instance->object.get());
    if (found != table->entries.end() && found->second.instance == instance) found->second.instance = nullptr;
  }
  delete instance;
}

}  // namespace

JSCClass* ScriptContext::Engine::classFor(const ScriptClass& scriptClass) {
  if (auto found = classes.find(&scriptClass); found != classes.end()) return found->second;
  JSCClass* jscClass = jsc_context_register_class(context, scriptClass.name, nullptr, nullptr, releaseHostInstance);
  for (const ScriptMethod& method : scriptClass.methods) {
    jsc_class_add_method_variadic(jscClass, method.name, G_CALLBACK(callMethod), const_cast<ScriptMethod*>(&method),
                                  nullptr, JSC_TYPE_VALUE);
  }
  bool anyWritable = false;
  for (const ScriptProperty& property : scriptClass.properties) {
    if (IsWritable(property)) {
      anyWritable = true;
      continue;
    }
    jsc_class_add_property(jscClass, property.name, JSC_TYPE_VALUE, G_CALLBACK(getHostProperty), nullptr,
                           const_cast<ScriptProperty*>(&property), nullptr);
  }
  if (anyWritable) {
    auto* data = const_cast<ScriptClass*>(&scriptClass);
    jsc_class_add_method_variadic(jscClass, kGetPropertyMethod, G_CALLBACK(getNamedProperty), data, nullptr,
                                  JSC_TYPE_VALUE);
    jsc_class_add_method_variadic(jscClass, kSetPropertyMethod, G_CALLBACK(setNamedProperty), data, nullptr,
                                  JSC_TYPE_VALUE);
  } else {
    accessorsDefined.insert(&scriptClass);
  }
  jsc_class_add_method_variadic(jscClass, kHostInstanceMethod, G_CALLBACK(reportInstance), nullptr, nullptr,
                                JSC_TYPE_VALUE);
  const bool listsText = std::any_of(scriptClass.methods.begin(), scriptClass.methods.end(),
                                     [](const ScriptMethod& method) { return std::string_view(method.name) == kTextMethod; });
  if (!listsText) {
    jsc_class_add_method_variadic(jscClass, kTextMethod, G_CALLBACK(describeInstance), nullptr, nullptr,
                                  JSC_TYPE_VALUE);
  }
  classes.emplace(&scriptClass, jscClass);
  // An instance without a host object: only the engine ever holds it.
  prototypeAnchors.push_back(jsc_value_new_object(context, new HostInstance{}, jscClass));
  return jscClass;
}

void ScriptContext::Engine::defineAccessors(JSCValue* wrapper, const ScriptClass& scriptClass) {
  if (!accessorsDefined.insert(&scriptClass).second) return;
  std::vector<const char*> names;
  for (const ScriptProperty& property : scriptClass.properties) {
    if (IsWritable(property)) names.push_back(property.name);
  }
  names.push_back(nullptr);
  ValueRef define(jsc_context_evaluate(context, kDefineAccessors, -1));
  ValueRef list(jsc_value_new_array_from_strv(context, const_cast<char**>(names.data())));
  ValueRef done(jsc_value_function_call(define.get(), JSC_TYPE_VALUE, wrapper, JSC_TYPE_VALUE, list.get(), G_TYPE_NONE));
  if (jsc_context_get_exception(context)) {
    jsc_context_clear_exception(context);
    throw Error(std::string("cannot define the writable properties of ") + scriptClass.name);
  }
}

ValueRef ScriptContext::Engine::toScript(const ScriptValue& value) {
  switch (value.kind()) {
    case ScriptValueKind::Undefined:
      return ValueRef(jsc_value_new_undefined(context));
    case ScriptValueKind::Object: {
      // Another engine's object means nothing here.
      JSCValue* object = keptObject(value.asObject());
      return ValueRef(object ? JSC_VALUE(g_object_ref(object)) : jsc_value_new_undefined(context));
    }
    case ScriptValueKind::Null:
      return ValueRef(jsc_value_new_null(context));
    case ScriptValueKind::Boolean:
      return ValueRef(jsc_value_new_boolean(context, value.asBoolean()));
    case ScriptValueKind::Number:
      return ValueRef(jsc_value_new_number(context, value.asNumber()));
    case ScriptValueKind::String: {
      GBytes* bytes = g_bytes_new(value.asString().data(), value.asString().size());
      ValueRef text(jsc_value_new_string_from_bytes(context, bytes));
      g_bytes_unref(bytes);
      return text;
    }
    case ScriptValueKind::List: {
      ValueRef array(jsc_value_new_array(context, G_TYPE_NONE));
      guint index = 0;
      for (const ScriptValue& item : value.asList()) {
        ValueRef itemValue = toScript(item);
        jsc_value_object_set_property_at_index(array.get(), index++, itemValue.get());
      }
      return array;
    }
    case ScriptValueKind::HostObject:
      return wrapperOf(value.asHostObject());
  }
  return ValueRef(jsc_value_new_undefined(context));
}

std::shared_ptr<ScriptHostObject> ScriptContext::Engine::hostObjectOf(JSCValue* value) {
  if (!jsc_value_object_has_property(value, kHostInstanceMethod)) return nullptr;
  reportedInstance = nullptr;
  ValueRef ignored(jsc_value_object_invoke_method(value, kHostInstanceMethod, G_TYPE_NONE));
  if (JSCException* exception = jsc_context_get_exception(context); exception) jsc_context_clear_exception(context);
  auto* instance = std::exchange(reportedInstance, nullptr);
  return instance ? instance->object : nullptr;  // null for an anchor too
}

ScriptValue ScriptContext::Engine::fromScript(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value)) return ScriptValue();
  if (jsc_value_is_null(value)) return ScriptValue::null();
  if (jsc_value_is_boolean(value)) return ScriptValue::boolean(jsc_value_to_boolean(value));
  if (jsc_value_is_number(value)) return ScriptValue::number(jsc_value_to_double(value));
  if (jsc_value_is_string(value)) return ScriptValue::string(textOf(value));
  if (jsc_value_is_object(value)) {
    if (auto object = hostObjectOf(value)) return ScriptValue::hostObject(std::move(object));
    const ScriptObjectKind kind = jsc_value_is_function(value) ? ScriptObjectKind::Function
                                  : jsc_value_is_array(value)  ? ScriptObjectKind::Array
                                                               : ScriptObjectKind::Object;
    const std::uint64_t id = nextId++;
    kept.emplace(id, JSC_VALUE(g_object_ref(value)));
    return ScriptValue::scriptObject(owner.makeHandle(id, kind));
  }
  return ScriptValue();
}

ValueRef ScriptContext::Engine::wrapperOf(const std::shared_ptr<ScriptHostObject>& object) {
  if (!object) return ValueRef(jsc_value_new_null(context));
  // A live wrapper holds its host object, so a host object's address cannot
  // be reused while its entry still answers. The table's lock is never held
  // across a call into the engine, which may collect and finalize.
  Ref<JSCWeakValue> known;
  {
    const std::lock_guard<std::recursive_mutex> lock(wrappers->mutex);
    auto found = wrappers->entries.find(object.get());
    if (found != wrappers->entries.end() && found->second.instance) {
      known = Ref<JSCWeakValue>(JSC_WEAK_VALUE(g_object_ref(found->second.wrapper.get())));
    }
  }
  if (known) {
    if (JSCValue* alive = jsc_weak_value_get_value(known.get())) return ValueRef(alive);
  }
  auto* instance = new HostInstance{object, wrappers};
  ValueRef wrapper(jsc_value_new_object(context, instance, classFor(object->scriptClass())));
  defineAccessors(wrapper.get(), object->scriptClass());
  Ref<JSCWeakValue> weak(jsc_weak_value_new(wrapper.get()));
  const std::lock_guard<std::recursive_mutex> lock(wrappers->mutex);
  auto& entries = wrappers->entries;
  if (entries.size() >= wrapperSweepAt) {
    std::erase_if(entries, [](const auto& entry) { return entry.second.instance == nullptr; });
    wrapperSweepAt = std::max<std::size_t>(64, entries.size() * 2);
  }
  entries.insert_or_assign(object.get(), WrapperEntry{std::move(weak), instance});
  return wrapper;
}

JSCValue* ScriptContext::Engine::keptObject(const ScriptObjectHandle& handle) {
  if (!owner.owns(handle)) return nullptr;
  auto found = kept.find(handle.id());
  return found == kept.end() ? nullptr : found->second;
}

ScriptResult ScriptContext::Engine::resultOf(JSCValue* value) {
  ValueRef result(value);
  if (auto failure = takeException()) return ScriptResult::failure(std::move(*failure));
  return ScriptResult::success(fromScript(result.get()));
}

std::optional<ScriptFailure> ScriptContext::Engine::takeException() {
  JSCException* exception = jsc_context_get_exception(context);
  if (!exception) return std::nullopt;
  ScriptFailure failure;
  if (JSC_IS_EXCEPTION(exception)) {
    GFreeText text{jsc_exception_to_string(exception)};
    failure.message = text.text ? text.text : "";
    failure.line = jsc_exception_get_line_number(exception);
  }
  jsc_context_clear_exception(context);
  // The stop may have come from an outer call into the same context, which
  // started earlier: this call's own time says nothing.
  if (failure.message == kTerminationText) {
    failure.timedOut = true;
    failure.message = "script ran past its time limit of " + std::to_string(timeLimit().count()) + " ms";
  }
  if (failure.message.empty()) failure.message = "script exception";
  return failure;
}

namespace {

// Host values made script values for one call.
class ScriptArguments {
 public:
  ScriptArguments(ScriptContext::Engine& engine, std::span<const ScriptValue> arguments) {
    values_.reserve(arguments.size());
    pointers_.reserve(arguments.size());
    for (const ScriptValue& argument : arguments) {
      values_.push_back(engine.toScript(argument));
      pointers_.push_back(values_.back().get());
    }
  }
  guint count() const { return static_cast<guint>(pointers_.size()); }
  JSCValue** pointers() { return pointers_.data(); }

 private:
  std::vector<ValueRef> values_;
  std::vector<JSCValue*> pointers_;
};

}  // namespace

bool ScriptContext::setTimeLimit(std::chrono::milliseconds limit) {
  std::lock_guard lock(g_timeLimitMutex);
  if (g_timeLimitApplied) return limit == g_timeLimit;
  g_timeLimit = limit;
  return true;
}

std::chrono::milliseconds ScriptContext::timeLimit() {
  std::lock_guard lock(g_timeLimitMutex);
  return g_timeLimit;
}

ScriptContext::ScriptContext() : engine_(std::make_unique<Engine>(*this)) {
  {
    // JavaScriptCore reads its options once, before its first virtual machine.
    std::lock_guard lock(g_timeLimitMutex);
    if (!g_timeLimitApplied) {
      const auto limit = std::max<std::chrono::milliseconds::rep>(1, g_timeLimit.count());
      if (!jsc_options_set_uint("watchdog", static_cast<guint>(limit))) throw Error("cannot set the script time limit");
      g_timeLimitApplied = true;
    }
  }
  engine_->context = jsc_context_new();
  if (!engine_->context) throw Error("cannot create a script context");
  g_object_set_data(G_OBJECT(engine_->context), kEngineKey, engine_.get());
}

ScriptContext::~ScriptContext() {
  disownHandles();
  for (auto& [id, value] : engine_->kept) g_object_unref(value);
  engine_->kept.clear();
  {
    const std::lock_guard<std::recursive_mutex> lock(engine_->wrappers->mutex);
    engine_->wrappers->entries.clear();
  }
  for (JSCValue* anchor : engine_->prototypeAnchors) g_object_unref(anchor);
  engine_->prototypeAnchors.clear();
  if (engine_->context) g_object_unref(engine_->context);
}

ScriptResult ScriptContext::evaluate(std::string_view source, std::string_view sourceName) {
  const std::string name(sourceName);
  return engine_->resultOf(jsc_context_evaluate_with_source_uri(
      engine_->context, source.empty() ? "" : source.data(), static_cast<gssize>(source.size()), name.c_str(), 1));
}

void ScriptContext::setGlobal(const std::string& name, const ScriptValue& value) {
  ValueRef scriptValue = engine_->toScript(value);
  jsc_context_set_value(engine_->context, name.c_str(), scriptValue.get());
}

ScriptValue ScriptContext::global(const std::string& name) {
  ValueRef value(jsc_context_get_value(engine_->context, name.c_str()));
  return engine_->fromScript(value.get());
}

bool ScriptContext::hasFunction(const std::string& name) {
  ValueRef value(jsc_context_get_value(engine_->context, name.c_str()));
  return value && jsc_value_is_function(value.get());
}

ScriptResult ScriptContext::call(const std::string& name, std::span<const ScriptValue> arguments) {
  // A dotted name ("UI.OnExecuteAction") is a method of the object the path
  // before it names, called with that object as `this`, as a page's is.
  ValueRef owner(jsc_context_get_global_object(engine_->context));
  std::size_t start = 0;
  for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
    const std::string part = name.substr(start, dot - start);
    ValueRef next(jsc_value_object_get_property(owner.get(), part.c_str()));
    if (!next || !jsc_value_is_object(next.get())) {
      return ScriptResult::failure({"no script function named " + name, 0, false});
    }
    owner = std::move(next);
    start = dot + 1;
  }
  const std::string method = name.substr(start);
  ValueRef function(jsc_value_object_get_property(owner.get(), method.c_str()));
  if (!function || !jsc_value_is_function(function.get())) {
    return ScriptResult::failure({"no script function named " + name, 0, false});
  }
  ScriptArguments values(*engine_, arguments);
  return engine_->resultOf(
      jsc_value_object_invoke_methodv(owner.get(), method.c_str(), values.count(), values.pointers()));
}

namespace {

ScriptResult noSuchObject() { return ScriptResult::failure({"the script object is no longer available", 0, false}); }

}  // namespace

ScriptResult ScriptContext::callObject(const ScriptObjectHandle& object, std::string_view method,
                                       std::span<const ScriptValue> arguments) {
  JSCValue* target = engine_->keptObject(object);
  if (!target) return noSuchObject();
  ScriptArguments values(*engine_, arguments);
  if (method.empty()) {
    if (!jsc_value_is_function(target)) return ScriptResult::failure({"the script object is not a function", 0, false});
    return engine_->resultOf(jsc_value_function_callv(target, values.count(), values.pointers()));
  }
  const std::string name(method);
  return engine_->resultOf(jsc_value_object_invoke_methodv(target, name.c_str(), values.count(), values.pointers()));
}

ScriptResult ScriptContext::getProperty(const ScriptObjectHandle& object, const std::string& key) {
  JSCValue* target = engine_->keptObject(object);
  if (!target) return noSuchObject();
  return engine_->resultOf(jsc_value_object_get_property(target, key.c_str()));
}

ScriptResult ScriptContext::getIndex(const ScriptObjectHandle& object, std::uint32_t index) {
  JSCValue* target = engine_->keptObject(object);
  if (!target) return noSuchObject();
  return engine_->resultOf(jsc_value_object_get_property_at_index(target, index));
}

void ScriptContext::release(std::uint64_t id) noexcept {
  auto found = engine_->kept.find(id);
  if (found == engine_->kept.end()) return;
  JSCValue* value = found->second;
  engine_->kept.erase(found);
  g_object_unref(value);
}

}  // namespace platform

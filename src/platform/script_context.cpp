#include "platform/script_context.h"

#include <jsc/jsc.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/error.h"

namespace platform {
namespace {

// The text JavaScriptCore gives the exception that stops a script at its limit.
constexpr std::string_view kTerminationText = "JavaScript execution terminated.";
// Present on every host class. It hands the calling object's pointer to the
// host and nothing to the script, so a script cannot forge a host object.
constexpr const char* kHostInstanceMethod = "__vestamarHostInstance";
// Where a JSCContext keeps its ScriptContext::Engine.
constexpr const char* kEngineKey = "vestamar-script-engine";

std::mutex g_timeLimitMutex;
std::chrono::milliseconds g_timeLimit = ScriptContext::kDefaultTimeLimit;
bool g_timeLimitApplied = false;

// Owning reference to a GObject of the engine.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) g_object_unref(object_);
  }
  T* get() const { return object_; }
  T* release() { return std::exchange(object_, nullptr); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

using ValueRef = Ref<JSCValue>;

struct GFreeText {
  char* text;
  ~GFreeText() { g_free(text); }
};

std::string textOf(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (!bytes) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data ? data : "", data ? size : 0);
  g_bytes_unref(bytes);
  return text;
}

}  // namespace

struct ScriptContext::Engine {
  JSCContext* context = nullptr;
  std::map<const ScriptClass*, JSCClass*> classes;  // owned by the context
  // Set by the hidden method while hostObjectOf() asks for it.
  std::shared_ptr<ScriptHostObject>* reportedInstance = nullptr;

  static Engine& of(JSCContext* context) {
    return *static_cast<Engine*>(g_object_get_data(G_OBJECT(context), kEngineKey));
  }

  JSCClass* classFor(const ScriptClass& scriptClass);
  ValueRef toScript(const ScriptValue& value);
  ScriptValue fromScript(JSCValue* value);
  std::shared_ptr<ScriptHostObject> hostObjectOf(JSCValue* value);
  std::optional<ScriptFailure> takeException(std::chrono::steady_clock::duration elapsed);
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

ScriptHostObject& hostOf(gpointer instance) { return **static_cast<std::shared_ptr<ScriptHostObject>*>(instance); }

JSCValue* callMethod(gpointer instance, GPtrArray* arguments, gpointer data) {
  const auto* method = static_cast<const ScriptMethod*>(data);
  return callHost([&](ScriptContext::Engine& engine) {
    std::vector<ScriptValue> values;
    const guint count = arguments ? arguments->len : 0;
    values.reserve(count);
    for (guint i = 0; i < count; ++i) values.push_back(engine.fromScript(static_cast<JSCValue*>(arguments->pdata[i])));
    return engine.toScript(method->call(hostOf(instance), values)).release();
  });
}

JSCValue* reportInstance(gpointer instance, GPtrArray*, gpointer) {
  JSCContext* context = jsc_context_get_current();
  ScriptContext::Engine::of(context).reportedInstance = static_cast<std::shared_ptr<ScriptHostObject>*>(instance);
  return jsc_value_new_undefined(context);
}

JSCValue* getProperty(gpointer instance, gpointer data) {
  const auto* property = static_cast<const ScriptProperty*>(data);
  return callHost([&](ScriptContext::Engine& engine) { return engine.toScript(property->get(hostOf(instance))).release(); });
}

void setProperty(gpointer instance, JSCValue* value, gpointer data) {
  const auto* property = static_cast<const ScriptProperty*>(data);
  JSCValue* ignored = callHost([&](ScriptContext::Engine& engine) -> JSCValue* {
    property->set(hostOf(instance), engine.fromScript(value));
    return nullptr;
  });
  if (ignored) g_object_unref(ignored);
}

void releaseHostInstance(gpointer instance) { delete static_cast<std::shared_ptr<ScriptHostObject>*>(instance); }

}  // namespace

JSCClass* ScriptContext::Engine::classFor(const ScriptClass& scriptClass) {
  if (auto found = classes.find(&scriptClass); found != classes.end()) return found->second;
  JSCClass* jscClass = jsc_context_register_class(context, scriptClass.name, nullptr, nullptr, releaseHostInstance);
  for (const ScriptMethod& method : scriptClass.methods) {
    jsc_class_add_method_variadic(jscClass, method.name, G_CALLBACK(callMethod), const_cast<ScriptMethod*>(&method),
                                  nullptr, JSC_TYPE_VALUE);
  }
  for (const ScriptProperty& property : scriptClass.properties) {
    jsc_class_add_property(jscClass, property.name, JSC_TYPE_VALUE, G_CALLBACK(getProperty),
                           property.set ? G_CALLBACK(setProperty) : nullptr, const_cast<ScriptProperty*>(&property),
                           nullptr);
  }
  jsc_class_add_method_variadic(jscClass, kHostInstanceMethod, G_CALLBACK(reportInstance), nullptr, nullptr,
                                JSC_TYPE_VALUE);
  classes.emplace(&scriptClass, jscClass);
  return jscClass;
}

ValueRef ScriptContext::Engine::toScript(const ScriptValue& value) {
  switch (value.kind()) {
    case ScriptValueKind::Undefined:
    case ScriptValueKind::Object:
      return ValueRef(jsc_value_new_undefined(context));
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
    case ScriptValueKind::StringList: {
      ValueRef array(jsc_value_new_array(context, G_TYPE_NONE));
      guint index = 0;
      for (const std::string& item : value.asStringList()) {
        ValueRef itemValue = toScript(ScriptValue::string(item));
        jsc_value_object_set_property_at_index(array.get(), index++, itemValue.get());
      }
      return array;
    }
    case ScriptValueKind::HostObject: {
      const auto& object = value.asHostObject();
      if (!object) return ValueRef(jsc_value_new_null(context));
      return ValueRef(jsc_value_new_object(context, new std::shared_ptr<ScriptHostObject>(object),
                                           classFor(object->scriptClass())));
    }
  }
  return ValueRef(jsc_value_new_undefined(context));
}

std::shared_ptr<ScriptHostObject> ScriptContext::Engine::hostObjectOf(JSCValue* value) {
  if (!jsc_value_object_has_property(value, kHostInstanceMethod)) return nullptr;
  reportedInstance = nullptr;
  ValueRef ignored(jsc_value_object_invoke_method(value, kHostInstanceMethod, G_TYPE_NONE));
  if (JSCException* exception = jsc_context_get_exception(context); exception) jsc_context_clear_exception(context);
  auto* instance = std::exchange(reportedInstance, nullptr);
  return instance ? *instance : nullptr;
}

ScriptValue ScriptContext::Engine::fromScript(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value)) return ScriptValue();
  if (jsc_value_is_null(value)) return ScriptValue::null();
  if (jsc_value_is_boolean(value)) return ScriptValue::boolean(jsc_value_to_boolean(value));
  if (jsc_value_is_number(value)) return ScriptValue::number(jsc_value_to_double(value));
  if (jsc_value_is_string(value)) return ScriptValue::string(textOf(value));
  if (jsc_value_is_array(value)) {
    ValueRef length(jsc_value_object_get_property(value, "length"));
    const double count = length ? jsc_value_to_double(length.get()) : 0;
    std::vector<std::string> items;
    for (guint index = 0; index < count; ++index) {
      ValueRef item(jsc_value_object_get_property_at_index(value, index));
      items.push_back(textOf(item.get()));
    }
    return ScriptValue::stringList(std::move(items));
  }
  if (jsc_value_is_object(value)) {
    if (auto object = hostObjectOf(value)) return ScriptValue::hostObject(std::move(object));
    return ScriptValue::scriptObject();
  }
  return ScriptValue();
}

std::optional<ScriptFailure> ScriptContext::Engine::takeException(std::chrono::steady_clock::duration elapsed) {
  JSCException* exception = jsc_context_get_exception(context);
  if (!exception) return std::nullopt;
  ScriptFailure failure;
  if (JSC_IS_EXCEPTION(exception)) {
    GFreeText text{jsc_exception_to_string(exception)};
    failure.message = text.text ? text.text : "";
    failure.line = jsc_exception_get_line_number(exception);
  }
  jsc_context_clear_exception(context);
  if (failure.message == kTerminationText && elapsed >= timeLimit()) {
    failure.timedOut = true;
    failure.message = "script ran past its time limit of " + std::to_string(timeLimit().count()) + " ms";
  }
  if (failure.message.empty()) failure.message = "script exception";
  return failure;
}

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

ScriptContext::ScriptContext() : engine_(std::make_unique<Engine>()) {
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
  if (engine_->context) g_object_unref(engine_->context);
}

ScriptResult ScriptContext::evaluate(std::string_view source, std::string_view sourceName) {
  const std::string name(sourceName);
  const auto start = std::chrono::steady_clock::now();
  ValueRef result(jsc_context_evaluate_with_source_uri(engine_->context, source.empty() ? "" : source.data(),
                                                      static_cast<gssize>(source.size()), name.c_str(), 1));
  if (auto failure = engine_->takeException(std::chrono::steady_clock::now() - start)) {
    return ScriptResult::failure(std::move(*failure));
  }
  return ScriptResult::success(engine_->fromScript(result.get()));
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
  ValueRef function(jsc_context_get_value(engine_->context, name.c_str()));
  if (!function || !jsc_value_is_function(function.get())) {
    return ScriptResult::failure({"no script function named " + name, 0, false});
  }
  std::vector<ValueRef> values;
  std::vector<JSCValue*> pointers;
  values.reserve(arguments.size());
  for (const ScriptValue& argument : arguments) {
    values.push_back(engine_->toScript(argument));
    pointers.push_back(values.back().get());
  }
  const auto start = std::chrono::steady_clock::now();
  ValueRef result(jsc_value_function_callv(function.get(), static_cast<guint>(pointers.size()), pointers.data()));
  if (auto failure = engine_->takeException(std::chrono::steady_clock::now() - start)) {
    return ScriptResult::failure(std::move(*failure));
  }
  return ScriptResult::success(engine_->fromScript(result.get()));
}

}  // namespace platform

#include "platform/script_context.h"

#include <JavaScriptCore/JavaScript.h>
#include <jsc/jsc.h>

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/error.h"
#include "platform/script_set_up.h"

namespace platform {
namespace {

// The text JavaScriptCore gives the exception that stops a script at its limit.
constexpr std::string_view kTerminationText = "JavaScript execution terminated.";
// How a script uses a host object as text.
constexpr std::string_view kTextMethod = "toString";
// Read and write a writable property by name, on classes that have one.
constexpr const char* kGetPropertyMethod = "__vestamarGetProperty";
constexpr const char* kSetPropertyMethod = "__vestamarSetProperty";

// The script side of the wrapper table (see wrapperOf): a map from a
// wrapper's number to a weak reference to it, and the functions the host
// calls to look one up, to enter a list of new ones (numbered on from
// `first`) and to drop those already finalized. It also defines a property's
// accessors on a class's prototype.
// What they use is taken before any script runs, which could replace it.
constexpr const char* kHelpers =
    "(function () {"
    "  var wrappers = new Map(), Weak = WeakRef, apply = Reflect.apply, define = Object.defineProperty;"
    "  var get = Map.prototype.get, set = Map.prototype.set, remove = Map.prototype.delete;"
    "  var deref = WeakRef.prototype.deref;"
    "  return ["
    "    function (id) {"
    "      var ref = apply(get, wrappers, [id]);"
    "      return ref === undefined ? undefined : apply(deref, ref, []);"
    "    },"
    "    function (first, list) {"
    "      for (var i = 0; i < list.length; ++i) apply(set, wrappers, [first + i, new Weak(list[i])]);"
    "      list.length = 0;"
    "    },"
    "    function (ids) { for (var i = 0; i < ids.length; ++i) apply(remove, wrappers, [ids[i]]); },"
    "    function (prototype, name, get, set) {"
    "      define(prototype, name, {get: get, set: set, configurable: true});"
    "    }"
    "  ];"
    "})()";
enum Helper : unsigned { kLookUp, kEnter, kDrop, kDefineAccessor, kHelperCount };

std::mutex g_timeLimitMutex;
std::chrono::milliseconds g_timeLimit = ScriptContext::kDefaultTimeLimit;
bool g_timeLimitApplied = false;

// --- Text: UTF-8 on the host side, UTF-16 in the engine. Broken sequences
// read as U+FFFD.

std::u16string utf16Of(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const unsigned length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    char32_t code = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    // A broken sequence reads as one U+FFFD for its lead and the
    // continuation bytes that follow it.
    unsigned taken = 1;
    while (taken < length && i + taken < size && (bytes[i + taken] & 0xC0) == 0x80) {
      code = (code << 6) | (bytes[i + taken] & 0x3F);
      ++taken;
    }
    const bool valid = length != 0 && taken == length &&
                       !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
                       !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
    if (!valid) {
      out.push_back(u'\uFFFD');
      i += taken;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

std::string utf8Of(const JSChar* chars, std::size_t size) {
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    char32_t code = chars[i];
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    if (code >= 0xD800 && code <= 0xDFFF) {
      if (code <= 0xDBFF && i + 1 < size && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
        ++i;
      } else {
        code = 0xFFFD;
      }
    }
    if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

// How many UTF-16 units the valid UTF-8 text takes.
std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char byte : text) {
    const auto lead = static_cast<unsigned char>(byte);
    if ((lead & 0xC0) != 0x80) units += lead >= 0xF0 ? 2 : 1;
  }
  return units;
}

// An owned engine string.
class Text {
 public:
  explicit Text(std::string_view text) : string_(wide(text)) {}
  // The engine reads UTF-8 itself, keeping ASCII in one byte a character,
  // where the text holds no NUL and is valid.
  explicit Text(const std::string& text) : Text(text.c_str()) {
    if (text.find('\0') != std::string::npos || (!text.empty() && JSStringGetLength(string_) == 0)) {
      JSStringRelease(std::exchange(string_, wide(text)));
    }
  }
  explicit Text(const char* text) : string_(JSStringCreateWithUTF8CString(text)) {}
  explicit Text(JSStringRef adopted) : string_(adopted) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() {
    if (string_) JSStringRelease(string_);
  }
  JSStringRef get() const { return string_; }
  std::string utf8() const {
    if (!string_) return {};
    std::string text(JSStringGetMaximumUTF8CStringSize(string_), '\0');
    const std::size_t written = JSStringGetUTF8CString(string_, text.data(), text.size());
    text.resize(written > 0 ? written - 1 : 0);
    // The engine stops at a lone surrogate; such text is converted here.
    if (utf16Length(text) != JSStringGetLength(string_)) {
      return utf8Of(JSStringGetCharactersPtr(string_), JSStringGetLength(string_));
    }
    return text;
  }

 private:
  static JSStringRef wide(std::string_view text) {
    const std::u16string characters = utf16Of(text);
    return JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(characters.data()), characters.size());
  }

  JSStringRef string_ = nullptr;
};

// The value as text as the script's String() gives it; empty when that throws.
std::string textOf(JSContextRef context, JSValueRef value) {
  JSValueRef exception = nullptr;
  JSStringRef text = JSValueToStringCopy(context, value, &exception);
  if (!text) return {};
  return Text(text).utf8();
}

// The first member of every private data this engine gives an object, so
// that the data of a host object is told from that of a host function.
enum class PrivateTag : std::uint32_t { HostObject = 0x486f7374, Member = 0x4d656d62 };

// The host side of the wrapper table: each host object the script may still
// hold, with the number of its wrapper. A wrapper's finalizer removes its
// entry (touching nothing of the engine's) and notes the number, so that the
// script side drops its weak reference later. Finalizers may run on another
// thread; the lock is never held across a call into the engine.
struct WrapperTable {
  std::mutex mutex;
  std::unordered_map<const ScriptHostObject*, std::uint64_t> entries;
  std::vector<std::uint64_t> finalized;
};

// The private data of a wrapper: its host object, its number and its table.
struct HostInstance {
  PrivateTag tag = PrivateTag::HostObject;
  const ScriptClass* scriptClass;
  std::shared_ptr<ScriptHostObject> object;
  std::uint64_t id;
  std::weak_ptr<WrapperTable> table;
};

// The host object behind a wrapper, or null for any other object. Reading
// the private data takes no lock and calls no script.
HostInstance* instanceOf(JSObjectRef object) {
  void* data = object ? JSObjectGetPrivate(object) : nullptr;
  if (!data || *static_cast<const PrivateTag*>(data) != PrivateTag::HostObject) return nullptr;
  return static_cast<HostInstance*>(data);
}

void finalizeHost(JSObjectRef wrapper) {
  HostInstance* instance = instanceOf(wrapper);
  if (!instance) return;
  if (auto table = instance->table.lock()) {
    const std::lock_guard lock(table->mutex);
    auto found = table->entries.find(instance->object.get());
    if (found != table->entries.end() && found->second == instance->id) table->entries.erase(found);
    table->finalized.push_back(instance->id);
  }
  delete instance;
}

}  // namespace

struct ScriptContext::Engine {
  explicit Engine(ScriptContext& owner) : owner(owner) {}

  // A method, a property's getter or setter, or the text of a host class,
  // as the private data of the script function that reaches it.
  struct Member {
    enum Kind { Method, Get, Set, Describe, GetNamed, SetNamed };
    PrivateTag tag = PrivateTag::Member;
    Kind kind;
    Engine* engine;
    const ScriptClass* hostClass;  // the class `this` must be of
    const ScriptMethod* method = nullptr;
    const ScriptProperty* property = nullptr;
  };
  // A host class in this context: the class of its wrappers and the
  // prototype that carries its members. The prototype is our own object,
  // held until the context goes, so objects made at any time share it.
  struct HostClass {
    JSClassRef jsClass;
    JSObjectRef prototype;
  };

  ScriptContext& owner;
  JSGlobalContextRef context = nullptr;
  JSClassRef memberClass = nullptr;
  JSObjectRef functionPrototype = nullptr;
  std::array<JSObjectRef, kHelperCount> helpers{};
  std::unordered_map<const ScriptClass*, HostClass> classes;
  std::deque<Member> members;
  // The script objects the host keeps by handle, each protected.
  std::unordered_map<std::uint64_t, JSObjectRef> kept;
  std::uint64_t nextId = 1;
  std::shared_ptr<WrapperTable> wrappers = std::make_shared<WrapperTable>();
  std::uint64_t nextWrapperId = 1;
  // New wrappers, numbered on from firstNewWrapper, not yet entered in the
  // script side: this protected array holds them until then.
  JSObjectRef newWrappers = nullptr;
  std::uint64_t firstNewWrapper = 1;

  void start();
  void stop();
  const HostClass& classFor(const ScriptClass& scriptClass);
  JSObjectRef makeMember(Member member);
  JSValueRef toScript(const ScriptValue& value);
  JSValueRef wrapperOf(const std::shared_ptr<ScriptHostObject>& object);
  void dropFinalized();
  // Enters the new wrappers in the script side. Every call from the host
  // does it before it returns, so that the collector may take them.
  void enterNewWrappers();
  ScriptValue fromScript(JSValueRef value);
  std::string textOfValue(JSValueRef value) { return textOf(context, value); }
  ScriptFailure failureOf(JSValueRef exception);
  JSObjectRef keptObject(const ScriptObjectHandle& handle);
  // The value of a call just made, or its failure.
  ScriptResult resultOf(JSValueRef value, JSValueRef exception) {
    ScriptResult result =
        exception ? ScriptResult::failure(failureOf(exception)) : ScriptResult::success(fromScript(value));
    enterNewWrappers();
    return result;
  }
  JSValueRef callHelper(Helper helper, std::initializer_list<JSValueRef> arguments) {
    JSValueRef exception = nullptr;
    JSValueRef result = JSObjectCallAsFunction(context, helpers[helper], nullptr, arguments.size(), arguments.begin(),
                                               &exception);
    return exception ? nullptr : result;
  }
};

namespace {

using Engine = ScriptContext::Engine;

// Runs a host member inside the engine: no exception may unwind through
// JavaScriptCore's frames, so each becomes a script exception.
JSValueRef callMember(JSContextRef context, JSObjectRef function, JSObjectRef self, size_t count,
                      const JSValueRef arguments[], JSValueRef* exception) {
  const auto* member = static_cast<const Engine::Member*>(JSObjectGetPrivate(function));  // only ours are of the class
  const auto fail = [&](const std::string& message) {
    JSValueRef text = JSValueMakeString(context, Text(message).get());
    *exception = JSObjectMakeError(context, 1, &text, nullptr);
    return JSValueMakeUndefined(context);
  };
  if (!member) return fail("not a host function");
  HostInstance* instance = instanceOf(self);
  if (!instance || instance->scriptClass != member->hostClass || !instance->object) return fail("not a host object");
  Engine& engine = *member->engine;
  try {
    ScriptHostObject& host = *instance->object;
    switch (member->kind) {
      case Engine::Member::Method: {
        // Exactly the declared arguments: those left out are undefined,
        // extras are dropped.
        std::vector<ScriptValue> values(member->method->arity);
        for (size_t i = 0; i < count && i < values.size(); ++i) values[i] = engine.fromScript(arguments[i]);
        return engine.toScript(member->method->call(host, values));
      }
      case Engine::Member::Get:
        return engine.toScript(member->property->get(host));
      case Engine::Member::Set:
        member->property->set(host, count > 0 ? engine.fromScript(arguments[0]) : ScriptValue());
        return JSValueMakeUndefined(context);
      case Engine::Member::Describe:
        return engine.toScript(ScriptValue::string(host.description()));
      case Engine::Member::GetNamed:
      case Engine::Member::SetNamed: {
        const ScriptValue name = count > 0 ? engine.fromScript(arguments[0]) : ScriptValue();
        const ScriptProperty* property = nullptr;
        for (const ScriptProperty& candidate : member->hostClass->properties) {
          if (candidate.set && name.isString() && name.asString() == candidate.name) property = &candidate;
        }
        if (!property) throw ScriptException("no such property");
        if (member->kind == Engine::Member::GetNamed) return engine.toScript(property->get(host));
        property->set(host, count > 1 ? engine.fromScript(arguments[1]) : ScriptValue());
        return JSValueMakeUndefined(context);
      }
    }
  } catch (const ScriptException& failure) {
    return fail(failure.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (...) {
    return fail("host call failed");
  }
  return JSValueMakeUndefined(context);
}

// Host values made script values for one call. The values live on the
// stack, where the collector finds them; more than fit are protected.
class ScriptArguments {
 public:
  ScriptArguments(Engine& engine, std::span<const ScriptValue> arguments) : engine_(engine) {
    count_ = arguments.size();
    if (count_ > inline_.size()) spilled_.resize(count_);
    JSValueRef* values = data();
    for (std::size_t i = 0; i < count_; ++i) {
      values[i] = engine.toScript(arguments[i]);
      if (!spilled_.empty()) JSValueProtect(engine.context, values[i]);
    }
  }
  ScriptArguments(const ScriptArguments&) = delete;
  ScriptArguments& operator=(const ScriptArguments&) = delete;
  ~ScriptArguments() {
    for (JSValueRef value : spilled_) {
      if (value) JSValueUnprotect(engine_.context, value);
    }
  }
  std::size_t count() const { return count_; }
  JSValueRef* data() { return spilled_.empty() ? inline_.data() : spilled_.data(); }

 private:
  Engine& engine_;
  std::size_t count_ = 0;
  std::array<JSValueRef, 8> inline_{};
  std::vector<JSValueRef> spilled_;
};

}  // namespace

void ScriptContext::Engine::start() {
  JSClassDefinition member = kJSClassDefinitionEmpty;
  member.className = "Function";
  member.attributes = kJSClassAttributeNoAutomaticPrototype;
  member.callAsFunction = callMember;
  memberClass = JSClassCreate(&member);
  context = JSGlobalContextCreate(nullptr);
  if (!context) throw Error("cannot create a script context");

  JSValueRef exception = nullptr;
  JSValueRef made = JSEvaluateScript(context, Text(kHelpers).get(), nullptr, nullptr, 1, &exception);
  if (exception || !made || !JSValueIsObject(context, made)) throw Error("cannot prepare a script context");
  auto* list = JSValueToObject(context, made, nullptr);
  for (unsigned i = 0; i < kHelperCount; ++i) {
    JSValueRef helper = JSObjectGetPropertyAtIndex(context, list, i, nullptr);
    helpers[i] = JSValueToObject(context, helper, nullptr);
    JSValueProtect(context, helpers[i]);
  }
  JSValueRef prototype = JSEvaluateScript(context, Text("Function.prototype").get(), nullptr, nullptr, 1, nullptr);
  functionPrototype = JSValueToObject(context, prototype, nullptr);
  JSValueProtect(context, functionPrototype);
  newWrappers = JSObjectMakeArray(context, 0, nullptr, nullptr);
  JSValueProtect(context, newWrappers);
}

void ScriptContext::Engine::stop() {
  for (auto& [id, object] : kept) JSValueUnprotect(context, object);
  kept.clear();
  for (auto& [scriptClass, hostClass] : classes) JSValueUnprotect(context, hostClass.prototype);
  for (JSObjectRef helper : helpers) {
    if (helper) JSValueUnprotect(context, helper);
  }
  if (functionPrototype) JSValueUnprotect(context, functionPrototype);
  if (newWrappers) JSValueUnprotect(context, newWrappers);
  {
    const std::lock_guard lock(wrappers->mutex);
    wrappers->entries.clear();
  }
  // Releasing the context takes its engine and finalizes the wrappers left.
  if (context) JSGlobalContextRelease(context);
  context = nullptr;
  for (auto& [scriptClass, hostClass] : classes) JSClassRelease(hostClass.jsClass);
  classes.clear();
  if (memberClass) JSClassRelease(memberClass);
}

JSObjectRef ScriptContext::Engine::makeMember(Member member) {
  members.push_back(member);
  JSObjectRef function = JSObjectMake(context, memberClass, &members.back());
  // Host functions have call, apply and bind as script functions do.
  JSObjectSetPrototype(context, function, functionPrototype);
  return function;
}

const ScriptContext::Engine::HostClass& ScriptContext::Engine::classFor(const ScriptClass& scriptClass) {
  if (auto found = classes.find(&scriptClass); found != classes.end()) return found->second;
  JSClassDefinition definition = kJSClassDefinitionEmpty;
  definition.className = scriptClass.name;
  definition.attributes = kJSClassAttributeNoAutomaticPrototype;
  definition.finalize = finalizeHost;
  JSClassRef jsClass = JSClassCreate(&definition);
  JSObjectRef prototype = JSObjectMake(context, nullptr, nullptr);
  JSValueProtect(context, prototype);
  classes.emplace(&scriptClass, HostClass{jsClass, prototype});

  bool listsText = false;
  for (const ScriptMethod& method : scriptClass.methods) {
    listsText = listsText || method.name == kTextMethod;
    JSObjectRef function = makeMember({.kind = Member::Method, .engine = this, .hostClass = &scriptClass, .method = &method});
    JSObjectSetProperty(context, prototype, Text(method.name).get(), function, kJSPropertyAttributeDontEnum, nullptr);
  }
  if (!listsText) {
    JSObjectRef function = makeMember({.kind = Member::Describe, .engine = this, .hostClass = &scriptClass});
    JSObjectSetProperty(context, prototype, Text(kTextMethod).get(), function, kJSPropertyAttributeDontEnum, nullptr);
  }
  const bool anyWritable = std::any_of(scriptClass.properties.begin(), scriptClass.properties.end(),
                                      [](const ScriptProperty& property) { return property.set != nullptr; });
  if (anyWritable) {
    for (auto [kind, name] : {std::pair{Member::GetNamed, kGetPropertyMethod}, std::pair{Member::SetNamed, kSetPropertyMethod}}) {
      JSObjectRef function = makeMember({.kind = kind, .engine = this, .hostClass = &scriptClass});
      JSObjectSetProperty(context, prototype, Text(name).get(), function, kJSPropertyAttributeDontEnum, nullptr);
    }
  }
  for (const ScriptProperty& property : scriptClass.properties) {
    // A read-only property has a getter alone: the script's writes are
    // ignored.
    JSValueRef name = JSValueMakeString(context, Text(property.name).get());
    JSObjectRef get = makeMember({.kind = Member::Get, .engine = this, .hostClass = &scriptClass, .property = &property});
    JSValueRef set =
        property.set ? makeMember({.kind = Member::Set, .engine = this, .hostClass = &scriptClass, .property = &property}) : JSValueMakeUndefined(context);
    if (!callHelper(kDefineAccessor, {prototype, name, get, set})) {
      throw Error(std::string("cannot define the properties of ") + scriptClass.name);
    }
  }
  return classes.at(&scriptClass);
}

JSValueRef ScriptContext::Engine::toScript(const ScriptValue& value) {
  switch (value.kind()) {
    case ScriptValueKind::Undefined:
      return JSValueMakeUndefined(context);
    case ScriptValueKind::Object: {
      // Another engine's object means nothing here.
      JSObjectRef object = keptObject(value.asObject());
      return object ? static_cast<JSValueRef>(object) : JSValueMakeUndefined(context);
    }
    case ScriptValueKind::Null:
      return JSValueMakeNull(context);
    case ScriptValueKind::Boolean:
      return JSValueMakeBoolean(context, value.asBoolean());
    case ScriptValueKind::Number:
      return JSValueMakeNumber(context, value.asNumber());
    case ScriptValueKind::String:
      return JSValueMakeString(context, Text(value.asString()).get());
    case ScriptValueKind::List: {
      // Each item goes into the array as it is made: one held only in a
      // host vector could be collected before the array holds it.
      JSObjectRef array = JSObjectMakeArray(context, 0, nullptr, nullptr);
      unsigned index = 0;
      for (const ScriptValue& item : value.asList()) {
        JSObjectSetPropertyAtIndex(context, array, index++, toScript(item), nullptr);
      }
      return array;
    }
    case ScriptValueKind::HostObject:
      return wrapperOf(value.asHostObject());
  }
  return JSValueMakeUndefined(context);
}

// The same host object reaches the script as the same object while the
// script holds it. A wrapper found dead by the collector may still await its
// finalizer; handing it out then would bring a dead object back. So the host
// keeps no pointer to a wrapper it does not hold: the script side holds a
// WeakRef to it, which the collector clears as soon as it finds the wrapper
// dead, and the host asks it by the wrapper's number. A new wrapper is held
// in newWrappers until the host's call ends, and all of them are entered at
// once (a call into the script for each would cost more than the rest of
// the crossing).
JSValueRef ScriptContext::Engine::wrapperOf(const std::shared_ptr<ScriptHostObject>& object) {
  if (!object) return JSValueMakeNull(context);
  std::uint64_t known = 0;
  bool sweep = false;
  {
    const std::lock_guard lock(wrappers->mutex);
    if (auto found = wrappers->entries.find(object.get()); found != wrappers->entries.end()) known = found->second;
    sweep = wrappers->finalized.size() >= 256;
  }
  if (sweep) dropFinalized();
  if (known) {
    JSValueRef alive =
        known >= firstNewWrapper
            ? JSObjectGetPropertyAtIndex(context, newWrappers, static_cast<unsigned>(known - firstNewWrapper), nullptr)
            : callHelper(kLookUp, {JSValueMakeNumber(context, static_cast<double>(known))});
    // Only our own wrapper of this very object counts, whatever the script
    // did to its Map or WeakRef.
    if (alive && JSValueIsObject(context, alive)) {
      HostInstance* instance = instanceOf(const_cast<JSObjectRef>(alive));
      if (instance && instance->object == object) return alive;
    }
  }
  const HostClass& hostClass = classFor(object->scriptClass());
  const std::uint64_t id = nextWrapperId++;
  auto* instance = new HostInstance{.scriptClass = &object->scriptClass(), .object = object, .id = id, .table = wrappers};
  JSObjectRef wrapper = JSObjectMake(context, hostClass.jsClass, instance);
  JSObjectSetPrototype(context, wrapper, hostClass.prototype);
  JSObjectSetPropertyAtIndex(context, newWrappers, static_cast<unsigned>(id - firstNewWrapper), wrapper, nullptr);
  {
    const std::lock_guard lock(wrappers->mutex);
    wrappers->entries.insert_or_assign(object.get(), id);
  }
  if (nextWrapperId - firstNewWrapper >= 64) enterNewWrappers();
  return wrapper;
}

void ScriptContext::Engine::enterNewWrappers() {
  if (nextWrapperId == firstNewWrapper) return;
  // Numbered before the call: the script may call the host back, which
  // makes new wrappers of its own.
  const std::uint64_t first = std::exchange(firstNewWrapper, nextWrapperId);
  JSObjectRef list = std::exchange(newWrappers, JSObjectMakeArray(context, 0, nullptr, nullptr));
  JSValueProtect(context, newWrappers);
  callHelper(kEnter, {JSValueMakeNumber(context, static_cast<double>(first)), list});
  JSValueUnprotect(context, list);
}

void ScriptContext::Engine::dropFinalized() {
  std::vector<std::uint64_t> ids;
  {
    const std::lock_guard lock(wrappers->mutex);
    ids.swap(wrappers->finalized);
  }
  JSObjectRef list = JSObjectMakeArray(context, 0, nullptr, nullptr);
  for (unsigned i = 0; i < ids.size(); ++i) {
    JSObjectSetPropertyAtIndex(context, list, i, JSValueMakeNumber(context, static_cast<double>(ids[i])), nullptr);
  }
  callHelper(kDrop, {list});
}

ScriptValue ScriptContext::Engine::fromScript(JSValueRef value) {
  if (!value) return ScriptValue();
  switch (JSValueGetType(context, value)) {
    case kJSTypeNull:
      return ScriptValue::null();
    case kJSTypeBoolean:
      return ScriptValue::boolean(JSValueToBoolean(context, value));
    case kJSTypeNumber:
      return ScriptValue::number(JSValueToNumber(context, value, nullptr));
    case kJSTypeString:
      return ScriptValue::string(textOfValue(value));
    case kJSTypeObject: {
      auto* object = const_cast<JSObjectRef>(value);
      if (HostInstance* instance = instanceOf(object)) return ScriptValue::hostObject(instance->object);
      const ScriptObjectKind kind = JSObjectIsFunction(context, object) ? ScriptObjectKind::Function
                                    : JSValueIsArray(context, value)     ? ScriptObjectKind::Array
                                                                         : ScriptObjectKind::Object;
      const std::uint64_t id = nextId++;
      JSValueProtect(context, object);
      kept.emplace(id, object);
      return ScriptValue::scriptObject(owner.makeHandle(id, kind));
    }
    default:  // undefined, and symbols and big integers, which the host has no kind for
      return ScriptValue();
  }
}

ScriptFailure ScriptContext::Engine::failureOf(JSValueRef exception) {
  ScriptFailure failure;
  failure.message = textOfValue(exception);
  if (JSValueIsObject(context, exception)) {
    JSValueRef line =
        JSObjectGetProperty(context, const_cast<JSObjectRef>(exception), Text("line").get(), nullptr);
    if (line && JSValueIsNumber(context, line)) {
      const double number = JSValueToNumber(context, line, nullptr);
      if (number > 0) failure.line = static_cast<unsigned>(number);
    }
  }
  // The stop may have come from an outer call into the same context, which
  // started earlier: this call's own time says nothing.
  if (failure.message == kTerminationText) {
    failure.timedOut = true;
    failure.message = "script ran past its time limit of " + std::to_string(timeLimit().count()) + " ms";
  }
  if (failure.message.empty()) failure.message = "script exception";
  return failure;
}

JSObjectRef ScriptContext::Engine::keptObject(const ScriptObjectHandle& handle) {
  if (!owner.owns(handle)) return nullptr;
  auto found = kept.find(handle.id());
  return found == kept.end() ? nullptr : found->second;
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

ScriptContext::ScriptContext() : engine_(std::make_unique<Engine>(*this)) {
  // Before the engine's first use in the process (its options included).
  RunBeforeFirstScript();
  {
    // JavaScriptCore reads its options once, before its first virtual
    // machine; the limit then holds for every one in the process.
    std::lock_guard lock(g_timeLimitMutex);
    if (!g_timeLimitApplied) {
      const auto limit = std::max<std::chrono::milliseconds::rep>(1, g_timeLimit.count());
      if (!jsc_options_set_uint("watchdog", static_cast<guint>(limit))) throw Error("cannot set the script time limit");
      g_timeLimitApplied = true;
    }
  }
  try {
    engine_->start();
  } catch (...) {
    engine_->stop();
    throw;
  }
}

ScriptContext::~ScriptContext() {
  disownHandles();
  engine_->stop();
}

ScriptResult ScriptContext::evaluate(std::string_view source, std::string_view sourceName) {
  JSValueRef exception = nullptr;
  const Text script(source);
  const Text name(sourceName);
  JSValueRef value = JSEvaluateScript(engine_->context, script.get(), nullptr, name.get(), 1, &exception);
  return engine_->resultOf(value, exception);
}

void ScriptContext::setGlobal(const std::string& name, const ScriptValue& value) {
  JSValueRef scriptValue = engine_->toScript(value);
  JSObjectSetProperty(engine_->context, JSContextGetGlobalObject(engine_->context), Text(name).get(), scriptValue,
                      kJSPropertyAttributeNone, nullptr);
  engine_->enterNewWrappers();
}

ScriptValue ScriptContext::global(const std::string& name) {
  JSValueRef exception = nullptr;
  JSValueRef value =
      JSObjectGetProperty(engine_->context, JSContextGetGlobalObject(engine_->context), Text(name).get(), &exception);
  return exception ? ScriptValue() : engine_->fromScript(value);
}

bool ScriptContext::hasFunction(const std::string& name) {
  JSValueRef value =
      JSObjectGetProperty(engine_->context, JSContextGetGlobalObject(engine_->context), Text(name).get(), nullptr);
  return value && JSValueIsObject(engine_->context, value) &&
         JSObjectIsFunction(engine_->context, const_cast<JSObjectRef>(value));
}

namespace {

ScriptResult noSuchObject() { return ScriptResult::failure({"the script object is no longer available", 0, false}); }

// The function `name` of `owner`, or null.
JSObjectRef functionOf(JSContextRef context, JSObjectRef owner, const std::string& name, JSValueRef* exception) {
  JSValueRef value = JSObjectGetProperty(context, owner, Text(name).get(), exception);
  if (*exception || !value || !JSValueIsObject(context, value)) return nullptr;
  auto* function = const_cast<JSObjectRef>(value);
  return JSObjectIsFunction(context, function) ? function : nullptr;
}

}  // namespace

ScriptResult ScriptContext::call(const std::string& name, std::span<const ScriptValue> arguments) {
  JSGlobalContextRef context = engine_->context;
  // A dotted name ("UI.OnExecuteAction") is a method of the object the path
  // before it names, called with that object as `this`, as a page's is.
  JSObjectRef owner = JSContextGetGlobalObject(context);
  const auto missing = [&] { return ScriptResult::failure({"no script function named " + name, 0, false}); };
  JSValueRef exception = nullptr;
  std::size_t start = 0;
  for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
    JSValueRef next = JSObjectGetProperty(context, owner, Text(name.substr(start, dot - start)).get(), &exception);
    if (exception) return engine_->resultOf(nullptr, exception);
    if (!next || !JSValueIsObject(context, next)) return missing();
    owner = const_cast<JSObjectRef>(next);
    start = dot + 1;
  }
  JSObjectRef function = functionOf(context, owner, name.substr(start), &exception);
  if (exception) return engine_->resultOf(nullptr, exception);
  if (!function) return missing();
  ScriptArguments values(*engine_, arguments);
  JSValueRef result = JSObjectCallAsFunction(context, function, owner, values.count(), values.data(), &exception);
  return engine_->resultOf(result, exception);
}

ScriptResult ScriptContext::callObject(const ScriptObjectHandle& object, std::string_view method,
                                       std::span<const ScriptValue> arguments) {
  JSObjectRef target = engine_->keptObject(object);
  if (!target) return noSuchObject();
  JSGlobalContextRef context = engine_->context;
  JSValueRef exception = nullptr;
  JSObjectRef function = target;
  JSObjectRef self = nullptr;
  if (method.empty()) {
    if (!JSObjectIsFunction(context, target)) return ScriptResult::failure({"the script object is not a function", 0, false});
  } else {
    function = functionOf(context, target, std::string(method), &exception);
    if (exception) return engine_->resultOf(nullptr, exception);
    if (!function) return ScriptResult::failure({"the script object has no method " + std::string(method), 0, false});
    self = target;
  }
  ScriptArguments values(*engine_, arguments);
  JSValueRef result = JSObjectCallAsFunction(context, function, self, values.count(), values.data(), &exception);
  return engine_->resultOf(result, exception);
}

ScriptResult ScriptContext::getProperty(const ScriptObjectHandle& object, const std::string& key) {
  JSObjectRef target = engine_->keptObject(object);
  if (!target) return noSuchObject();
  JSValueRef exception = nullptr;
  JSValueRef value = JSObjectGetProperty(engine_->context, target, Text(key).get(), &exception);
  return engine_->resultOf(value, exception);
}

ScriptResult ScriptContext::getIndex(const ScriptObjectHandle& object, std::uint32_t index) {
  JSObjectRef target = engine_->keptObject(object);
  if (!target) return noSuchObject();
  JSValueRef exception = nullptr;
  JSValueRef value = JSObjectGetPropertyAtIndex(engine_->context, target, index, &exception);
  return engine_->resultOf(value, exception);
}

void ScriptContext::release(std::uint64_t id) noexcept {
  auto found = engine_->kept.find(id);
  if (found == engine_->kept.end()) return;
  JSObjectRef object = found->second;
  engine_->kept.erase(found);
  JSValueUnprotect(engine_->context, object);
}

}  // namespace platform

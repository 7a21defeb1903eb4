// Values that cross between the host and a script engine, and the tables by
// which the host declares the classes of the objects it hands to scripts.
// Text is UTF-8 on this side; the engine converts it for JavaScript.
//
// In from a script: text, numbers, true and false (a number 1 or 0 that
// remembers it was a truth value), undefined (also an argument the script
// left out), null, a host object handed back (the same object), and any other
// script object, function or array as a handle the host may keep. Out to a
// script: the same kinds, and lists (a script array of converted items).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ScriptEngine;
class ScriptHostObject;

enum class ScriptValueKind {
  Undefined,
  Null,
  // A truth value; it reads as the number 1 or 0 as well.
  Boolean,
  Number,
  String,
  // Out only: a script array of the items, each converted by these rules.
  List,
  // An object of one of the host's classes.
  HostObject,
  // Any other script object (functions and arrays included), kept by handle.
  Object,
};

enum class ScriptObjectKind : std::uint8_t { Object, Function, Array };

// A script object the host keeps: an entry in its engine's table, released
// when the last copy of the handle goes. A handle outliving its engine is
// dead: every use of it fails.
class ScriptObjectHandle {
 public:
  ScriptObjectHandle() = default;

  explicit operator bool() const { return shared_ != nullptr; }
  std::uint64_t id() const;
  ScriptObjectKind kind() const;
  // The engine that made the handle, or null once that engine is gone.
  ScriptEngine* engine() const;

 private:
  friend class ScriptEngine;
  struct Shared;
  explicit ScriptObjectHandle(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

class ScriptValue {
 public:
  ScriptValue() = default;  // undefined
  static ScriptValue null();
  static ScriptValue boolean(bool value);
  static ScriptValue number(double value);
  static ScriptValue string(std::string text);
  static ScriptValue list(std::vector<ScriptValue> items);
  static ScriptValue hostObject(std::shared_ptr<ScriptHostObject> object);
  static ScriptValue scriptObject(ScriptObjectHandle handle);

  ScriptValueKind kind() const { return kind_; }
  bool isUndefined() const { return kind_ == ScriptValueKind::Undefined; }
  bool isNull() const { return kind_ == ScriptValueKind::Null; }
  bool isBoolean() const { return kind_ == ScriptValueKind::Boolean; }
  // True for truth values too: a method expecting a number gets 1 or 0.
  bool isNumber() const { return kind_ == ScriptValueKind::Number || kind_ == ScriptValueKind::Boolean; }
  bool isString() const { return kind_ == ScriptValueKind::String; }
  bool isObject() const { return kind_ == ScriptValueKind::Object; }

  bool asBoolean() const { return number_ != 0; }
  double asNumber() const { return number_; }
  // The text of a string, else empty.
  const std::string& asString() const { return text_; }
  const std::vector<ScriptValue>& asList() const { return items_; }
  const std::shared_ptr<ScriptHostObject>& asHostObject() const { return object_; }
  const ScriptObjectHandle& asObject() const { return handle_; }

  // The host object when it is one of class T, else null.
  template <class T>
  T* hostObjectAs() const {
    return dynamic_cast<T*>(object_.get());
  }

 private:
  ScriptValueKind kind_ = ScriptValueKind::Undefined;
  double number_ = 0;
  std::string text_;
  std::vector<ScriptValue> items_;
  std::shared_ptr<ScriptHostObject> object_;
  ScriptObjectHandle handle_;
};

// Thrown by a host method or property to raise a script exception with this
// message; any other exception raises a generic one. Never crosses the engine.
class ScriptException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A method of a host class. `self` is the object the script used; the
// arguments are exactly `arity` values, those the script left out undefined
// and those it added dropped.
struct ScriptMethod {
  const char* name;
  unsigned arity;
  ScriptValue (*call)(ScriptHostObject& self, std::span<const ScriptValue> arguments);
};

// A property of a host class. The getter runs at every read.
struct ScriptProperty {
  const char* name;
  ScriptValue (*get)(ScriptHostObject& self);
  // Null for a read-only property (writes from the script are ignored).
  void (*set)(ScriptHostObject& self, const ScriptValue& value) = nullptr;
};

// A host class: its script name and its tables, the only members scripts
// see. Declared once, as a constant that outlives every engine that uses it.
struct ScriptClass {
  const char* name;
  std::span<const ScriptMethod> methods;
  std::span<const ScriptProperty> properties;
};

// Base of every object handed to a script. The script holds it by shared
// pointer: it lives as long as the host or the script still uses it.
class ScriptHostObject {
 public:
  virtual ~ScriptHostObject() = default;
  virtual const ScriptClass& scriptClass() const = 0;
  // What a script gets when it uses the object as text.
  virtual std::string description() const;
};

}  // namespace platform

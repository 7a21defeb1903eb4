// Values that cross between the host and a script context, and the tables by
// which the host declares the classes of the objects it hands to scripts.
// Text is UTF-8 on this side; the engine converts it for JavaScript.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ScriptHostObject;

enum class ScriptValueKind {
  Undefined,
  Null,
  Boolean,
  Number,
  String,
  // A JavaScript array whose items are all strings (in), any array as its
  // items' texts (out).
  StringList,
  // An object of one of the host's classes.
  HostObject,
  // Any other script object (functions included); it stays in the script.
  Object,
};

class ScriptValue {
 public:
  ScriptValue() = default;  // undefined
  static ScriptValue null();
  static ScriptValue boolean(bool value);
  static ScriptValue number(double value);
  static ScriptValue string(std::string text);
  static ScriptValue stringList(std::vector<std::string> items);
  static ScriptValue hostObject(std::shared_ptr<ScriptHostObject> object);
  static ScriptValue scriptObject();

  ScriptValueKind kind() const { return kind_; }
  bool isUndefined() const { return kind_ == ScriptValueKind::Undefined; }
  bool isNull() const { return kind_ == ScriptValueKind::Null; }
  bool isString() const { return kind_ == ScriptValueKind::String; }
  bool isNumber() const { return kind_ == ScriptValueKind::Number; }

  bool asBoolean() const { return boolean_; }
  double asNumber() const { return number_; }
  // The text of a string, else empty.
  const std::string& asString() const { return text_; }
  const std::vector<std::string>& asStringList() const { return items_; }
  const std::shared_ptr<ScriptHostObject>& asHostObject() const { return object_; }

  // The host object when it is one of class T, else null.
  template <class T>
  T* hostObjectAs() const {
    return dynamic_cast<T*>(object_.get());
  }

 private:
  ScriptValueKind kind_ = ScriptValueKind::Undefined;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<std::string> items_;
  std::shared_ptr<ScriptHostObject> object_;
};

// Thrown by a host method or property to raise a script exception with this
// message; any other exception raises a generic one. Never crosses the engine.
class ScriptException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A method or property of a host class. `self` is the object the script used.
struct ScriptMethod {
  const char* name;
  ScriptValue (*call)(ScriptHostObject& self, std::span<const ScriptValue> arguments);
};

struct ScriptProperty {
  const char* name;
  ScriptValue (*get)(ScriptHostObject& self);
  // Null for a read-only property (writes from the script are ignored).
  void (*set)(ScriptHostObject& self, const ScriptValue& value) = nullptr;
};

// A host class: its script name and its tables. Declared once, as a constant
// that outlives every context that uses it.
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
};

}  // namespace platform

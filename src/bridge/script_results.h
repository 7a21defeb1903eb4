// What a bridge object's script table answers: a host object or null, a text
// or null, and the object behind the table's `self`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/script_value.h"

namespace bridge {

template <class Object>
platform::ScriptValue HostValue(std::shared_ptr<Object> object) {
  return object ? platform::ScriptValue::hostObject(std::move(object)) : platform::ScriptValue::null();
}

inline platform::ScriptValue TextOrNull(const std::optional<std::string>& text) {
  return text ? platform::ScriptValue::string(*text) : platform::ScriptValue::null();
}

// Only for the class whose table is being run.
template <class T>
T& Self(platform::ScriptHostObject& self) {
  return static_cast<T&>(self);
}

}  // namespace bridge

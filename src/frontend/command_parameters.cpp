/*
 * Turns command text into an ordered set of keys and values and back, and offers that set to page
 * scripts. Parsing splits the raw text, unescapes each value and passes it to store, which adds or
 * replaces entries; render walks the entries and escapes the values again. entries_ holds the
 * order and places_ maps a key to its index there, so code that changes one has to keep the other
 * in step.
 */
#include "frontend/command_parameters.h"

#include <charconv>
#include <cmath>
#include <span>

#include "core/log/log.h"
#include "core/params/parameter_text.h"

namespace shell {
namespace {

constexpr std::string_view kFacility = "CommandParameters";

void logLine(int level, std::string_view facility, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, facility, text);
}

// The decimal text of a script number: whole numbers without a fraction.
std::string decimalText(double number) {
  char buffer[64];
  std::to_chars_result written{};
  // Below 9.0e18 the cast stays inside the range of std::int64_t, whose limit is about 9.22e18.
  // The integer form also avoids the exponent that to_chars picks for a double when it is shorter:
  // 1000000 gives "1000000" here, not "1e+06". Fractions, larger numbers, infinities and NaN take
  // the other branch.
  if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e18) {
    written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(number));
  } else {
    written = std::to_chars(buffer, buffer + sizeof buffer, number);
  }
  return std::string(buffer, written.ptr);
}

const char* kindName(const platform::ScriptValue& value) {
  switch (value.kind()) {
    case platform::ScriptValueKind::Undefined:
      return "undefined";
    case platform::ScriptValueKind::Null:
      return "null";
    case platform::ScriptValueKind::List:
      return "array";
    case platform::ScriptValueKind::HostObject:
      // A host object value can hold a null pointer, so the pointer is tested before its class is
      // asked for a name.
      return value.asHostObject() ? value.asHostObject()->scriptClass().name : "null";
    case platform::ScriptValueKind::Object:
      return "object";
    case platform::ScriptValueKind::Boolean:
    case platform::ScriptValueKind::Number:
    case platform::ScriptValueKind::String:
      break;
  }
  return "value";
}

}  // namespace

std::string VVestamarParameters::escapeRestrictedCharacters(std::string_view text) { return EscapeParameterText(text); }

std::string VVestamarParameters::unescapeRestrictedCharacters(std::string_view text) {
  return UnescapeParameterText(text);
}

void VVestamarParameters::parse(std::string_view command) {
  entries_.clear();
  places_.clear();
  bool first = true;
  // Splitting comes before unescaping, so an escaped separator stays inside its value:
  // "jump|note=a%7Cb" gives two components, and note becomes "a|b".
  for (const ParameterComponent<char>& component : SplitParameterText(command)) {
    // Only the first component may stand without a key; its text goes under the empty key. The
    // flag drops after one component whether or not that one was stored, so a bare word further on
    // is logged and skipped.
    if (first && !component.named) {
      store(std::string(), unescapeRestrictedCharacters(component.value));
    } else if (component.named && component.value.find('=') == std::string_view::npos) {
      // A pair with an empty key sets the verb.
      store(std::string(component.name), unescapeRestrictedCharacters(component.value));
    } else {
      logLine(kLogWarning, kFacility,
              "Command string contains invalid key/value structure: " + std::string(component.text) + ".");
    }
    first = false;
  }
}

std::string VVestamarParameters::render() const {
  std::string command;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const auto& [key, value] = entries_[i];
    if (i != 0) command += '|';
    // The verb has the empty key and is written as its bare value. Keys go out unescaped, so a key
    // holding "|" or "=" would not parse back to the same set.
    if (!key.empty()) {
      command += key;
      command += '=';
    }
    command += escapeRestrictedCharacters(value);
  }
  return command;
}

const std::string* VVestamarParameters::find(std::string_view key) const {
  // The map has no transparent hash, so the look-up needs a std::string. The pointer returned goes
  // into entries_ and lasts only until the set next changes, which is why the public getters
  // return copies.
  auto at = places_.find(std::string(key));
  return at == places_.end() ? nullptr : &entries_[at->second].second;
}

std::optional<std::string> VVestamarParameters::getValue(std::string_view key) const {
  const std::string* value = find(key);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string VVestamarParameters::getValueJS(std::string_view key) const {
  const std::string* value = find(key);
  return value ? *value : std::string();
}

void VVestamarParameters::store(std::string key, std::string value) {
  if (auto at = places_.find(key); at != places_.end()) {
    entries_[at->second].second = std::move(value);
    return;
  }
  if (key.empty()) {
    // The verb goes in front, so each stored index moves up by one before the verb's own 0 is
    // added; adding it first would shift it too. With res at 0 and ref at 1, they end at 1 and 2.
    for (auto& [k, place] : places_) ++place;
    places_.emplace(std::string(), 0);
    entries_.emplace(entries_.begin(), std::move(key), std::move(value));
    return;
  }
  // The size before the append is the new entry's index. The key is copied into the map first,
  // because the next line moves it away.
  places_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
}

void VVestamarParameters::setValue(std::string_view value, std::string_view key) {
  store(std::string(key), std::string(value));
}

void VVestamarParameters::setValue(std::int64_t number, std::string_view key) {
  store(std::string(key), std::to_string(number));
}

void VVestamarParameters::setValue(const platform::ScriptValue& value, std::string_view key) {
  if (value.isString()) {
    setValue(value.asString(), key);
  } else if (value.isNumber()) {
    store(std::string(key), decimalText(value.asNumber()));
  } else {
    logLine(kLogError, "VestamarParameters",
            std::string("Invalid class type for value in SetValue: ") + kindName(value));
  }
}

void VVestamarParameters::deleteValue(std::string_view key) {
  auto at = places_.find(std::string(key));
  if (at == places_.end()) return;
  // The index is copied out because erasing the map entry invalidates the iterator.
  std::size_t place = at->second;
  places_.erase(at);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
  // Entries behind the removed one have slid down by one. Deleting index 1 of three leaves index 0
  // alone and turns 2 into 1.
  for (auto& [k, p] : places_)
    if (p > place) --p;
}

std::vector<std::string> VVestamarParameters::keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;
using Arguments = std::span<const ScriptValue>;

// The cast is unchecked and relies on self being a VVestamarParameters, the class whose
// scriptClass returns the table these methods sit in.
VVestamarParameters& parameters(ScriptHostObject& self) { return static_cast<VVestamarParameters&>(self); }

constexpr platform::ScriptMethod kMethods[] = {
    {"Parse", 1,
     [](ScriptHostObject& self, Arguments a) {
       parameters(self).parse(a[0].asString());
       return ScriptValue();
     }},
    {"Render", 0, [](ScriptHostObject& self, Arguments) { return ScriptValue::string(parameters(self).render()); }},
    {"Value", 1,
     [](ScriptHostObject& self, Arguments a) {
       return ScriptValue::string(parameters(self).getValueJS(a[0].asString()));
     }},
    {"SetValue", 2,
     [](ScriptHostObject& self, Arguments a) {
       // The script value is passed on unconverted, so that setValue can tell text from numbers
       // and refuse other kinds; the key is read as text.
       parameters(self).setValue(a[0], a[1].asString());
       return ScriptValue();
     }},
    {"HasValue", 1,
     [](ScriptHostObject& self, Arguments a) {
       return ScriptValue::boolean(parameters(self).hasValue(a[0].asString()));
     }},
};

constexpr platform::ScriptClass kClass{"VVestamarParameters", kMethods, {}};

}  // namespace

const platform::ScriptClass& VVestamarParameters::scriptClass() const { return kClass; }

std::string PointerLeftWindowCommand(const std::string& windowKey) {
  VVestamarParameters command;
  // The value comes first and the key second, so "user" becomes the verb. A window key "a|b" is
  // rendered as "source=a%7Cb".
  command.setValue("user", "");
  command.setValue("out", "event");
  command.setValue(windowKey, "source");
  return command.render();
}

}  // namespace shell

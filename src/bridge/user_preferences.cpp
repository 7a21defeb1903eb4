/*
 * Lets page script read and change text preferences, held as a dictionary of dictionaries: a key
 * names a group, and a name inside the group leads to a value. The script table checks and
 * converts the arguments, then calls the class's own methods. Lookups work on prefsMap_, a copy
 * taken in the constructor, and don't go back to the user default. The changing methods edit that
 * copy first and then call writeThrough(), which merges it into the default shared with other
 * paths and saves it. A save that fails with a platform error is logged and does not reach the
 * script.
 */
#include "bridge/user_preferences.h"

#include <algorithm>
#include <memory>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/util/describe_thrown.h"
#include "platform/error.h"
#include "platform/user_defaults.h"

namespace bridge {

using platform::PropertyDictionary;
using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;

namespace {

using script::IsNone;

// A value argument as text: a truth value reads as a script prints it.
std::string ValueText(Arguments arguments, std::size_t index) {
  if (arguments[index].isBoolean()) return arguments[index].asBoolean() ? "true" : "false";
  return script::OptionalText(arguments, index);
}

// The text of a required argument; none fails the check.
std::string Required(Arguments arguments, std::size_t index, const char* condition,
                     script::CheckSite where = script::CheckSite::current()) {
  // The check comes before the conversion, so a missing argument is reported under its own
  // condition text. `where` is a default argument and so is evaluated at the call, which lets the
  // check name the table entry instead of this helper.
  script::CheckParameter(!IsNone(arguments[index]), condition, where);
  return ValueText(arguments, index);
}

// The cast is unchecked: it relies on `self` being a VUserPreferences, the class whose
// scriptClass() hands out this table.
VUserPreferences& PrefsOf(ScriptHostObject& self) { return static_cast<VUserPreferences&>(self); }

// The number in an entry matches how many arguments its function reads.
const ScriptMethod kUserPreferencesMethods[] = {
    {"GetValue", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string key = Required(arguments, 0, "keyString != nil");
       const std::string name = Required(arguments, 1, "valueString != nil");
       const std::string fallback = Required(arguments, 2, "defaultValueString != nil");
       return ScriptValue::string(PrefsOf(self).getValue(key, name, fallback));
     }},
    {"SetValue", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string key = Required(arguments, 0, "keyString != nil");
       const std::string name = Required(arguments, 1, "nameString != nil");
       const std::string value = Required(arguments, 2, "valueString != nil");
       PrefsOf(self).setValue(key, name, value);
       return ScriptValue();
     }},
    {"DeleteValue", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string key = Required(arguments, 0, "keyString != nil");
       PrefsOf(self).deleteValue(key, Required(arguments, 1, "nameString != nil"));
       return ScriptValue();
     }},
    {"ExistsValue", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string key = Required(arguments, 0, "keyString != nil");
       return ScriptValue::boolean(PrefsOf(self).valueExists(key, Required(arguments, 1, "nameString != nil")));
     }},
    {"DeleteKey", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       PrefsOf(self).deleteKey(Required(arguments, 0, "keyString != nil"));
       return ScriptValue();
     }},
    {"GetKeyNames", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::hostObject(
           std::make_shared<VStrings>(PrefsOf(self).keyNames(Required(arguments, 0, "keyString != nil"))));
     }},
};
const ScriptClass kUserPreferencesClass{"VUserPreferences", kUserPreferencesMethods, {}};

// Null both when the key is missing and when its value is not a dictionary. The pointer leads into
// `map`, so callers copy what they need before they change that map.
const PropertyDictionary* DictionaryAt(const PropertyDictionary& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : found->second.get<PropertyDictionary>();
}

}  // namespace

VUserPreferences::VUserPreferences(platform::UserDefaults& defaults, std::string path)
    : defaults_(defaults), path_(std::move(path)) {
  const PropertyDictionary all = defaults_.dictionaryValue(kDefaultsKey);
  // `all` ends with the constructor, so the path's entry is copied. Without a dictionary under the
  // path prefsMap_ stays empty.
  if (const PropertyDictionary* map = DictionaryAt(all, path_)) prefsMap_ = *map;
}

const ScriptClass& VUserPreferences::scriptClass() const { return kUserPreferencesClass; }

std::string VUserPreferences::getValue(const std::string& key, const std::string& name,
                                       const std::string& defaultValue) const {
  if (!prefsMap_) return defaultValue;
  const PropertyDictionary* values = DictionaryAt(*prefsMap_, key);
  if (!values) return defaultValue;
  const auto found = values->find(name);
  if (found == values->end()) return defaultValue;
  // A stored value that is not text gives the default, as a missing one does.
  const auto* text = found->second.get<std::string>();
  return text ? *text : defaultValue;
}

void VUserPreferences::setValue(const std::string& key, const std::string& name, const std::string& value) {
  PropertyDictionary map = prefsMap_.value_or(PropertyDictionary{});
  PropertyDictionary values;
  // The group is copied out before map[key] is assigned, so its other names are kept. Setting
  // "Width" in a group that holds "Height" leaves both.
  if (const PropertyDictionary* old = DictionaryAt(map, key)) values = *old;
  values[name] = value;
  map[key] = std::move(values);
  prefsMap_ = std::move(map);
  writeThrough();
}

void VUserPreferences::deleteValue(const std::string& key, const std::string& name) {
  PropertyDictionary map = prefsMap_.value_or(PropertyDictionary{});
  PropertyDictionary values;
  if (const PropertyDictionary* old = DictionaryAt(map, key)) values = *old;
  values.erase(name);
  // The key stays, with an empty dictionary, when its last name goes; deleteKey() is what takes
  // the key itself out.
  map[key] = std::move(values);
  prefsMap_ = std::move(map);
  writeThrough();
}

bool VUserPreferences::valueExists(const std::string& key, const std::string& name) const {
  if (!prefsMap_) return false;
  const PropertyDictionary* values = DictionaryAt(*prefsMap_, key);
  // This asks for the name alone, whatever type its value has, while getValue() also needs text.
  return values && values->count(name) != 0;
}

void VUserPreferences::deleteKey(const std::string& key) {
  // Nothing is written when the key was not there. Only the exact key goes: deleting "A" leaves
  // "A/B", which is a separate entry.
  if (!prefsMap_ || prefsMap_->erase(key) == 0) return;
  writeThrough();
}

std::vector<std::string> VUserPreferences::keyNames(const std::string& key) const {
  std::vector<std::string> names;
  if (!prefsMap_) return names;
  // Keys are stored by their whole path, so a key holding only deeper keys
  // ("A/B" of "A/B/C") is named by their first component below `key`.
  const std::string prefix = key.empty() ? std::string() : key + "/";
  for (const auto& [stored, value] : *prefsMap_) {
    if (stored.size() <= prefix.size() || stored.compare(0, prefix.size(), prefix) != 0) continue;
    // With key "A" the prefix is "A/", and for the stored "A/B/C" the next slash is at 3, so 3 - 2
    // = 1 character, "B", is taken. Without a further slash find() gives npos; the count is then
    // huge and substr() stops at the end of the text.
    const std::string name = stored.substr(prefix.size(), stored.find('/', prefix.size()) - prefix.size());
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// prefsMap_ must hold a map here; the callers make sure of that before they call.
void VUserPreferences::writeThrough() {
  PropertyDictionary all = defaults_.dictionaryValue(kDefaultsKey);
  all[path_] = *prefsMap_;
  defaults_.set(kDefaultsKey, std::move(all));
  try {
    defaults_.save();
  } catch (const platform::Error&) {
    // The change stays in memory for this run; the next save may succeed.
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, "Application", "Could not save user preferences: %s",
                 util::DescribeCurrentException().c_str());
    }
  }
}

}  // namespace bridge

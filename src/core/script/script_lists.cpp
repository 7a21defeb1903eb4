/*
 * Implements the two script lists over plain vectors. A script call arrives through a static table
 * whose lambdas cast the host object to its list class, convert the arguments with the
 * script_arguments helpers and call the C++ method. The index checks sit in those methods rather
 * than in the lambdas, so script and C++ callers fail alike.
 */
#include "core/script/script_lists.h"

#include "core/com/wide_str.h"
#include "core/interfaces/utility.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;

namespace {

// (unsigned)index: a negative index fails as one past every list.
bool InList(std::int32_t index, std::size_t count) { return static_cast<std::uint32_t>(index) < count; }

// These casts are unchecked: they hold only while each table is used with objects of its own
// class.
VStrings& StringsOf(ScriptHostObject& self) { return static_cast<VStrings&>(self); }
VIntegers& IntegersOf(ScriptHostObject& self) { return static_cast<VIntegers&>(self); }

const ScriptMethod kStringsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::string(StringsOf(self).itemAtIndex(script::IntegerArgument(arguments[0])));
     }},
    {"Add", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // Null and undefined must be refused here, because OptionalText would turn them into an
       // empty item. Other values that are neither text nor number pass the check and are added as
       // "".
       script::CheckParameter(!arguments[0].isNull() && !arguments[0].isUndefined(), "newItem != nil");
       StringsOf(self).addItem(script::OptionalText(arguments, 0));
       return ScriptValue();
     }},
    {"Join", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::string(StringsOf(self).join(script::OptionalText(arguments, 0)));
     }},
};
const ScriptProperty kStringsProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(double(StringsOf(self).count())); }},
};
const ScriptClass kStringsClass{"VStrings", kStringsMethods, kStringsProperties};

const ScriptMethod kIntegersMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::number(IntegersOf(self).intAtIndex(script::IntegerArgument(arguments[0])));
     }},
    {"Add", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // The conversion does not fail: text that is not a number is added as 0.
       IntegersOf(self).addItem(script::IntegerArgument(arguments[0]));
       return ScriptValue();
     }},
};
const ScriptProperty kIntegersProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(double(IntegersOf(self).count())); }},
};
const ScriptClass kIntegersClass{"VIntegers", kIntegersMethods, kIntegersProperties};

}  // namespace

// The list stays empty when Count fails. A skipped index leaves no gap, so later strings move down
// and their positions can differ from those in the engine's list.
VStrings::VStrings(DIQelStrings& strings) {
  std::uint32_t count = 0;
  if (strings.Count(&count) != S_OK) return;
  for (std::uint32_t index = 0; index < count; ++index) {
    WideStrArrayHolder text;
    if (strings.Item(index, text.receive()) != S_OK || text.get() == nullptr) continue;
    const char16_t* units = text.get();
    // The length runs to the first 0 unit, and the UTF-8 copy is made while the holder is still in
    // scope.
    items.push_back(UnicodeRangeToUTF8(units, units + std::char_traits<char16_t>::length(units)));
  }
}

const ScriptClass& VStrings::scriptClass() const { return kStringsClass; }

// The reference points into items, so it may dangle once addItem makes the vector grow; copy the
// string to keep it longer.
const std::string& VStrings::itemAtIndex(std::int32_t index) const {
  script::CheckParameter(InList(index, items.size()), "[array count] > (unsigned)index");
  return items[static_cast<std::size_t>(index)];
}

std::string VStrings::join(const std::string& separator) const {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes before each item but the first: "a" and "b" with ", " give "a, b", a
    // single item has no separator, and an empty list gives "".
    if (i) joined += separator;
    joined += items[i];
  }
  return joined;
}

const ScriptClass& VIntegers::scriptClass() const { return kIntegersClass; }

std::int32_t VIntegers::intAtIndex(std::int32_t index) const {
  script::CheckParameter(InList(index, integerArray.size()), "[integerArray count] > (unsigned)index");
  return integerArray[static_cast<std::size_t>(index)];
}

// Overwrites an existing entry and does not extend the list: with 3 entries, index 3 fails the
// check. The script table has no entry for it, so it serves C++ callers.
void VIntegers::setIntAtIndex(std::int32_t index, std::int32_t value) {
  script::CheckParameter(InList(index, integerArray.size()), "[integerArray count] > (unsigned)index");
  integerArray[static_cast<std::size_t>(index)] = value;
}

// The script lists of strings and of 32-bit integers that many script
// objects take and return, and that scripts make themselves ("Utility.QelStrings",
// "Utility.QelIntegers"). Scripts see Item, Add, Join (strings only) and
// Count; both lists only grow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/script_value.h"

class DIQelStrings;

class VStrings final : public platform::ScriptHostObject {
 public:
  VStrings() = default;
  explicit VStrings(std::vector<std::string> items) : items(std::move(items)) {}
  // The engine list's strings in order; an index that gives no string is
  // skipped.
  explicit VStrings(DIQelStrings& strings);

  const platform::ScriptClass& scriptClass() const override;

  std::size_t count() const { return items.size(); }
  // Fails its parameter check outside [0, count).
  const std::string& itemAtIndex(std::int32_t index) const;
  void addItem(std::string item) { items.push_back(std::move(item)); }
  std::string join(const std::string& separator) const;

  // The list itself.
  std::vector<std::string> items;
};

class VIntegers final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;

  std::size_t count() const { return integerArray.size(); }
  // Both fail their parameter check outside [0, count).
  std::int32_t intAtIndex(std::int32_t index) const;
  void setIntAtIndex(std::int32_t index, std::int32_t value);
  void addItem(std::int32_t value) { integerArray.push_back(value); }

  std::vector<std::int32_t> integerArray;
};

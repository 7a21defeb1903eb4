/*
 * Lookups scan linearly for the exact name; Set overwrites a match or appends, which keeps names
 * unique and in the order they first appeared.
 */
#include "core/collections/name_value_map.h"

#include <algorithm>

NameValueMap::const_iterator NameValueMap::Find(const unicode::ustring& name) const {
  return std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& pair) { return pair.first == name; });
}

void NameValueMap::Set(const unicode::ustring& name, const unicode::ustring& value) {
  // Repeats the scan of Find, because that returns a const_iterator, through which the value could
  // not be replaced.
  auto found = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& pair) { return pair.first == name; });
  if (found != pairs_.end()) {
    found->second = value;
  } else {
    pairs_.emplace_back(name, value);
  }
}

void NameValueMap::Set(const char16_t* name, const char16_t* value) {
  Set(unicode::ustring(name), unicode::ustring(value));
}

void NameValueMap::Remove(const unicode::ustring& name) {
  std::erase_if(pairs_, [&](const Pair& pair) { return pair.first == name; });
}

bool UStringMapContains(const NameValueMap& map, const unicode::ustring& name) {
  return map.Find(name) != map.end();
}

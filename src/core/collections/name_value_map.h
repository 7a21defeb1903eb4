// Ordered (name, value) pairs of 16-bit text, in the order names first
// appeared; the in-memory form of parameter text. Searched linearly: meant for
// a handful of pairs.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"

class NameValueMap {
 public:
  using Pair = std::pair<unicode::ustring, unicode::ustring>;
  using const_iterator = std::vector<Pair>::const_iterator;

  // The first pair whose name equals name unit for unit, or end().
  const_iterator Find(const unicode::ustring& name) const;
  // Replaces the value of an existing name in place, or appends a new pair.
  void Set(const unicode::ustring& name, const unicode::ustring& value);
  void Set(const char16_t* name, const char16_t* value);
  // Removes the pair of the name, if any; the others keep their order.
  void Remove(const unicode::ustring& name);
  void Clear() { pairs_.clear(); }

  size_t size() const { return pairs_.size(); }
  bool empty() const { return pairs_.empty(); }
  const_iterator begin() const { return pairs_.begin(); }
  const_iterator end() const { return pairs_.end(); }

 private:
  std::vector<Pair> pairs_;
};

bool UStringMapContains(const NameValueMap& map, const unicode::ustring& name);

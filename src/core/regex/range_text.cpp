/*
 * Copies one matched range out of a text, rejecting a negative start before the unsigned casts.
 */
#include "core/regex/range_text.h"

unicode::ustring GetRangeText(const unicode::ustring& s, std::pair<int32_t, int32_t> range) {
  const auto [start, length] = range;
  if (start < 0 || length <= 0 || static_cast<uint32_t>(start) >= s.size()) return {};
  return s.substr(static_cast<uint32_t>(start), static_cast<uint32_t>(length));
}

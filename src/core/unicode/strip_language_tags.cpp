/*
 * Compacts the units in place with a read index and a write index; kept never passes i, so no unit
 * is overwritten before it is read.
 */
#include "core/unicode/ustring.h"

namespace unicode {

namespace {

constexpr char16_t kTagHighSurrogate = 0xDB40;

bool isTagLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDC7F; }

}  // namespace

void ustring::strip_language_tags() {
  const size_type n = size();
  size_type kept = 0;
  size_type i = 0;
  while (i < n) {
    if (units_[i] == kTagHighSurrogate && i + 1 < n && isTagLowSurrogate(units_[i + 1])) {
      i += 2;
      continue;
    }
    units_[kept++] = units_[i++];
  }
  if (kept != n) resize(kept);
}

}  // namespace unicode

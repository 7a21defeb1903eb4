/*
 * Compares and scans zero-terminated 16-bit text one unit at a time, without a check for null
 * arguments.
 */
#include "core/util/ustr.h"

int UStrCmp(const char16_t* a, const char16_t* b) {
  // Testing only a for its end is enough: if b ends first, its zero differs from *a and stops the
  // loop.
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(static_cast<unsigned>(*a)) - static_cast<int>(static_cast<unsigned>(*b));
}

std::size_t UStrCSpn(const char16_t* s, const char16_t* set) {
  std::size_t count = 0;
  for (; s[count] != 0; ++count)
    for (const char16_t* c = set; *c != 0; ++c)
      if (*c == s[count]) return count;
  return count;
}

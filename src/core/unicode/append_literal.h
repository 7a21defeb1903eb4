// Appending an 8-bit string literal to 16-bit text without a conversion step.
#pragma once

#include <cstddef>

#include "core/unicode/ustring.h"

// Appends the literal's characters (not its terminator), each widened as a
// signed 8-bit value, as the 8-bit ustring constructor does.
template <std::size_t N>
void AppendLiteral(unicode::ustring& s, const char (&literal)[N]) {
  static_assert(N >= 1, "a string literal has at least its terminator");
  for (std::size_t i = 0; i + 1 < N; ++i)
    s.push_back(static_cast<char16_t>(static_cast<signed char>(literal[i])));
}

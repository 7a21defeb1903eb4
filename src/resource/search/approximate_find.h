// Approximate search of a short pattern in 16-bit text, allowing k errors
// (units inserted, deleted or replaced; units compared exactly). The text
// ranges use it to find a saved range's surroundings again after the text
// has changed: an exact search first, then 1 error, 2, and so on.
//
// One pass of the bit-parallel algorithm of Wu and Manber: row d holds in
// bit i whether the pattern's first i + 1 units match, with at most d
// errors, a stretch of text ending at the current unit. The first match
// found opens a window of 2k + 1 text positions (its own and the next 2k);
// inside it a match with fewer errors replaces it. The answer is the
// recorded end minus the pattern length plus 1, at least 0, also when the
// text ends inside the window.
//
//   ApproximateFind(u"xxabcxx", u"abc", 1) == 2   // the exact match wins
//   ApproximateFind(u"xxabdxx", u"abc", 1) == 1   // the first of two equals
//   ApproximateFind(u"xyz", u"abc", 1) == -1
#pragma once

#include <cstdint>

// Patterns are at most this long, so that a row fits 64 bits; a longer one is
// cut to its first 64 units, as the callers cut it.
inline constexpr std::uint32_t kApproximatePatternUnits = 64;

// The start of the best match, or -1 when there is none (also for an empty
// pattern or a negative k). A null text is empty. Memory is one mask table
// and at most 2 × 65 rows, whatever the text and k.
std::int32_t ApproximateFind(const char16_t* text, const char16_t* pattern, std::int32_t k);

// The same search under the name the search side knows it by.
inline std::int32_t FindApproximateMatch(const char16_t* text, const char16_t* pattern, std::int32_t k) {
  return ApproximateFind(text, pattern, k);
}

// The segments of a text between its word boundaries, each with the Unicode
// general categories of its code points. Whoever cuts words for an index and
// whoever cuts a query's words must cut alike, or a query word misses what
// was indexed: both take their segments from here and keep the ones whose
// categories they want.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>

struct WordSegment {
  std::size_t start = 0;
  std::size_t length = 0;
  // U_GC_*_MASK bits of every code point in the segment.
  std::uint32_t categories = 0;

  bool Holds(std::uint32_t mask) const { return (categories & mask) != 0; }
};

// What a search word holds: a letter, a number or a symbol.
inline constexpr std::uint32_t kSearchWordCategories = U_GC_L_MASK | U_GC_N_MASK | U_GC_S_MASK;
// What an indexed word holds: a letter or a decimal digit.
inline constexpr std::uint32_t kLetterOrDigitCategories = U_GC_L_MASK | U_GC_ND_MASK;

// Every segment of the text in order, by the word break rules of the
// language (CWordBreakIterator); the whole text is one segment when ICU has
// no rules for it. A lone surrogate counts as itself (category Cs).
std::vector<WordSegment> FindWordSegments(std::u16string_view text, const char16_t* languageTag);

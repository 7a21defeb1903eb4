/*
 * Splits a text into consecutive segments at word boundaries and records which general categories
 * occur in each. Spaces and punctuation form segments too, so together the segments cover the
 * whole text without gaps.
 */
#include "core/icu/word_segments.h"

#include <unicode/utf16.h>

#include "core/icu/word_break_iterator.h"

namespace {

std::uint32_t CategoriesOf(const char16_t* text, std::size_t begin, std::size_t end) {
  std::uint32_t categories = 0;
  for (std::size_t i = begin; i < end;) {
    UChar32 c;
    // Advances i itself, by 2 for a surrogate pair, which is why the loop has no increment.
    U16_NEXT(text, i, end, c);
    // One bit per category: "a1" sets the lower-case letter and decimal digit bits.
    categories |= U_GET_GC_MASK(c);
  }
  return categories;
}

}  // namespace

std::vector<WordSegment> FindWordSegments(std::u16string_view text, const char16_t* languageTag) {
  std::vector<WordSegment> segments;
  if (text.empty()) return segments;
  const char16_t* begin = text.data();
  const char16_t* end = begin + text.size();
  CWordBreakIterator breaks(begin, end, languageTag);
  for (const char16_t* segment = begin; segment < end;) {
    const char16_t* next = breaks.Following(segment);
    if (next <= segment || next > end) next = end;  // no break rules for the language: one segment
    const auto first = static_cast<std::size_t>(segment - begin);
    const auto last = static_cast<std::size_t>(next - begin);
    // Offsets and lengths count UTF-16 units: "hi you" gives (0, 2), (2, 1) and (3, 3).
    segments.push_back({first, last - first, CategoriesOf(begin, first, last)});
    segment = next;
  }
  return segments;
}

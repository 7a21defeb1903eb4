#include "ixbuild/word_breaks.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <string>

#include "core/icu/word_break_iterator.h"

namespace vestamar::ixbuild {
namespace detail {

bool HoldsLetterOrDigit(std::u16string_view text, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end;) {
    UChar32 c;
    U16_NEXT(text.data(), i, end, c);
    if (u_isalnum(c)) return true;
  }
  return false;
}

}  // namespace detail

std::vector<TextSpan> FindWords(std::u16string_view text, std::u16string_view language) {
  std::vector<TextSpan> words;
  if (text.empty()) return words;
  const std::u16string tag(language);
  const char16_t* begin = text.data();
  const char16_t* end = begin + text.size();
  CWordBreakIterator breaks(begin, end, tag.c_str());
  const char16_t* segment = begin;
  while (segment < end) {
    const char16_t* next = breaks.Following(segment);
    if (next <= segment) next = end;  // no break rules for the language: one segment
    const auto first = static_cast<std::size_t>(segment - begin);
    const auto last = static_cast<std::size_t>(next - begin);
    if (detail::HoldsLetterOrDigit(text, first, last))
      words.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last - first)});
    segment = next;
  }
  return words;
}

}  // namespace vestamar::ixbuild

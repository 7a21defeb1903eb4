#include "ixbuild/word_breaks.h"

#include <string>

#include "core/icu/word_segments.h"

namespace vestamar::ixbuild {

std::vector<TextSpan> FindWords(std::u16string_view text, std::u16string_view language) {
  std::vector<TextSpan> words;
  const std::u16string tag(language);
  for (const WordSegment& segment : FindWordSegments(text, tag.c_str())) {
    if (segment.Holds(kLetterOrDigitCategories))
      words.push_back({static_cast<std::uint32_t>(segment.start), static_cast<std::uint32_t>(segment.length)});
  }
  return words;
}

}  // namespace vestamar::ixbuild

/*
 * Counts the special bytes first, so that text without them is left alone and other text is built
 * at its exact length.
 */
#include "text/richtext/escape_rtf_specials.h"

#include <cstring>

int EscapeRtfSpecials(std::string& text, const char* specials, char escape) {
  if (specials == nullptr || specials[0] == '\0') return static_cast<int>(text.size());
  // strchr also finds the terminator, so without the first test a NUL byte would count as special.
  const auto isSpecial = [specials](char c) { return c != '\0' && std::strchr(specials, c) != nullptr; };
  std::size_t count = 0;
  for (const char c : text) count += isSpecial(c) ? 1 : 0;
  if (count != 0) {
    std::string escaped;
    escaped.reserve(text.size() + count);
    for (const char c : text) {
      if (isSpecial(c)) escaped.push_back(escape);
      escaped.push_back(c);
    }
    text.swap(escaped);
  }
  return static_cast<int>(text.size());
}

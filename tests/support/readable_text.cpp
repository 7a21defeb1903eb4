/*
 * Turns 16-bit text into plain ASCII one unit at a time, so the two halves of a surrogate pair
 * show as separate hex codes.
 */
#include "support/readable_text.h"

#include <cstdio>
#include <string_view>

namespace vestamar::test {

std::string readableText(const char16_t* text) {
  if (!text) return "(null)";
  constexpr std::string_view kShownAsIs = " |.*+?^$()-:,<>!_'";
  std::string out;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char16_t c = *p;
    const bool alphanumeric = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    // The range test must come before the cast: U+0124 would otherwise be cut to 0x24 and show as
    // a dollar sign.
    if (alphanumeric || (c < 0x80 && kShownAsIs.find(static_cast<char>(c)) != std::string_view::npos)) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%%%04X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

}  // namespace vestamar::test

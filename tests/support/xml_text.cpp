/*
 * Copies text byte by byte and swaps only &, <, > and the double quote for entities; apostrophes
 * and UTF-8 bytes pass unchanged.
 */
#include "support/xml_text.h"

namespace vestamar::test {

std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace vestamar::test

/*
 * Compares names byte by byte with only A to Z folded, and joins a leading book digit to the name
 * after it.
 */
#include "refs/names/book_name_text.h"

namespace refs {
namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // With equal sizes, a prefix match covers the whole text.
  return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (foldAscii(text[i]) != foldAscii(prefix[i])) return false;
  }
  return true;
}

std::string NormaliseBookName(std::string_view name) {
  if (name.size() < 2 || name[0] < '1' || name[0] > '9' || name[1] != ' ') return std::string(name);
  // For "1   John" rest stops at 4, so the digit is followed directly by "John".
  std::size_t rest = 1;
  while (rest < name.size() && name[rest] == ' ') ++rest;
  std::string normalised(1, name[0]);
  normalised.append(name.substr(rest));
  return normalised;
}

}  // namespace refs

/*
 * Orders map names regardless of case, byte by byte when both are plain ASCII and through ICU case
 * folding as soon as either is not.
 */
#include "refs/maps/map_name.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace refs {
namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Changes only A to Z; the C library's tolower would depend on the current locale.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int CompareMapNames(std::string_view a, std::string_view b) {
  if (isAscii(a) && isAscii(b)) {
    const std::size_t shorter = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < shorter; ++i) {
      const char x = foldAscii(a[i]);
      const char y = foldAscii(b[i]);
      if (x != y) return x < y ? -1 : 1;
    }
    // One name is the start of the other here, so the shorter sorts first: "Map" comes before
    // "map2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  const icu::UnicodeString x = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
  const icu::UnicodeString y = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
  return x.caseCompare(y, U_FOLD_CASE_DEFAULT);
}

bool IsDefaultMapName(std::string_view name) { return name.empty() || CompareMapNames(name, kDefaultMapName) == 0; }

}  // namespace refs

// A surface text as a single word, the form under which the grid groups
// words: trimmable ends cut, Hebrew cantillation dropped and Greek varia
// written as oxia so that one word sorts the same wherever it stands.
#include <algorithm>
#include <iterator>
#include <cstdint>
#include <utility>
#include <vector>

#include <unicode/utf16.h>

#include "core/icu/char_category.h"
#include "tools/grids/column_handlers.h"

namespace LibraryTools {
namespace {

bool IsTag(char32_t c) { return c >= 0xE0000 && c <= 0xE007F; }

bool IsTrimmable(char32_t c) {
  if (IsTag(c)) return true;
  const int category = GetCharCategory(c);
  const int major = category >> 8;
  return major == 4 || major == 5 || category == kCategoryControl;
}

bool IsMark(char32_t c) { return (GetCharCategory(c) >> 8) == 2; }

bool IsHebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }
bool IsGreek(char32_t c) { return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF); }

// Cantillation and other marks that do not belong to a word's spelling.
bool IsDroppedHebrew(char32_t c) {
  return (c >= 0x0591 && c <= 0x05A1) || (c >= 0x05A3 && c <= 0x05AF) || (c >= 0x05BD && c <= 0x05C0) ||
         c == 0x05C3 || c == 0x05C4 || c == 0x05F3 || c == 0x05F4 || c == 0xFB1E;
}

// Greek letters with varia and their oxia forms, sorted by the first.
constexpr std::pair<char32_t, char32_t> kVariaToOxia[] = {
    {0x1F02, 0x1F04}, {0x1F03, 0x1F05}, {0x1F0A, 0x1F0C}, {0x1F0B, 0x1F0D}, {0x1F12, 0x1F14}, {0x1F13, 0x1F15},
    {0x1F1A, 0x1F1C}, {0x1F1B, 0x1F1D}, {0x1F22, 0x1F24}, {0x1F23, 0x1F25}, {0x1F2A, 0x1F2C}, {0x1F2B, 0x1F2D},
    {0x1F32, 0x1F34}, {0x1F33, 0x1F35}, {0x1F3A, 0x1F3C}, {0x1F3B, 0x1F3D}, {0x1F42, 0x1F44}, {0x1F43, 0x1F45},
    {0x1F4A, 0x1F4C}, {0x1F4B, 0x1F4D}, {0x1F52, 0x1F54}, {0x1F53, 0x1F55}, {0x1F5B, 0x1F5D}, {0x1F62, 0x1F64},
    {0x1F63, 0x1F65}, {0x1F6A, 0x1F6C}, {0x1F6B, 0x1F6D}, {0x1F70, 0x03AC}, {0x1F72, 0x03AD}, {0x1F74, 0x03AE},
    {0x1F76, 0x03AF}, {0x1F78, 0x03CC}, {0x1F7A, 0x03CD}, {0x1F7C, 0x03CE}, {0x1F82, 0x1F84}, {0x1F83, 0x1F85},
    {0x1F8A, 0x1F8C}, {0x1F8B, 0x1F8D}, {0x1F92, 0x1F94}, {0x1F93, 0x1F95}, {0x1F9A, 0x1F9C}, {0x1F9B, 0x1F9D},
    {0x1FA2, 0x1FA4}, {0x1FA3, 0x1FA5}, {0x1FAA, 0x1FAC}, {0x1FAB, 0x1FAD}, {0x1FB2, 0x1FB4}, {0x1FBA, 0x0386},
    {0x1FC2, 0x1FC4}, {0x1FC8, 0x0388}, {0x1FCA, 0x0389}, {0x1FCD, 0x1FCE}, {0x1FD2, 0x0390}, {0x1FDA, 0x038A},
    {0x1FDD, 0x1FDE}, {0x1FE2, 0x03B0}, {0x1FEA, 0x038E}, {0x1FED, 0x0385}, {0x1FF2, 0x1FF4}, {0x1FF8, 0x038C},
    {0x1FFA, 0x038F},
};

char32_t Oxia(char32_t c) {
  const auto* found = std::lower_bound(std::begin(kVariaToOxia), std::end(kVariaToOxia), c,
                                       [](const auto& entry, char32_t wanted) { return entry.first < wanted; });
  return found != std::end(kVariaToOxia) && found->first == c ? found->second : c;
}

// Code points of the text; a lone surrogate stands for itself.
std::vector<char32_t> CodePoints(std::u16string_view text) {
  std::vector<char32_t> points;
  points.reserve(text.size());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U16_NEXT(text.data(), i, length, c);
    points.push_back(static_cast<char32_t>(c));
  }
  return points;
}

void AppendCodePoint(char32_t c, unicode::ustring& out) {
  if (!U_IS_SUPPLEMENTARY(c)) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  out.push_back(U16_LEAD(c));
  out.push_back(U16_TRAIL(c));
}

}  // namespace

unicode::ustring SurfaceWord(std::u16string_view text) {
  const std::vector<char32_t> points = CodePoints(text);
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && IsTrimmable(points[first])) ++first;
  while (last > first && IsTrimmable(points[last - 1])) --last;
  if (first == last) {  // nothing but trimmable characters: cut nothing
    first = 0;
    last = points.size();
  }

  unicode::ustring word;
  bool hebrew = false;
  bool greek = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const char32_t c = points[i];
    if (i < first || i >= last) {
      if (IsTag(c)) AppendCodePoint(c, word);  // language tags survive the cut
      continue;
    }
    if (!IsMark(c)) {
      hebrew = IsHebrew(c);
      greek = IsGreek(c);
    }
    if (IsDroppedHebrew(c)) continue;
    if (hebrew && (c == 0x0307 || c == 0x0323)) continue;
    if (greek && c == 0x0300) {
      word.push_back(u'\u0301');
      continue;
    }
    AppendCodePoint(Oxia(c), word);
  }
  return word;
}

}  // namespace LibraryTools

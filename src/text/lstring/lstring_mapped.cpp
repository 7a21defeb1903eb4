// CLString text decoded from and encoded to the 8-bit encodings of fonts.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "text/fontmaps/font_map_list.h"
#include "text/fontmaps/unicode_font_map.h"
#include "text/langtable/language.h"
#include "text/lstring/lstring.h"
#include "text/lstring/scratch_units.h"

namespace {

// A table map writes at most this many units for one input byte.
constexpr std::size_t kUnitsPerByte = 3;
// Reordering works in a block of this many units per character.
constexpr std::size_t kUnitsPerCharacter = 3;

// Both directions share this fallback, so a null map selects its font map by the same rule in
// SetMapped and GetMapped.
CUnicodeFontMap& MapOrFirst(CUnicodeFontMap* map) { return map != nullptr ? *map : *FindUnicodeFontMap(nullptr); }

// UTF-8 of count units into out: at most outBytes - 1 bytes, never half a
// sequence, and a zero byte.
int EncodeUtf8(char* out, int outBytes, const char16_t* chars, int count) {
  const std::string utf8 = UnicodeRangeToUTF8(chars, chars + count);
  // outBytes must be at least 1, or the subtraction wraps; GetMapped returns before this for
  // smaller values.
  std::size_t n = std::min(utf8.size(), static_cast<std::size_t>(outBytes) - 1);
  // A cut that lands on a continuation byte moves back to the start of that sequence. Two U+00E9
  // encode as C3 A9 C3 A9; with outBytes 4, n starts at 3, where A9 stands, and drops to 2, so one
  // whole character is kept.
  if (n < utf8.size()) {
    while (n > 0 && (static_cast<std::uint8_t>(utf8[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(out, utf8.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

}  // namespace

// The reordering depends on the language the string already has, so that must be set before the
// call. A null or empty text returns before anything changes.
bool CLString::SetMapped(const char* text, CUnicodeFontMap* map, bool applyLanguage) {
  if (text == nullptr || text[0] == 0) return false;
  CUnicodeFontMap& fontMap = MapOrFirst(map);
  const std::size_t length = std::strlen(text);
  if (fontMap.IsUtf8()) {
    const unicode::ustring decoded = UTF8ToUString(text, length);
    // The limit is INT_MAX / 2 units because the string counts its length in bytes, in an int.
    SetUnicode(static_cast<int>(std::min<std::size_t>(decoded.size(), INT_MAX / 2)), decoded.c_str());
    return true;
  }
  const std::size_t capacity = std::min<std::size_t>(length * kUnitsPerByte, INT_MAX);
  lstring::detail::ScratchBlock<char16_t> decoded(capacity);
  const int n = fontMap.ToUnicode(decoded.data(), static_cast<int>(capacity), text, -1);
  if (applyLanguage && language_ != nullptr && language_->HasInputOrdering()) {
    // Reordering works in place and n is not used after it; the length is taken again from the
    // terminating zero.
    language_->ToLogicalOrder(decoded.data());
    SetUnicode(decoded.data());
  } else {
    SetUnicode(n, decoded.data());
  }
  return true;
}

int CLString::GetMapped(char* out, int outBytes, CUnicodeFontMap* map, int start, int count) const {
  if (out == nullptr || outBytes <= 0) return 0;
  // Terminated before the early returns below, so an empty string or range leaves valid empty text
  // in out.
  out[0] = 0;
  if (IsEmpty()) return 0;
  const int length = GetLength();
  start = std::clamp(start, 0, length);
  // Comparing with length - start avoids the overflow start + count could have. With length 10,
  // start 8 and count 5, count becomes 2.
  if (count < 0 || count > length - start) count = length - start;
  if (count == 0) return 0;

  const auto n = static_cast<std::size_t>(count);
  lstring::detail::ScratchBlock<char16_t> widened(IsUnicode() ? 0 : n);
  if (!IsUnicode()) {
    for (std::size_t i = 0; i < n; ++i) widened.data()[i] = GetAt(start + static_cast<int>(i));
  }
  const char16_t* chars = IsUnicode() ? units() + start : widened.data();

  CUnicodeFontMap& fontMap = MapOrFirst(map);
  // UTF-8 keeps the logical order, as SetMapped reads it.
  if (fontMap.IsUtf8()) return EncodeUtf8(out, outBytes, chars, count);

  const bool reorder = language_ != nullptr && language_->HasOutputOrdering();
  // Declared outside the branch because chars points into this block until FromUnicode has run.
  lstring::detail::ScratchBlock<char16_t> visual(reorder ? n * kUnitsPerCharacter : 0);
  if (reorder) {
    // The reordered text may differ in length, so count is replaced together with chars.
    count = language_->ToVisualOrder(visual.data(), static_cast<int>(std::min<std::size_t>(n * kUnitsPerCharacter, INT_MAX)),
                                     chars, count);
    chars = visual.data();
  }
  return fontMap.FromUnicode(out, outBytes, chars, count);
}

int CLString::GetMapped(char* out, int outBytes, CUnicodeFontMap* map, int count) const {
  return GetMapped(out, outBytes, map, 0, count);
}

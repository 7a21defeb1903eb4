/*
 * Changes the case of 16-bit text in place and compares text without regard to case, using ICU.
 * The in-place functions never change the number of units: they try ICU's full mapping and fall
 * back to a per-character one when the length would differ. The two comparisons follow different
 * rules, one folding whole strings and the other lowering single units, so they can disagree on
 * the same input.
 */
#include "core/unicode/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/unicode/wide_text.h"

namespace {

// ICU's root locale: language-neutral rules.
constexpr char kRootLocale[] = "";

using FullMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);
using SimpleMapping = UChar32 (*)(UChar32);

// Code point by code point, keeping a mapping only when its UTF-16 length
// equals the original's.
void mapSimply(char16_t* text, int32_t length, SimpleMapping map) {
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(text, i, length, c);
    const UChar32 mapped = map(c);
    if (mapped != c && U16_LENGTH(mapped) == i - start) {
      int32_t at = start;
      UBool error = false;
      U16_APPEND(text, at, length, mapped, error);
      (void)error;  // cannot happen: the lengths were checked
    }
  }
}

char16_t* mapInPlace(char16_t* text, FullMapping full, SimpleMapping simple) {
  if (!text) return nullptr;
  const uint32_t length = WideStrLen(text);
  if (length == 0) return text;
  if (length > INT32_MAX / 2) {
    mapSimply(text, static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX)), simple);
    return text;
  }
  const auto units = static_cast<int32_t>(length);
  // Room for growth, so that ICU tells the real length of the full mapping.
  std::vector<UChar> mapped(static_cast<size_t>(units) * 2 + 8);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t mappedLength = full(mapped.data(), static_cast<int32_t>(mapped.size()),
                                    reinterpret_cast<const UChar*>(text), units, kRootLocale, &status);
  // Uppercasing "straße" in full gives "STRASSE", seven units for six, which would overwrite the
  // terminator; the simple mapping yields "STRAßE" instead.
  if (U_SUCCESS(status) && mappedLength == units) {
    std::memcpy(text, mapped.data(), length * sizeof(char16_t));
  } else {
    mapSimply(text, units, simple);
  }
  return text;
}

// Stops at the terminator, n or INT32_MAX, whichever comes first. n is tested before the unit is
// read, so text without a terminator is allowed if it has n units.
int32_t cutLength(const char16_t* text, uint32_t n) {
  uint32_t length = 0;
  while (length < n && length < INT32_MAX && text[length] != 0) ++length;
  return static_cast<int32_t>(length);
}

}  // namespace

char16_t* WideStrLowerInPlace(char16_t* text) { return mapInPlace(text, u_strToLower, u_tolower); }

char16_t* WideStrUpperInPlace(char16_t* text) { return mapInPlace(text, u_strToUpper, u_toupper); }

// Full folding makes "straße" equal to "STRASSE" here. n counts units before folding, and a null
// pointer compares as empty text.
int WideStrNCompareNoCase(const char16_t* a, const char16_t* b, uint32_t n) {
  static constexpr char16_t kEmpty[1] = {0};
  if (!a) a = kEmpty;
  if (!b) b = kEmpty;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t result = u_strCaseCompare(reinterpret_cast<const UChar*>(a), cutLength(a, n),
                                          reinterpret_cast<const UChar*>(b), cutLength(b, n),
                                          U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) return WideStrNCompare(a, b, n) < 0 ? -1 : WideStrNCompare(a, b, n) > 0 ? 1 : 0;
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// Surrogates are compared as they are, since half a pair has no case of its own. When one text is
// the start of the other, the first extra unit decides: "ab" against "abc" gives -99, the negated
// code of c.
int UStrCompareNoCase(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t unit) -> int {
    return U16_IS_SURROGATE(unit) ? unit : static_cast<int>(u_tolower(unit));
  };
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int difference = lower(a[i]) - lower(b[i]);
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -lower(b[common]) : lower(a[common]);
}

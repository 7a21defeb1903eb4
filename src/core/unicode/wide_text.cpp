/*
 * Implements the basic operations on NUL-terminated 16-bit texts: length, comparison, search,
 * number parsing and copying. The functions keep no state, and most map null to a shared empty
 * text first, so their loops need no null test.
 */
#include "core/unicode/wide_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kEmpty[1] = {0};

const char16_t* orEmpty(const char16_t* text) { return text ? text : kEmpty; }

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

uint32_t WideStrLen(const char16_t* text) {
  if (!text) return 0;
  const char16_t* p = text;
  while (*p) ++p;
  return static_cast<uint32_t>(p - text);
}

int UStrCmp(const char16_t* a, const char16_t* b) { return WideStrNCompare(a, b, 0xFFFFFFFFu); }

int WideStrNCompare(const char16_t* a, const char16_t* b, uint32_t n) {
  a = orEmpty(a);
  b = orEmpty(b);
  for (uint32_t i = 0; i < n; ++i) {
    // Also ends at a shared NUL, where the difference is 0. "ab" against "abc" gives 0 - 99 = -99.
    if (a[i] != b[i] || a[i] == 0) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
  return 0;
}

uint32_t UStrCSpn(const char16_t* s, const char16_t* set) {
  s = orEmpty(s);
  set = orEmpty(set);
  uint32_t count = 0;
  for (; s[count] != 0; ++count)
    for (const char16_t* c = set; *c != 0; ++c)
      if (*c == s[count]) return count;
  return count;
}

int32_t WideStrToInt(const char16_t* text, const char16_t** end) {
  if (!text) {
    if (end) *end = text;
    return 0;
  }
  // The run a caller's end pointer covers: '-' and digits, at most 33 units.
  size_t run = 0;
  while (run < 33 && (text[run] == u'-' || isDigit(text[run]))) ++run;
  // The run may reach beyond the number: "12-3" puts *end after the 3, yet the value is 12.
  if (end) *end = text + run;
  // Without end, the 33-unit cap does not apply to the digits read.
  const size_t limit = end ? run : SIZE_MAX;

  size_t i = 0;
  bool negative = false;
  if (i < limit && text[i] == u'-') {
    negative = true;
    ++i;
  }
  uint32_t value = 0;
  // Wraps modulo 2^32, so "4294967297" gives 1.
  for (; i < limit && isDigit(text[i]); ++i) value = value * 10 + (text[i] - u'0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

char16_t* WideStrDupNew(const char16_t* text) {
  text = orEmpty(text);
  const size_t units = size_t{WideStrLen(text)} + 1;
  auto* copy = new char16_t[units];
  std::memcpy(copy, text, units * sizeof(char16_t));
  return copy;
}

const char16_t* WideStrFind(const char16_t* text, const char16_t* pattern) {
  // Must precede the pattern test, so that an empty text answers itself even for an empty pattern.
  if (!text || *text == 0) return text;
  pattern = orEmpty(pattern);
  if (*pattern == 0) return nullptr;
  const char16_t* textEnd = text + WideStrLen(text);
  const char16_t* patternEnd = pattern + WideStrLen(pattern);
  const char16_t* found = std::search(text, textEnd, pattern, patternEnd);
  return found == textEnd ? nullptr : found;
}

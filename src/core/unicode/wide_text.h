#pragma once

// Functions over NUL-terminated 16-bit texts, the form in which interfaces
// pass text. A null text counts as the empty text wherever one is read.

#include <cstdint>
#include <string_view>

// Units before the NUL.
uint32_t WideStrLen(const char16_t* text);
// The units before the NUL; empty for null.
inline std::u16string_view WideStrView(const char16_t* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}
// Unit-by-unit comparison up to the first NUL: the difference of the first
// differing units (a minus b, as unsigned values), 0 when equal, so a proper
// prefix sorts first.
int UStrCmp(const char16_t* a, const char16_t* b);
// As UStrCmp over at most n units; 0 after n equal units.
int WideStrNCompare(const char16_t* a, const char16_t* b, uint32_t n);
// The number of leading units of s that are not in the set.
uint32_t UStrCSpn(const char16_t* s, const char16_t* set);
// An optional '-' and the decimal digits after it, read in wrapping unsigned
// 32-bit arithmetic; the first other unit ends the number ("--5" is 0).
// With end: *end receives the address after the leading run of '-' and
// digits (at most 33 units) that was looked at.
int32_t WideStrToInt(const char16_t* text, const char16_t** end = nullptr);
// A new[] copy of text with its NUL (delete[] it); null gives a new empty text.
char16_t* WideStrDupNew(const char16_t* text);
// The first occurrence of pattern in text, or null; an empty pattern never
// matches. An empty text answers text itself whatever the pattern: callers
// that search from a position treat a match at the end as "no more".
const char16_t* WideStrFind(const char16_t* text, const char16_t* pattern);

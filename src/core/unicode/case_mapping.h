#pragma once

// Case mapping and case-insensitive comparison of 16-bit texts with ICU's
// root locale, so results never depend on the process or user locale.

#include <cstdint>
#include <string_view>

// Lower- or upper-cases text in place and returns it; null gives null.
// The full mapping (context-sensitive, final sigma included) is used when it
// keeps the number of units; when it would not fit (German sharp s to "SS"),
// each code point gets its simple one-to-one mapping instead, so the buffer
// is never overrun.
char16_t* WideStrLowerInPlace(char16_t* text);
char16_t* WideStrUpperInPlace(char16_t* text);

// Compares at most n units of each text (each also cut at its NUL; null is
// empty; n = 0xFFFFFFFF for the whole texts) ignoring case by full case
// folding; answers -1, 0 or 1.
int WideStrNCompareNoCase(const char16_t* a, const char16_t* b, uint32_t n);

// The order of the two texts after a copy of each had every unit lower-cased
// by ICU's simple one-to-one mapping: the difference of the first differing
// lower-cased units (a minus b), 0 when equal. Surrogate units stay as they
// are. Names of tables and other identifiers written in definitions are
// matched this way.
int UStrCompareNoCase(std::u16string_view a, std::u16string_view b);

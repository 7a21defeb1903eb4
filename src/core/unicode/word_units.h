// Word boundaries for the final letter forms of Greek and Hebrew text: a
// letter at the end of a word takes its final form (sigma, and the Hebrew
// kaf, mem, nun, pe and tsadi).
#pragma once

#include <cstdint>

// Whether unit separates words: space, punctuation, brackets, the middle dot,
// the Greek question mark and U+0002 (the end of an embedded language run).
bool IsWordSeparatorUnit(char16_t unit);

// True when 0 <= index < count and the unit there is not a separator.
bool IsWordUnitAt(const char16_t* text, int32_t index, int32_t count);

// Whether the Hebrew letter at index ends its word: the units after it (up to
// count) are skipped while they are Hebrew points and accents; maqaf, paseq
// and sof pasuq end the word, as do a separator and the end of the text; any
// other unit (a letter, a digit) continues it. A negative index gives false.
bool IsHebrewWordEnd(const char16_t* text, int32_t index, int32_t count);

// Passing text between ICU and the engine's strings, and the ICU text
// transforms (normalisation, transliteration) the engine applies to it.
#pragma once

#include <cstdint>

#include <unicode/unistr.h>

#include "core/unicode/ustring.h"

// The ICU string's units up to its first 0 unit.
unicode::ustring UnicodeStringToUString(const icu::UnicodeString& text);

// Normalisation forms of NormalizeUString; any other value means NFC.
inline constexpr int kNormalizeNFD = 0;
inline constexpr int kNormalizeNFC = 1;
inline constexpr int kNormalizeNFKD = 2;
inline constexpr int kNormalizeNFKC = 3;

// The length units at text normalised to the mode's form. A length of 0 (or a
// null text) gives an empty string, a negative one means "up to the NUL". When
// ICU fails the text comes back unchanged.
unicode::ustring NormalizeUString(const char16_t* text, int32_t length, int mode);

// The text run through the ICU transliterator with that identifier (forward).
// An identifier ICU does not know gives the text unchanged and logs
// "Failed to create transliterator" under "TransliterateString".
unicode::ustring TransliterateString(const char16_t* text, int32_t length, const char16_t* identifier);

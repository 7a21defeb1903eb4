// Locale-aware case changes of engine text: ICU's full upper and lower case
// mappings, and title casing that capitalises each word except English minor
// words. The language tag picks the locale (LocaleFromLanguageTag); an empty
// tag means ICU's default locale.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

// The whole text mapped with ICU's full case mapping for the tag's locale; the
// result may differ in length. An empty range gives an empty text.
unicode::ustring ToUpperCase(const unicode::ustring& text, const char16_t* languageTag);
unicode::ustring ToUpperCase(const char16_t* text, int32_t length, const char16_t* languageTag);
unicode::ustring ToLowerCase(const unicode::ustring& text, const char16_t* languageTag);
unicode::ustring ToLowerCase(const char16_t* text, int32_t length, const char16_t* languageTag);

// Title case for English: each all-lower-case word gets its first unit
// title-cased unless it is a minor word ("of", "the", ...) that neither
// starts the text nor follows a ":". Words with capitals or digits inside,
// words right after an ordinary quotation mark, and "day" after "-" stay as
// they are. For any other language the text comes back unchanged. The text
// ends at its length or at a 0 unit.
unicode::ustring ToTitleCase(const unicode::ustring& text, const char16_t* languageTag);
unicode::ustring ToTitleCase(const char16_t* text, int32_t length, const char16_t* languageTag);

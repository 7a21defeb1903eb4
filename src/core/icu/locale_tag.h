// The ICU locale of an engine language tag ("en", "en-US", "x-abc-de").
#pragma once

#include <string>

#include <unicode/locid.h>

// A null or empty tag gives ICU's default locale. Otherwise the tag (ASCII;
// each unit is narrowed to its low byte) is cut at its last "-": the part
// before is the language, the part after the country. A leading "x-" is not
// a cut, so "x-abc" is a language and "x-abc-de" is x-abc in country de.
void LocaleFromLanguageTag(const char16_t* tag, icu::Locale& out);

// An ASCII identifier (language tag, transliterator name) narrowed unit by
// unit to its low byte, for ICU calls and log lines; null gives "".
std::string NarrowAsciiId(const char16_t* id);

// Language codes: ISO 639-2 three-letter codes to ISO 639-1 two-letter
// codes, and a language tag cut to its primary subtag.
#pragma once

#include "core/unicode/ustring.h"

// The two-letter code of the first table row whose three-letter code equals
// the first three characters of code (case-sensitive, so "english" gives
// "en" and "ENG" nothing). Null for a null or empty code or no match.
const char* LanguageCode3To2(const char* code);

// out becomes tag cut before its first '-', unless that '-' is the first
// unit or the tag is private-use ("x-..."): "en-US" gives "en", "x-tl" stays.
// A null tag leaves out untouched.
void TrimLanguageSubtag(const char16_t* tag, unicode::ustring& out);

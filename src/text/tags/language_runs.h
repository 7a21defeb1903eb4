// Language runs marked in-band in 16-bit text: the unit 1 followed by a
// language identifier opens a run, the unit 2 closes the innermost one.
// Text leaving the engine either loses these codes or gets plane-14 language
// tags in their place (see plane14.h).
#pragma once

#include "core/unicode/ustring.h"

namespace languageruns {

inline constexpr char16_t kRunStart = 0x0001;
inline constexpr char16_t kRunEnd = 0x0002;
// Text outside every run is in this language.
inline constexpr std::uint16_t kDefaultLanguage = 1033;

}  // namespace languageruns

// out = text without its run codes: a 1 with the identifier after it and
// every 2 are dropped; a 1 that is the last unit stays. Null gives empty.
void StripLanguageCodes(const char16_t* text, unicode::ustring& out);

// out = the language-list tag of the identifier: as plane-14 tag characters
// (each byte c as the pair 0xDB40, 0xDC00 + c) or one unit per byte (widened
// with its sign). An unknown identifier gives an empty out.
void LanguageTagText(int languageId, unicode::ustring& out, bool asTagCharacters);

// out = text with its run codes turned into plane-14 tags: each run opens
// with LANGUAGE TAG and its tag; a close reopens the enclosing language, or
// cancels tagging when none is open or the text goes on with a new run or
// ends. Text that does not start with a run is first tagged as language
// 1033. Runs still open at the end stay open. Null gives empty.
void LanguageCodesToTags(const char16_t* text, unicode::ustring& out);

namespace languageruns::detail {

// The tag text of a language identifier, or null.
using TagLookup = const char* (*)(int languageId);

void LanguageTagText(int languageId, unicode::ustring& out, bool asTagCharacters, TagLookup lookup);
void LanguageCodesToTags(const char16_t* text, unicode::ustring& out, TagLookup lookup);

}  // namespace languageruns::detail

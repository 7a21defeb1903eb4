// The Unicode font that shows text of a language, by the language's display
// name in the language table.
#pragma once

// "Greek" gives "Gentium", "Hebrew" "SBL Hebrew", the transliterations
// "Charis SIL"; names are compared whole and case-sensitively. Null for a
// null name or one without a font of its own.
const char* FontForLanguageName(const char* languageName);

// The language a tagged text is mostly written in, read from its plane-14
// language tags (see plane14.h).
#pragma once

#include "core/unicode/ustring.h"

// The code of the tagged language that covers the most 16-bit units of the
// NUL-terminated text (the first one tagged on a tie, also when tags stand
// alone with no text), or empty when the text has no language tag. Units
// after a CANCEL TAG count for no language; a tag character that opens no
// tag, and a 0xDB40 not followed by a tag unit, count as text. Null text
// gives empty.
unicode::ustring GetLanguageTagFromText(const char16_t* text);

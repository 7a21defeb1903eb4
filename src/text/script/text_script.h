// The writing system of a text, named the way script fonts and search terms
// name it ("greek", "hebrew", "latin" ...).
#pragma once

#include "core/unicode/ustring.h"

// The lower-case script name of NUL-terminated 16-bit text: the one script
// its letters use (Latin gives way to any other script), "universal" for
// mixed scripts or characters that only a universal font shows, and " " when
// no character has a script. Null text has no script.
unicode::ustring GetTextScriptName(const char16_t* text);

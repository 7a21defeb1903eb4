#pragma once

// Integer text and macro names as every macro reads and writes them; truth
// values and the rest of the text operations are the string policy's.

#include <cstdint>

#include "core/unicode/ustring.h"

namespace Diesel {

// text read as a decimal integer (an optional "-" and digits at the start,
// wrapping in 32 bits, the rest ignored), or fallback when nothing can be
// read.
int32_t IntegerOf(const unicode::ustring& text, int32_t fallback = 0);
// Appends value in decimal ("-" and the magnitude, no leading zeros).
void AppendInteger(unicode::ustring& out, int32_t value);

// The form under which a macro name is registered and looked up: each
// upper-case unit lowered on its own, so the length never changes.
unicode::ustring MacroKey(const unicode::ustring& name);
// The same in place.
void MakeMacroKey(unicode::ustring& name);

}  // namespace Diesel

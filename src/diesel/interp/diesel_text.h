#pragma once

// The rules for truth values, integers and macro names that every macro
// follows. Macros use only these, so the rules live in one place.

#include <cstdint>

#include "core/unicode/ustring.h"

namespace Diesel {

// False for the empty text and for exactly "0"; every other text is true
// (" ", "00", "false" and "-0" included).
bool IsTrue(const unicode::ustring& text);
// out becomes "1" or "0".
void SetBool(unicode::ustring& out, bool value);

// Reads an optional "-" and the digits of radix (2 to 36; letters in either
// case above 10) from the start of text into a 32-bit value, wrapping modulo
// 2^32; the rest of the text is ignored. Answers false, value untouched,
// when not a single unit was taken ("-" alone reads 0). No blanks, no "+".
bool ReadInteger(const unicode::ustring& text, int32_t& value, int radix = 10);
// The value read in radix 10, or fallback when nothing can be read.
int32_t IntegerOf(const unicode::ustring& text, int32_t fallback = 0);
// Appends value in decimal ("-" and the magnitude, no leading zeros).
void AppendInteger(unicode::ustring& out, int32_t value);

// The form under which a macro name is registered and looked up: each
// upper-case unit mapped to lower case on its own (locale-independent), so
// the length never changes.
unicode::ustring MacroKey(const unicode::ustring& name);
// Orders names as their MacroKey forms would be ordered, without making
// them, so that a look-up by a name as written needs no copy.
struct MacroNameOrder {
  bool operator()(const unicode::ustring& a, const unicode::ustring& b) const noexcept;
};

// (a × b) / c with the product wrapped to 32 bits and the quotient truncated
// toward zero; -1 when c is 0. A quotient that does not fit (-2^31 / -1)
// wraps to -2^31.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace Diesel

#pragma once

// Numbers as 16-bit text: digits in a radix, and roman numerals.

#include <cstdint>

namespace unicode {
class ustring;
}

// Writes the digits of value in radix (2 to 36), most significant first, to
// out and returns the address after the last one; no terminator. Digits above
// 9 are letters, upper case when upper is 1 and lower case for any other
// value. A negative value is written as '-' and its magnitude. out needs room
// for 33 units. A radix outside 2..36 throws std::invalid_argument.
char16_t* FormatIntegerRadix(int radix, int value, char16_t* out, int upper);
// The same digits appended to out; returns out.
unicode::ustring& AppendNumberInRadix(int radix, int value, unicode::ustring& out, int upper);

// Whether unit is one of "IiVvXxLlCcDdMm". The unit 0 also answers true, so
// a scan that stops at the first non-numeral letter also stops at the end.
bool IsRomanNumeralChar(char16_t unit);
// The value of the roman numeral at the start of text, read left to right:
// a pair CM, CD, XC, XL, IX or IV (either case) counts as one, other letters
// add their own value; the first unit that is not a numeral letter ends it.
// The form is not checked: "IIII" is 4, "VX" is 15, "IM" is 1001. Null or
// empty text gives 0.
int RomanNumeralToInt(const char16_t* text);
// The roman numeral of value, greedily from M down to I (4000 is "MMMM"),
// in lower case unless upper; 0 gives the empty string.
unicode::ustring IntToRomanNumeral(uint32_t value, bool upper);

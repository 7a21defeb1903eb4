// Integers read from 16-bit text in a radix. Arithmetic is signed 32-bit and
// wraps on overflow: "2147483648" reads as -2147483648.
#pragma once

#include <cstdint>

// Digits are "0"-"9" worth 0 to 9, then "a"-"z" and "A"-"Z" worth 10 to 35;
// a unit is a digit of a radix when its worth is below the radix (so no letter
// is a digit at radix 10 or less, and radixes above 36 add no further units).
// When unit is a digit, value becomes value * radix + digit and the answer is
// true; otherwise value is unchanged and the answer is false.
bool AccumulateRadixDigit(uint32_t radix, char16_t unit, int32_t& value);
// The same for one byte of 8-bit text, taken unsigned (no byte above 0x7F is
// a digit).
bool AccumulateDigitChar(uint32_t radix, char character, int32_t& value);

// The value of the longest run of digits at the start of [first, last); 0 when
// there is none. *stop (when given) receives the first unit not taken.
int32_t ParseUnsignedRadix(uint32_t radix, const char16_t* first, const char16_t* last,
                           const char16_t** stop = nullptr);

// As ParseUnsignedRadix, after an optional leading "-" that negates the value.
// "-" alone gives 0 and stops after the "-". No "+" and no white space are
// accepted: either stops the reading at the start.
int32_t ParseSignedRadix(uint32_t radix, const char16_t* first, const char16_t* last,
                         const char16_t** stop = nullptr);

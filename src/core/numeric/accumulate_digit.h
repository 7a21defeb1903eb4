// One digit step of a radix reader over 16-bit text.
#pragma once

#include <cstdint>

// When `unit` is a digit of `radix` ("0"-"9" below the radix; above radix 10
// also "a" and "A" onwards up to the radix), makes `value` value * radix +
// digit and answers true; otherwise leaves `value` alone and answers false.
// The arithmetic wraps like unsigned 32-bit arithmetic, so long digit runs
// never overflow a signed type.
inline bool AccumulateDigit(unsigned radix, char16_t unit, int32_t& value) {
  unsigned digit;
  if (unit >= u'0' && unit <= u'9')
    digit = unit - u'0';
  else if (unit >= u'a' && unit <= u'z')
    digit = unit - u'a' + 10;
  else if (unit >= u'A' && unit <= u'Z')
    digit = unit - u'A' + 10;
  else
    return false;
  if (digit >= radix)
    return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(value) * radix + digit);
  return true;
}

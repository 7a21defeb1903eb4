#include "core/unicode/radix.h"

namespace {

constexpr uint32_t kNotADigit = 0xFFFFFFFFu;

// The worth of a digit unit in any radix up to 36; kNotADigit for any other
// unit, so that no radix takes it.
uint32_t DigitWorth(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10u;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10u;
  return kNotADigit;
}

}  // namespace

bool AccumulateRadixDigit(uint32_t radix, char16_t unit, int32_t& value) {
  const uint32_t digit = DigitWorth(unit);
  if (digit >= radix) return false;
  // Unsigned arithmetic, so that overflow wraps instead of being undefined.
  value = static_cast<int32_t>(static_cast<uint32_t>(value) * radix + digit);
  return true;
}

bool AccumulateDigitChar(uint32_t radix, char character, int32_t& value) {
  return AccumulateRadixDigit(radix, static_cast<unsigned char>(character), value);
}

int32_t ParseUnsignedRadix(uint32_t radix, const char16_t* first, const char16_t* last,
                           const char16_t** stop) {
  int32_t value = 0;
  const char16_t* p = first;
  while (p != nullptr && p < last && AccumulateRadixDigit(radix, *p, value)) ++p;
  if (stop != nullptr) *stop = p;
  return value;
}

int32_t ParseSignedRadix(uint32_t radix, const char16_t* first, const char16_t* last,
                         const char16_t** stop) {
  if (first == nullptr || first >= last || *first != u'-') {
    return ParseUnsignedRadix(radix, first, last, stop);
  }
  const int32_t magnitude = ParseUnsignedRadix(radix, first + 1, last, stop);
  return static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude));
}

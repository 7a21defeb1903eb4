#include "core/unicode/numeric_text.h"

#include <algorithm>
#include <stdexcept>

#include "core/unicode/ustring.h"

namespace {

struct RomanNumeral {
  uint32_t value;
  const char16_t* text;
};

// Greedy order; the pairs come right before the letters they start with.
constexpr RomanNumeral kRomanNumeralTable[] = {
    {1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"},
    {40, u"XL"},  {10, u"X"},   {9, u"IX"},  {5, u"V"},    {4, u"IV"},  {1, u"I"},
};

constexpr char16_t kRomanNumeralLetters[] = u"IiVvXxLlCcDdMm";

// Roman numeral letters are ASCII; no other unit upper-cases onto one of the
// letters that can end a pair, so ASCII case mapping is exact here.
char16_t asciiUpper(char16_t u) { return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u; }
char16_t asciiLower(char16_t u) { return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u; }

// Digits of value into the end of buffer; answers the first one.
char16_t* formatDigits(int radix, int value, int upper, char16_t* bufferEnd) {
  if (radix < 2 || radix > 36) throw std::invalid_argument("radix must be 2 to 36");
  const char16_t letterBase = upper == 1 ? u'A' : u'a';
  const bool negative = value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char16_t* p = bufferEnd;
  do {
    const uint32_t digit = magnitude % static_cast<uint32_t>(radix);
    *--p = static_cast<char16_t>(digit < 10 ? u'0' + digit : letterBase + (digit - 10));
    magnitude /= static_cast<uint32_t>(radix);
  } while (magnitude != 0);
  if (negative) *--p = u'-';
  return p;
}

constexpr int kMaxDigits = 33;  // 32 binary digits and a sign

}  // namespace

char16_t* FormatIntegerRadix(int radix, int value, char16_t* out, int upper) {
  char16_t buffer[kMaxDigits];
  const char16_t* first = formatDigits(radix, value, upper, buffer + kMaxDigits);
  return std::copy(first, static_cast<const char16_t*>(buffer + kMaxDigits), out);
}

unicode::ustring& AppendNumberInRadix(int radix, int value, unicode::ustring& out, int upper) {
  char16_t buffer[kMaxDigits];
  const char16_t* first = formatDigits(radix, value, upper, buffer + kMaxDigits);
  out.append(first, static_cast<unicode::ustring::size_type>(buffer + kMaxDigits - first));
  return out;
}

bool IsRomanNumeralChar(char16_t unit) {
  return unit == 0 || std::char_traits<char16_t>::find(kRomanNumeralLetters, 14, unit) != nullptr;
}

int RomanNumeralToInt(const char16_t* text) {
  if (!text) return 0;
  uint32_t total = 0;
  size_t i = 0;
  while (text[i] != 0 && IsRomanNumeralChar(text[i])) {
    const char16_t first = asciiUpper(text[i]);
    const char16_t second = asciiUpper(text[i + 1]);  // the terminator at worst
    const RomanNumeral* match = nullptr;
    if (second != 0) {
      for (const RomanNumeral& row : kRomanNumeralTable) {
        if (row.text[0] == first && row.text[1] == second) match = &row;
      }
    }
    if (match) {
      i += 2;
    } else {
      for (const RomanNumeral& row : kRomanNumeralTable) {
        if (row.text[0] == first && row.text[1] == 0) match = &row;
      }
      i += 1;
    }
    total += match->value;  // every numeral letter has a row
  }
  return static_cast<int>(total);
}

unicode::ustring IntToRomanNumeral(uint32_t value, bool upper) {
  unicode::ustring result;
  for (const RomanNumeral& row : kRomanNumeralTable) {
    while (value >= row.value) {
      for (const char16_t* p = row.text; *p; ++p) result.push_back(upper ? *p : asciiLower(*p));
      value -= row.value;
    }
  }
  return result;
}

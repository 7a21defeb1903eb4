/*
 * Checks the writing of integers in radixes from 2 to 36 and the conversion of Roman numerals both
 * ways. One table runs through the buffer version, by way of formatted(), and through the
 * appending one, so both must give the same text. The Roman functions are checked by tables and by
 * a round trip.
 */
#include "core/unicode/numeric_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/unicode/ustring.h"

namespace {

std::u16string formatted(int radix, int value, int upper) {
  // The longest result, INT32_MIN in radix 2, takes 33 units: the sign and 32 digits.
  char16_t out[40];
  char16_t* end = FormatIntegerRadix(radix, value, out, upper);
  return std::u16string(out, end);
}

}  // namespace

// Capitals come with upper equal to 1; both 0 and 2 give small letters. A negative value is
// written as a sign and its magnitude, which for INT32_MIN does not fit an int.
TEST(NumericText, RadixDigits) {
  struct Case {
    int radix, value, upper;
    std::u16string expected;
  } cases[] = {
      {16, 255, 1, u"FF"}, {16, 255, 0, u"ff"}, {16, 255, 2, u"ff"},
      {10, 0, 1, u"0"},    {10, 1234, 1, u"1234"}, {2, 5, 1, u"101"},
      {36, 35, 1, u"Z"},   {36, 36, 0, u"10"},     {2, INT32_MAX, 1, std::u16string(31, u'1')},
      {10, -42, 1, u"-42"}, {16, INT32_MIN, 1, u"-80000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, formatted(c.radix, c.value, c.upper)) << c.radix << " " << c.value;
    unicode::ustring appended(u"#");
    AppendNumberInRadix(c.radix, c.value, appended, c.upper);
    EXPECT_EQ(u"#" + c.expected, std::u16string(appended.c_str()));
  }
  char16_t out[40];
  EXPECT_THROW(FormatIntegerRadix(1, 5, out, 1), std::invalid_argument);
  EXPECT_THROW(FormatIntegerRadix(0, 5, out, 1), std::invalid_argument);
  EXPECT_THROW(FormatIntegerRadix(37, 5, out, 1), std::invalid_argument);
}

TEST(NumericText, RomanNumeralLetters) {
  for (char16_t u : std::u16string(u"IiVvXxLlCcDdMm")) EXPECT_TRUE(IsRomanNumeralChar(u)) << char(u);
  // The 0 that ends a text counts as a Roman letter too, so a loop over this test needs its own
  // stop.
  EXPECT_TRUE(IsRomanNumeralChar(0));
  for (char16_t u : std::u16string(u"Aa5 .\u216B")) EXPECT_FALSE(IsRomanNumeralChar(u)) << int(u);
}

TEST(NumericText, RomanNumeralToInt) {
  struct Case {
    const char16_t* text;
    int value;
  } cases[] = {
      {u"XL", 40},    {u"xl", 40},        {u"xiv", 14},     {u"XIV", 14},  {u"MMXX", 2020},
      {u"IC", 101},   {u"X.V", 10},       {u"IIII", 4},     {u"VX", 15},   {u"IM", 1001},
      {u"MCMXCIX", 1999}, {u"LX", 60},    {u"CL", 150},     {u"12", 0},    {u"", 0},
      {u"iV", 4},     {u"Xa", 10},        {u"I", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, RomanNumeralToInt(c.text)) << std::u16string(c.text).size();
  EXPECT_EQ(0, RomanNumeralToInt(nullptr));
}

TEST(NumericText, IntToRomanNumeral) {
  struct Case {
    uint32_t value;
    bool upper;
    std::u16string expected;
  } cases[] = {
      {44, true, u"XLIV"}, {44, false, u"xliv"}, {3999, true, u"MMMCMXCIX"}, {1999, false, u"mcmxcix"},
      {40, true, u"XL"},   {4000, true, u"MMMM"}, {0, true, u""},           {1, false, u"i"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, std::u16string(IntToRomanNumeral(c.value, c.upper).c_str())) << c.value;
  }
  // Odd values are written in capitals, even ones in small letters, so reading back covers both.
  for (uint32_t value = 1; value < 4000; ++value) {
    ASSERT_EQ(static_cast<int>(value), RomanNumeralToInt(IntToRomanNumeral(value, value % 2).c_str()));
  }
}

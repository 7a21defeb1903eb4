/*
 * Checks the reading of integers from 16-bit text in a given radix. The signed reader takes one
 * leading "-" before the digits; the unsigned one takes digits only. Both stop at the first unit
 * that is no digit or at the end of the range, and can report that place through a pointer. Values
 * past 32 bits wrap.
 */
#include "core/unicode/radix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct RadixCase {
  const char16_t* text;
  uint32_t radix;
  int32_t value;
  size_t stop;  // units taken
};

TEST(Radix, SignedReadingTable) {
  const RadixCase cases[] = {
      {u"123", 10, 123, 3},
      {u"12ab", 10, 12, 2},  // letters are never digits at radix 10
      {u"ff", 16, 255, 2},
      {u"FF", 16, 255, 2},
      {u"fg", 16, 15, 1},
      {u"z", 36, 35, 1},
      {u"Zz", 36, 35 * 36 + 35, 2},
      {u"1012", 2, 5, 3},
      {u"789", 8, 7, 1},
      {u"-42", 10, -42, 3},
      {u"-", 10, 0, 1},        // stops after the "-"
      {u"", 10, 0, 0},
      {u"+5", 10, 0, 0},       // no "+"
      {u" 5", 10, 0, 0},       // no white space
      {u"--5", 10, 0, 1},
      {u"2147483647", 10, INT32_MAX, 10},
      {u"2147483648", 10, INT32_MIN, 10},  // wraps
      {u"-2147483648", 10, INT32_MIN, 11},
      {u"4294967297", 10, 1, 10},
      {u"\uFF11", 10, 0, 0},  // a full-width digit is no digit
  };
  for (const RadixCase& c : cases) {
    const std::u16string text(c.text);
    const char16_t* first = text.data();
    const char16_t* stop = nullptr;
    EXPECT_EQ(ParseSignedRadix(c.radix, first, first + text.size(), &stop), c.value)
        << std::string(text.begin(), text.end());
    // A sign counts as taken even without digits: "--5" stops after 1 unit with value 0.
    EXPECT_EQ(static_cast<size_t>(stop - first), c.stop) << std::string(text.begin(), text.end());
  }
}

TEST(Radix, UnsignedReadingStopsAtTheEndOfTheRange) {
  const std::u16string text = u"12345";
  const char16_t* stop = nullptr;
  // The range ends after "123", so the 4 behind it, though a digit, is not read.
  EXPECT_EQ(ParseUnsignedRadix(10, text.data(), text.data() + 3, &stop), 123);
  EXPECT_EQ(stop, text.data() + 3);
  EXPECT_EQ(ParseUnsignedRadix(10, text.data(), text.data() + 3), 123);  // no stop wanted
  EXPECT_EQ(ParseUnsignedRadix(10, u"-1", u"-1" + 2), 0);               // no sign here
  // Null for both ends is an empty range: the value is 0 and stop is overwritten with null.
  EXPECT_EQ(ParseSignedRadix(10, nullptr, nullptr, &stop), 0);
  EXPECT_EQ(stop, nullptr);
}

TEST(Radix, AccumulateLeavesTheValueAloneForNonDigits) {
  int32_t value = 7;
  EXPECT_TRUE(AccumulateRadixDigit(10, u'3', value));
  EXPECT_EQ(value, 73);
  // Besides two letters and the null unit, these are the neighbours of the digit and letter
  // blocks, where a bound off by one would show.
  for (char16_t unit : {u'a', u'A', u'/', u':', u'@', u'[', u'`', u'{', u'\0'}) {
    EXPECT_FALSE(AccumulateRadixDigit(10, unit, value)) << static_cast<int>(unit);
  }
  EXPECT_EQ(value, 73);
  // Above radix 36 no further unit becomes a digit.
  EXPECT_FALSE(AccumulateRadixDigit(40, u'{', value));
  EXPECT_TRUE(AccumulateRadixDigit(40, u'z', value));
  // 'z' keeps its value 35 while the radix multiplies: 73 * 40 + 35 = 2955.
  EXPECT_EQ(value, 73 * 40 + 35);
  // Radix 0 has no digits at all.
  EXPECT_FALSE(AccumulateRadixDigit(0, u'0', value));
}

}  // namespace

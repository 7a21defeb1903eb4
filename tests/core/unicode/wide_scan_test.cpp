/*
 * Checks WideStrScan, a scanf-like matcher for UTF-16 text and formats. It returns how many
 * conversions were stored, or -1 when the text is null or ends before the first one. Destinations
 * are integer pointers, spans whose size bounds the text written, or ustring pointers that accept
 * any length. Input that does not match ends the scan and lowers the count, while a format that
 * does not suit its destinations throws.
 */
#include "core/unicode/wide_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/unicode/ustring.h"

namespace {

constexpr const char16_t* kFourFields = u"HVR-AOL:%lu<%l[^>]>.%lu.%lu";

}  // namespace

TEST(WideScan, PositionStringForms) {
  struct Case {
    const char16_t* text;
    const char16_t* format;
    int expected;
  } cases[] = {
      {u"HVR-AO:12.5", u"HVR-AO:%lu.%lu", 2},
      {u"HVR-AOL:12.5", u"HVR-AOL:%lu.%lu.%lu", 2},  // three expected, two given
      {u"HVR-A:7", u"HVR-A:%lu", 1},
      {u"HVR-A:x", u"HVR-A:%lu", 0},
      {u"HVR", u"HVR-A:%lu", -1},  // text ends before the first conversion
      {u"", u"HVR-A:%lu", -1},
      {u"HVR-AOL:3.4.5", kFourFields, 1},  // '.' is not '<'
  };
  for (const Case& c : cases) {
    uint32_t a = 99, b = 99, d = 99;
    // Three destinations are passed even for formats with fewer conversions, so spares are
    // accepted. The last row needs four, but the scan stops at the first '.' before it asks for
    // the name.
    EXPECT_EQ(c.expected, WideStrScan(c.text, c.format, &a, &b, &d)) << std::u16string(c.text).size();
  }
}

TEST(WideScan, ContextNameIsBoundedByItsBuffer) {
  uint32_t article = 0, offset = 0, length = 0;
  char16_t context[8];
  EXPECT_EQ(4, WideStrScan(u"HVR-AOL:12<Gen 1>.3.4", kFourFields, &article, std::span(context), &offset, &length));
  EXPECT_EQ(12u, article);
  EXPECT_EQ(u"Gen 1", std::u16string(context));
  EXPECT_EQ(3u, offset);
  EXPECT_EQ(4u, length);

  // Seven units fit with the terminator; eight do not and fail the match
  // rather than overrun or cut the name.
  EXPECT_EQ(4, WideStrScan(u"HVR-AOL:1<1234567>.0.0", kFourFields, &article, std::span(context), &offset, &length));
  EXPECT_EQ(u"1234567", std::u16string(context));
  const std::u16string longName = u"HVR-AOL:1<" + std::u16string(70000, u'x') + u">.0.0";
  // The count is 1 because only the article number was stored before the name failed. The buffer
  // still held 1234567 from the call above, so the 0 checked next shows that a failed conversion
  // empties it.
  EXPECT_EQ(1, WideStrScan(longName.c_str(), kFourFields, &article, std::span(context), &offset, &length));
  EXPECT_EQ(0, context[0]);

  // Into a ustring, any length; the text is read whole, past 65,535 units.
  unicode::ustring name;
  EXPECT_EQ(4, WideStrScan(longName.c_str(), kFourFields, &article, &name, &offset, &length));
  EXPECT_EQ(70000u, name.size());
}

TEST(WideScan, Numbers) {
  int32_t i = 0;
  uint32_t u = 0;
  int64_t l = 0;
  uint64_t ul = 0;
  // Blanks before a number are skipped, and a plus sign is accepted even for an unsigned
  // destination.
  EXPECT_EQ(2, WideStrScan(u" -12 +7", u"%d%u", &i, &u));
  EXPECT_EQ(-12, i);
  EXPECT_EQ(7u, u);
  EXPECT_EQ(1, WideStrScan(u"4294967295", u"%u", &u));
  EXPECT_EQ(UINT32_MAX, u);
  EXPECT_EQ(0, WideStrScan(u"4294967296", u"%u", &u));  // does not fit: no wrap
  EXPECT_EQ(1, WideStrScan(u"4294967296", u"%lu", &ul));
  EXPECT_EQ(4294967296u, ul);
  EXPECT_EQ(0, WideStrScan(u"-1", u"%lu", &ul));  // negative into unsigned
  EXPECT_EQ(0, WideStrScan(u"2147483648", u"%d", &i));
  EXPECT_EQ(1, WideStrScan(u"-9223372036854775808", u"%ld", &l));
  EXPECT_EQ(INT64_MIN, l);
  EXPECT_EQ(0, WideStrScan(u"99999999999999999999", u"%lu", &ul));
  // The 0x prefix is optional for %x, and the destination may be signed or unsigned.
  EXPECT_EQ(2, WideStrScan(u"0x1F ff", u"%x %x", &u, &i));
  EXPECT_EQ(31u, u);
  EXPECT_EQ(255, i);
  // The width of 2 ends the first number after 12, and the next conversion goes on with 345.
  EXPECT_EQ(2, WideStrScan(u"12345", u"%2d%d", &i, &u));  // field width
  EXPECT_EQ(12, i);
  EXPECT_EQ(345u, u);
}

TEST(WideScan, TextSetsAndCounts) {
  char16_t word[16];
  unicode::ustring rest;
  int consumed = 0;
  // %n stores the units read so far, 2 + 5 + 1 + 10 = 18, but is not counted, so the result is 2.
  // The last '-' in the set stands for itself, while a-z is a range.
  EXPECT_EQ(2, WideStrScan(u"  alpha beta-gamma", u"%s %[a-z-]%n", std::span(word), &rest, &consumed));
  EXPECT_EQ(u"alpha", std::u16string(word));
  EXPECT_EQ(u"beta-gamma", std::u16string(rest.c_str()));
  EXPECT_EQ(18, consumed);

  // A ']' directly after the opening bracket is a member of the set, so the match runs through
  // a]b] and stops at c.
  EXPECT_EQ(1, WideStrScan(u"a]b]c", u"%[]ab]", &rest));
  EXPECT_EQ(u"a]b]", std::u16string(rest.c_str()));
  // %*d reads 50 without storing or counting it, and %% matches the percent sign, so off is the
  // only result.
  EXPECT_EQ(1, WideStrScan(u"50% off", u"%*d%% %s", std::span(word)));
  EXPECT_EQ(u"off", std::u16string(word));
  EXPECT_EQ(1, WideStrScan(u"abcdef", u"%3s", std::span(word)));
  EXPECT_EQ(u"abc", std::u16string(word));
  // A set has to match at least one unit; the text starts with the excluded one, so nothing is
  // stored.
  EXPECT_EQ(0, WideStrScan(u">x", u"%[^>]", std::span(word)));
}

TEST(WideScan, MisuseIsReportedNotWritten) {
  uint32_t u = 0;
  char16_t buffer[4];
  // The second conversion has no destination left. The cases below cover a destination of the
  // wrong kind, a set without its closing bracket and a conversion that is not supported.
  EXPECT_THROW(WideStrScan(u"1 2", u"%u %u", &u), std::invalid_argument);
  EXPECT_THROW(WideStrScan(u"1", u"%s", &u), std::invalid_argument);
  EXPECT_THROW(WideStrScan(u"12", u"%d", std::span(buffer)), std::invalid_argument);
  EXPECT_THROW(WideStrScan(u"ab", u"%[ab", std::span(buffer)), std::invalid_argument);
  EXPECT_THROW(WideStrScan(u"ab", u"%c", std::span(buffer)), std::invalid_argument);
  EXPECT_EQ(-1, WideStrScan(nullptr, u"%u", &u));
}

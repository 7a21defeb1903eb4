/*
 * Checks the conversion between 32-bit UTC seconds since 1970 and ISO 8601 text in both
 * directions, and the digit accumulators for 8-bit and 16-bit characters. One set of texts runs
 * through the 16-bit reader and, where a text is ASCII, through the 8-bit one, which must agree.
 * The readers keep the parts they could read in full, ignore what follows the seconds and hold the
 * time at the ends of its range. Formatting is checked by precision, by reading its output back
 * and from several threads at once.
 */
#include "core/time/iso8601.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/unicode/radix.h"

namespace {


// 2006-03-15 begins at 1142380800; 10 h, 20 min and 30 s add 36000 + 1200 + 30.
constexpr int32_t k20060315T102030 = 1142418030;

struct ParseCase {
  const char16_t* text;
  int32_t expected;
};

class ParseIsoDateTimeTest : public testing::TestWithParam<ParseCase> {};

// The 8-bit reading of the same text, when it is ASCII.
std::optional<std::string> AsciiOf(const char16_t* text) {
  std::string narrow;
  for (; *text != 0; ++text) {
    if (*text > 0x7F) return std::nullopt;
    narrow += static_cast<char>(*text);
  }
  return narrow;
}

TEST_P(ParseIsoDateTimeTest, Reads) {
  EXPECT_EQ(ParseIsoDateTime(GetParam().text), GetParam().expected);
  // Null is handled first, because AsciiOf reads through its pointer.
  if (GetParam().text == nullptr) {
    EXPECT_EQ(ISODateTimeToTime(nullptr), GetParam().expected);
  } else if (const std::optional<std::string> narrow = AsciiOf(GetParam().text)) {
    EXPECT_EQ(ISODateTimeToTime(narrow->c_str()), GetParam().expected) << "8-bit: " << *narrow;
  }
}

// Parts left out count as the first month, the first day and zero time: "2006-03" is 59 days after
// "2006", 1136073600 + 59 * 86400 = 1141171200. The lowest value is written as -2147483647 - 1
// because 2147483648 does not fit a 32-bit int before its sign is applied.
INSTANTIATE_TEST_SUITE_P(
    Precisions, ParseIsoDateTimeTest,
    testing::Values(ParseCase{u"2006", 1136073600},                 // 2006-01-01
                    ParseCase{u"2006-03", 1141171200},              // 2006-03-01
                    ParseCase{u"2006-03-15", 1142380800},
                    ParseCase{u"2006-03-15T10", 1142416800},
                    ParseCase{u"2006-03-15T10:20", 1142418000},
                    ParseCase{u"2006-03-15T10:20:30", k20060315T102030},
                    ParseCase{u"1970-01-01T00:00:00", 0},
                    ParseCase{u"2038-01-19T03:14:07", 2147483647},
                    ParseCase{u"1901-12-13T20:45:52", -2147483647 - 1},
                    ParseCase{u"1969-12-31T23:59:59", -1}));

// Whatever follows the two second digits changes nothing. That includes the zone: "+05:00" and
// "-08:00" give the same time as "Z", with no offset applied.
INSTANTIATE_TEST_SUITE_P(
    IgnoredTails, ParseIsoDateTimeTest,
    testing::Values(ParseCase{u"2006-03-15T10:20:30.123Z", k20060315T102030},
                    ParseCase{u"2006-03-15T10:20:30Z", k20060315T102030},
                    ParseCase{u"2006-03-15T10:20:30+05:00", k20060315T102030},
                    ParseCase{u"2006-03-15T10:20:30-08:00", k20060315T102030},
                    ParseCase{u"2006-03-15T10:20:309", k20060315T102030}));

// A part counts only with its separator and both digits. The first one that falls short ends the
// reading, and the parts before it stand: "2006-03-1x" gives 1 March, not a day made from the
// single digit.
INSTANTIATE_TEST_SUITE_P(
    IncompleteParts, ParseIsoDateTimeTest,
    testing::Values(ParseCase{u"2006-03-15T10:2", 1142416800},   // one minute digit
                    ParseCase{u"2006-03-15T10:", 1142416800},
                    ParseCase{u"2006-03-15T1", 1142380800},
                    ParseCase{u"2006-03-15 10:20:30", 1142380800},  // no "T"
                    ParseCase{u"2006/03/15", 1136073600},           // wrong separator
                    ParseCase{u"2006-3-15", 1136073600},
                    ParseCase{u"2006-", 1136073600},
                    ParseCase{u"2006-03-1x", 1141171200},
                    ParseCase{u"2006-03-15T10:20:3", 1142418000},
                    ParseCase{u"2006-03-15t10", 1142380800}));      // lower-case t

// Values past the range of their field carry over: month 13 is January of the next year, hour 24
// adds 86400 to 1142380800, and second 60 is the next minute.
INSTANTIATE_TEST_SUITE_P(
    Normalised, ParseIsoDateTimeTest,
    testing::Values(ParseCase{u"2006-13-15", 1168819200},           // 2007-01-15
                    ParseCase{u"2006-03-15T24:00:00", 1142467200},  // next midnight
                    ParseCase{u"2006-03-15T10:20:60", 1142418060},
                    ParseCase{u"2000-02-29T23:59:59", 951868799}));

// A text that is not a date gives 0, not the time of "day 0 of 1900".
INSTANTIATE_TEST_SUITE_P(
    NotADate, ParseIsoDateTimeTest,
    testing::Values(ParseCase{nullptr, 0}, ParseCase{u"", 0}, ParseCase{u"200", 0},
                    ParseCase{u"20a6-03-15", 0}, ParseCase{u"-2006", 0}, ParseCase{u" 2006", 0},
                    ParseCase{u"\uFF12006", 0},  // full-width digit
                    ParseCase{u"abcd", 0}));

// Years that 32 bits cannot hold are clamped; a wrapped value would look like an ordinary date.
TEST(ParseIsoDateTime, HugeYearsStayAtTheEndsOfTheRange) {
  EXPECT_EQ(ParseIsoDateTime(u"9999-12-31"), 2147483647);
  EXPECT_EQ(ParseIsoDateTime(u"0001-01-01"), -2147483647 - 1);
}

TEST(ParseIsoDateTime, StopsAtTheTerminator) {
  // The units after the terminator would complete the month: they must not
  // be read.
  const char16_t text[] = {u'2', u'0', u'0', u'6', u'-', u'0', 0, u'3', 0};
  // Only "2006-0" is seen, so the month is one digit short and the year stands alone.
  EXPECT_EQ(ParseIsoDateTime(text), 1136073600);
}

TEST(ParseW3CDateTime, ReadsUtf8AsTheIsoReaderDoes) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {{"2006-03-15T10:20:30.123Z", k20060315T102030},
               {"2006-03-15T10:20:30", k20060315T102030},
               {"2006", 1136073600},
               {"2006-3", 1136073600},
               {"", 0},
               {"caf\xC3\xA9", 0},
               {nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(ParseW3CDateTime(c.text), c.expected);
  }
}

// The broken-down reading: month from 0, years from 1900, the fields not
// read 0 (the day 1 once a year is read).
TEST(ParseISODateTime, GivesTheBrokenDownTime) {
  // The year is counted from 1900, so 1899 gives -1: a negative tm_year is a valid result and no
  // sign of failure.
  const struct {
    const char* text;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {"2005-03-01T12:30:45", 105, 2, 1, 12, 30, 45},
      {"2005-03-01T12:30:45.123", 105, 2, 1, 12, 30, 45},
      {"2005-03", 105, 2, 1, 0, 0, 0},
      {"2005", 105, 0, 1, 0, 0, 0},
      {"2005-03-01T12:3", 105, 2, 1, 12, 0, 0},
      {"1899-12-31", -1, 11, 31, 0, 0, 0},
      {"abcd-03-01", 0, 0, 0, 0, 0, 0},
      {"205-03-01", 0, 0, 0, 0, 0, 0},
      {"\xEF\xBC\x92" "005", 0, 0, 0, 0, 0, 0},  // a full-width digit in UTF-8
      {"", 0, 0, 0, 0, 0, 0},
      {nullptr, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    const std::tm utc = ParseISODateTime(c.text);
    EXPECT_EQ(utc.tm_year, c.year);
    EXPECT_EQ(utc.tm_mon, c.month);
    EXPECT_EQ(utc.tm_mday, c.day);
    EXPECT_EQ(utc.tm_hour, c.hour);
    EXPECT_EQ(utc.tm_min, c.minute);
    EXPECT_EQ(utc.tm_sec, c.second);
    // Weekday and day of the year are not worked out: 2005-03-01 was a Tuesday, day 59 counted
    // from 0, yet both fields stay 0.
    EXPECT_EQ(utc.tm_wday, 0);
    EXPECT_EQ(utc.tm_yday, 0);
    EXPECT_EQ(utc.tm_isdst, 0);
  }
}

// The converted time, with the cases of a resource's version.
TEST(ISODateTimeToTime, ConvertsAsUtc) {
  // 1109635200 is the start of the day; 12:30:45 adds 45045 seconds.
  EXPECT_EQ(ISODateTimeToTime("2005-03-01T12:30:45"), 1109680245);
  EXPECT_EQ(ISODateTimeToTime("2005-03"), 1109635200);
  // An all-zero broken-down time would be 1899-12-31, outside 32 bits.
  EXPECT_EQ(ISODateTimeToTime("v1.0"), 0);
  EXPECT_EQ(ISODateTimeToTime("0001-01-01"), -2147483647 - 1) << "a year before 1901 stays at the end";
}

TEST(AccumulateDigitChar, TakesTheDigitsOfItsRadix) {
  const struct {
    std::uint32_t radix;
    char character;
    bool digit;
    std::int32_t value;  // from 7
  } cases[] = {
      {10, '0', true, 70},  {10, '9', true, 79},  {10, 'a', false, 7}, {8, '8', false, 7},
      {8, '7', true, 63},   {16, 'a', true, 122}, {16, 'F', true, 127}, {16, 'g', false, 7},
      {36, 'z', true, 287}, {36, 'Z', true, 287}, {2, '2', false, 7},  {10, '/', false, 7},
      {10, ':', false, 7},  {10, '\xB9', false, 7} /* a byte above 0x7F */, {10, '\0', false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.character) + " radix " + std::to_string(c.radix));
    // Starting from 7 shows whether the value was touched: an accepted digit gives 7 * radix +
    // digit, such as 7 * 16 + 10 = 122 for 'a', and a refused one leaves 7.
    std::int32_t value = 7;
    EXPECT_EQ(AccumulateDigitChar(c.radix, c.character, value), c.digit);
    EXPECT_EQ(value, c.value);
  }
}

struct FormatCase {
  int precision;
  const char16_t* expected;
};

TEST(FormatIsoDateTime, WritesEachPrecision) {
  // Precisions below 0 act as 0 and those above 6 as 6. The Z appears once an hour is written, and
  // the milliseconds are 000 because the time holds whole seconds.
  const FormatCase cases[] = {
      {-3, u"2006"},
      {0, u"2006"},
      {1, u"2006-03"},
      {2, u"2006-03-15"},
      {3, u"2006-03-15T10Z"},
      {4, u"2006-03-15T10:20Z"},
      {5, u"2006-03-15T10:20:30Z"},
      {6, u"2006-03-15T10:20:30.000Z"},
      {100, u"2006-03-15T10:20:30.000Z"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.precision);
    EXPECT_EQ(FormatIsoDateTime(k20060315T102030, c.precision).view(), c.expected);
    EXPECT_EQ(FormatW3CDateTime(k20060315T102030, c.precision).view(), c.expected);
  }
}

TEST(FormatIsoDateTime, WritesTheEndsOfTheRange) {
  EXPECT_EQ(FormatIsoDateTime(0, 5).view(), u"1970-01-01T00:00:00Z");
  EXPECT_EQ(FormatIsoDateTime(-1, 5).view(), u"1969-12-31T23:59:59Z");
  EXPECT_EQ(FormatIsoDateTime(2147483647, 6).view(), u"2038-01-19T03:14:07.000Z");
  EXPECT_EQ(FormatIsoDateTime(-2147483647 - 1, 5).view(), u"1901-12-13T20:45:52Z");
  EXPECT_EQ(FormatIsoDateTime(951868799, 5).view(), u"2000-02-29T23:59:59Z");
}

TEST(FormatIsoDateTime, RoundTripsThroughParse) {
  for (int32_t time : {0, 1, -1, 951868799, k20060315T102030, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(time);
    // Only precisions that write the seconds can return the same time; the reader skips the
    // ".000Z" or "Z" behind them.
    EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(time, 6).c_str()), time);
    EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(time, 5).c_str()), time);
  }
}

// Each thread formats its own time; a shared broken-down buffer would mix
// them up.
TEST(FormatIsoDateTime, ThreadsDoNotShareTheBrokenDownTime) {
  const int32_t times[] = {0, k20060315T102030, 951868799, 2147483647};
  std::vector<std::thread> threads;
  // One counter per thread, sized before the threads start, lets each write its own element
  // without a lock.
  std::vector<int> mismatches(std::size(times), 0);
  for (size_t t = 0; t < std::size(times); ++t) {
    // t is copied because the loop goes on changing it while the threads run. The rest is held by
    // reference and has to outlive the joins below.
    threads.emplace_back([&, t] {
      // The thread's own first result is the yardstick for the 20000 that follow.
      const std::u16string expected(FormatIsoDateTime(times[t], 5).view());
      for (int i = 0; i < 20000; ++i) {
        if (FormatIsoDateTime(times[t], 5).view() != expected)
          ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int count : mismatches)
    EXPECT_EQ(count, 0);
}

TEST(TimeFromUtcTm, StoresThroughTheOutPointer) {
  std::tm utc{};
  utc.tm_year = 106;
  utc.tm_mon = 2;
  utc.tm_mday = 15;
  utc.tm_hour = 10;
  utc.tm_min = 20;
  utc.tm_sec = 30;
  int32_t out = 7;
  EXPECT_EQ(TimeFromUtcTm(utc, &out), k20060315T102030);
  EXPECT_EQ(out, k20060315T102030);
  // A null pointer is allowed; the time is then only returned.
  EXPECT_EQ(TimeFromUtcTm(utc, nullptr), k20060315T102030);
}

struct DigitCase {
  unsigned radix;
  char16_t unit;
  bool isDigit;
  int32_t after;  // value after accumulating into 7
};

// Units past ASCII, such as U+FF11 and U+0661, are refused even though Unicode calls them digits.
TEST(AccumulateRadixDigit, AcceptsOnlyDigitsOfTheRadix) {
  const DigitCase cases[] = {
      {10, u'0', true, 70},   {10, u'9', true, 79},    {10, u'a', false, 7},
      {10, u'/', false, 7},   {10, u':', false, 7},    {10, 0, false, 7},
      {8, u'7', true, 63},    {8, u'8', false, 7},     {16, u'f', true, 127},
      {16, u'F', true, 127},  {16, u'g', false, 7},    {16, u'G', false, 7},
      {36, u'z', true, 287},  {36, u'Z', true, 287},   {10, u'\uFF11', false, 7},
      {10, u'\u0661', false, 7},
  };
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radix << " " << static_cast<int>(c.unit));
    int32_t value = 7;
    EXPECT_EQ(AccumulateRadixDigit(c.radix, c.unit, value), c.isDigit);
    EXPECT_EQ(value, c.after);
  }
}

TEST(AccumulateRadixDigit, WrapsInsteadOfOverflowing) {
  int32_t value = 214748364;
  // 214748364 * 10 + 8 is 2147483648, one past the top, and wraps to the lowest value; the digit
  // is still accepted.
  EXPECT_TRUE(AccumulateRadixDigit(10, u'8', value));
  EXPECT_EQ(value, -2147483647 - 1);
}

}  // namespace

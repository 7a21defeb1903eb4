/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. The converters that take one byte
 * or one unit at a time feed standard containers and serve as the reference, and the bulk
 * functions must give the same result for tables, random input and ASCII runs broken at each
 * offset. Malformed input still produces defined output, and lone surrogates are encoded as three
 * bytes. Decoding into a ustring drops 0 units, so expected texts are filtered before they are
 * compared. Functions that return new arrays leave ownership with the caller.
 */
#include "core/unicode/utf8.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"

using unicode::ustring;

namespace {


// Byte-at-a-time decoding into a plain vector: shows 0 units and every
// written unit, as the converter makes them.
std::u16string decodeByteByByte(const std::string& bytes) {
  std::u16string out;
  StdUtil::UTF8ToUnicodeConverter converter(std::back_inserter(out));
  for (char b : bytes) EXPECT_TRUE(converter.putByte(static_cast<unsigned char>(b)));
  // No finishing step exists on this side: an incomplete sequence at the end leaves no unit, so 41
  // C3 decodes to A.
  return out;
}

std::string encodeUnitByUnit(const std::u16string& units) {
  std::string out;
  StdUtil::UnicodeToUTF8Converter converter(std::back_inserter(out));
  for (char16_t u : units) EXPECT_TRUE(converter.putUnit(u));
  // Has to run before the return. A held high surrogate would otherwise be written only by the
  // destructor, after the return value has been initialised.
  converter.finish();
  return out;
}

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace

TEST(Utf8Decoding, WellFormedAndMalformedSequences) {
  // Later bytes are not checked but added as their offset from 0x80: C3 41 gives 3 * 64 + 0x41 -
  // 0x80 = 0x81, and the 41 is used up. Overlong forms decode to their plain value, and any value
  // above U+10FFFF becomes a single U+FFFD, however many bytes it took.
  struct Case {
    const char* name;
    std::string input;
    std::u16string expected;
  } cases[] = {
      {"two bytes", bytes({0xC3, 0xA9}), u"\u00E9"},
      {"three bytes", bytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
      {"four bytes become a pair", bytes({0xF0, 0x9F, 0x98, 0x80}), u"\xD83D\xDE00"},
      {"highest code point", bytes({0xF4, 0x8F, 0xBF, 0xBF}), u"\xDBFF\xDFFF"},
      {"overlong zero", bytes({0xC0, 0x80}), std::u16string(1, u'\0')},
      {"overlong DEL", bytes({0xC1, 0xBF}), u"\u007F"},
      {"encoded surrogate", bytes({0xED, 0xA0, 0x80}), u"\xD800"},
      {"above U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD"},
      {"five bytes", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), u"\uFFFD"},
      {"six bytes", bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), u"\uFFFD"},
      {"six-byte overlong zero", bytes({0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}), std::u16string(1, u'\0')},
      {"stray continuation byte", bytes({0x85}), u"\u0085"},
      {"truncated at the end", bytes({0x41, 0xC3}), u"A"},
      {"truncated four bytes", bytes({0xF0, 0x9F, 0x98}), u""},
      {"non-continuation swallowed", bytes({0xC3, 0x41}), u"\u0081"},
      {"zero byte", bytes({0x41, 0x00, 0x42}), std::u16string(u"A\0B", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, decodeByteByByte(c.input)) << c.name;
    // Into a ustring the 0 units disappear, and the bulk path agrees.
    std::u16string withoutZeros;
    for (char16_t u : c.expected) {
      if (u != 0) withoutZeros.push_back(u);
    }
    ustring decoded;
    // The length is passed, so a zero byte does not end the input: 41 00 42 decodes to AB.
    decoded.assign_utf8(c.input.data(), static_cast<ustring::size_type>(c.input.size()));
    EXPECT_EQ(withoutZeros, decoded.view()) << c.name;
  }
}

TEST(Utf8Decoding, ConverterOverRawPointer) {
  const std::string input = bytes({0x61, 0xF0, 0x9F, 0x98, 0x80, 0x00});
  char16_t out[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  StdUtil::UTF8ToUnicodeConverter<char16_t*> converter(out);
  for (char b : input) converter.putByte(static_cast<unsigned char>(b));
  // Four units were written: a, the two halves of the pair, and the 0, which a raw pointer output
  // keeps. The x still in fifth place shows that nothing was written beyond them.
  EXPECT_EQ(out + 4, converter.position());
  EXPECT_EQ(std::u16string(u"a\xD83D\xDE00\0x", 5), std::u16string(out, 5));
}

TEST(Utf8Encoding, PairsAndLoneSurrogates) {
  // In the row with two highs, the second one forces the first out alone as ED A0 BD and is then
  // held itself, so it can still pair with the low that follows.
  struct Case {
    const char* name;
    std::u16string input;
    std::string expected;
  } cases[] = {
      {"ascii", u"Az", "Az"},
      {"two bytes", u"\u00E9", bytes({0xC3, 0xA9})},
      {"three bytes", u"\uFFFF", bytes({0xEF, 0xBF, 0xBF})},
      {"pair", u"\xD83D\xDE00", bytes({0xF0, 0x9F, 0x98, 0x80})},
      {"lone low", u"\xDE00", bytes({0xED, 0xB8, 0x80})},
      {"high then letter", u"\xD83D" u"A", bytes({0xED, 0xA0, 0xBD, 0x41})},
      {"high at the end", u"\xD83D", bytes({0xED, 0xA0, 0xBD})},
      {"two highs then low", u"\xD83D\xD83D\xDE00", bytes({0xED, 0xA0, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
      {"zero unit", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, encodeUnitByUnit(c.input)) << c.name;
    const char16_t* first = c.input.data();
    const char16_t* last = first + c.input.size();
    EXPECT_EQ(c.expected, UnicodeRangeToUTF8(first, last)) << c.name;
    // Old content longer than most results shows that the call replaces the string rather than
    // appending to it.
    std::string kept = "left over from before";
    UnicodeRangeToUTF8(first, last, kept);
    EXPECT_EQ(c.expected, kept) << c.name;
    // The computed length must match the bytes actually written, counting three for a lone
    // surrogate and four for a pair, since it can be used to size a buffer.
    EXPECT_EQ(c.expected.size(), Utf8LengthOfUnits(first, last)) << c.name;
    std::vector<char> buffer(c.input.size() * 3 + 1);
    // The returned pointer is the end of the output and gives its length; the text is not read as
    // a terminated string, because it may contain 0 bytes.
    char* end = ConvertUnitsToUtf8Buffer(first, last, buffer.data());
    EXPECT_EQ(c.expected, std::string(buffer.data(), end)) << c.name;
  }
}

TEST(Utf8Encoding, DestructorWritesHeldSurrogate) {
  std::string out;
  {
    // Declared after out, so it is destroyed first and can still write into the string.
    StdUtil::UnicodeToUTF8Converter converter(std::back_inserter(out));
    const std::u16string units = u"a\xD83D";
    // ConvertRange does not finish the converter, so a range may end in the middle of a pair; the
    // high surrogate stays held and only a has been written.
    StdUtil::UnicodeToUTF8Converter<std::back_insert_iterator<std::string>>::ConvertRange(
        converter, units.begin(), units.end());
    EXPECT_EQ("a", out);
  }
  EXPECT_EQ(bytes({0x61, 0xED, 0xA0, 0xBD}), out);
}

TEST(Utf8Encoding, CodePointForms) {
  std::string out;
  StdUtil::UnicodeToUTF8Converter converter(std::back_inserter(out));
  converter.putCodePoint(0x7FFFFFFF);
  EXPECT_EQ(bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), out);
  // Clearing is fine in mid-use because a back_insert_iterator refers to the string, not to a
  // position in it.
  out.clear();
  // 0x200000 is the first value that needs 22 bits, one more than the four-byte form carries, so
  // it takes five bytes.
  converter.putCodePoint(0x200000);
  EXPECT_EQ(bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), out);
}

TEST(Utf8NewStrings, EmptyAndNullTexts) {
  // The result is an array the caller must release with delete[], hence unique_ptr<char[]>. Null
  // input also gives an allocated empty string, so callers need no null check on the result.
  std::unique_ptr<char[]> utf8(ConvertWideToNewUtf8String(u""));
  EXPECT_EQ(0, utf8[0]);
  utf8.reset(ConvertWideToNewUtf8String(nullptr));
  EXPECT_EQ(0, utf8[0]);
  std::unique_ptr<char16_t[]> wide(ConvertUtf8ToNewWideString(""));
  EXPECT_EQ(0, wide[0]);
  wide.reset(ConvertUtf8ToNewWideString(nullptr));
  EXPECT_EQ(0, wide[0]);
}

TEST(Utf8NewStrings, RoundTrip) {
  // Covers each length in use: ASCII takes one byte, the Hebrew letters and points two, U+1F00
  // three and the surrogate pair four.
  const char16_t text[] = u"Gen 1:1 \u05D1\u05B0\u05BC \u1F00 \xD83D\xDE00";
  std::unique_ptr<char[]> utf8(ConvertWideToNewUtf8String(text));
  EXPECT_EQ(UnicodeRangeToUTF8(text, text + std::char_traits<char16_t>::length(text)), utf8.get());
  std::unique_ptr<char16_t[]> wide(ConvertUtf8ToNewWideString(utf8.get()));
  EXPECT_EQ(std::u16string(text), std::u16string(wide.get()));
}

TEST(Utf8Conversion, AppendsToExistingText) {
  ustring s(u"ab");
  const std::string input = "c\xC3\xA9";
  // Converts onto the end of s, leaving the ab already there.
  ConvertUtf8RangeToUString(input.data(), input.data() + input.size(), s);
  EXPECT_EQ(u"abc\u00E9", s.view());
  // The second argument counts input bytes, so only xy is read.
  EXPECT_EQ(u"xy", UTF8ToUString("xyz", 2).view());
  EXPECT_EQ(u"", UTF8ToUString(nullptr, 3).view());
}

// The bulk paths (and the std string pair over them) must agree with the
// converters on any input, including the word-at-a-time ASCII runs broken at
// every offset.
TEST(Utf8Conversion, BulkPathsMatchConvertersOnRandomInput) {
  // The fixed seed gives the same inputs on each run, so the round number in a failure is enough
  // to reproduce it.
  std::mt19937 random(20261213);
  // Holds ASCII limits, continuation bytes and lead bytes of each sequence length, plus 0xFF. With
  // random order this yields truncated, overlong and stray sequences.
  const std::string alphabet = bytes({0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC3, 0xDF, 0xE0, 0xED,
                                      0xEF, 0xF0, 0xF4, 0xF7, 0xF8, 0xFC, 0xFF});
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // About two thirds of the bytes are letters, so ASCII runs of varying length form and are
      // broken at varying offsets.
      input.push_back(random() % 3 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>('a' + random() % 26));
    }
    std::u16string expected;
    for (char16_t u : decodeByteByByte(input)) {
      if (u != 0) expected.push_back(u);
    }
    ASSERT_EQ(expected, UTF8ToUString(input.data(), input.size()).view()) << "round " << round;
    ASSERT_EQ(expected, unicode::Utf16(input)) << "round " << round;

    std::u16string units;
    // The values sit at the edges of the one-, two- and three-byte forms and at both ends of the
    // high and low surrogate ranges.
    const char16_t unitAlphabet[] = {0, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    for (int i = 0; i < length; ++i) {
      units.push_back(random() % 3 == 0 ? unitAlphabet[random() % std::size(unitAlphabet)]
                                        : static_cast<char16_t>('a' + random() % 26));
    }
    ASSERT_EQ(encodeUnitByUnit(units), UnicodeRangeToUTF8(units.data(), units.data() + units.size()))
        << "round " << round;
    // Unlike Utf16 above, which drops 0 units, Utf8 must keep them, so the expected text is not
    // filtered.
    ASSERT_EQ(encodeUnitByUnit(units), unicode::Utf8(units)) << "round " << round;
  }
}

// The encoder copies ASCII in blocks of up to sixteen units: a unit of every
// other form must be seen wherever it falls in or after a block, and a kept
// buffer must give the same bytes whatever it held before.
TEST(Utf8Encoding, OtherUnitsAtEveryOffsetOfAnAsciiRun) {
  const std::u16string others[] = {u"\u00E9", u"\u0800", u"\xD83D\xDE00", u"\xD83D", u"\xDE00", u"\xFFFF"};
  // Lives outside the loops so that each call meets the result of the one before, sometimes longer
  // and sometimes shorter.
  std::string kept;
  for (const std::u16string& other : others) {
    // Up to 40 units in front pass two full blocks of sixteen and reach into a third.
    for (size_t before = 0; before <= 40; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{33}}) {
        std::u16string units(before, u'a');
        units += other;
        for (size_t i = 0; i < after; ++i) units.push_back(static_cast<char16_t>(u'A' + i % 26));
        SCOPED_TRACE(testing::Message() << "before " << before << ", after " << after);
        const std::string expected = encodeUnitByUnit(units);
        const char16_t* first = units.data();
        const char16_t* last = first + units.size();
        EXPECT_EQ(expected, UnicodeRangeToUTF8(first, last));
        UnicodeRangeToUTF8(first, last, kept);
        EXPECT_EQ(expected, kept);
        // Exactly three bytes per unit with no spare: a lone 0xD83D with nothing around it fills
        // its buffer completely.
        std::vector<char> buffer(units.size() * 3);
        EXPECT_EQ(expected, std::string(buffer.data(), ConvertUnitsToUtf8Buffer(first, last, buffer.data())));
      }
    }
  }
  // A null pair is an empty range, and it must still clear what the string held.
  UnicodeRangeToUTF8(nullptr, nullptr, kept);
  EXPECT_EQ("", kept);
}

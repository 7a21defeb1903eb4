// The UTF-8 writer over a plain byte buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"

namespace {

// Takes ints because a braced list of char would reject constants such as 0xC3 where char is
// signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Feeds the units as the conversion loops do: every unit, then a held one.
std::string WriteUnits(const std::u16string& units) {
  // Three bytes per unit is the upper bound: a single unit needs at most three, and a pair needs
  // four for its two units.
  std::vector<char> buffer(units.size() * 3 + 1, '\x55');
  StdUtil::UnicodeToUTF8Converter<char*> converter(buffer.data());
  for (char16_t unit : units) EXPECT_TRUE(converter.putUnit(unit));
  // Must come before position() is read, or a high surrogate at the end would be missing from the
  // length.
  converter.finish();
  return std::string(buffer.data(), converter.position());
}

std::string WriteCodePoint(uint32_t cp) {
  // The longest form has six bytes, so eight are enough.
  char buffer[8] = {};
  StdUtil::UnicodeToUTF8Converter<char*> converter(buffer);
  converter.putCodePoint(cp);
  return std::string(buffer, converter.position());
}

TEST(Utf8ByteWriter, Units) {
  const struct {
    const char* name;
    std::u16string units;
    std::string bytes;
  } cases[] = {
      {"A", u"A", "A"},
      {"e acute", u"\u00E9", Bytes({0xC3, 0xA9})},
      {"alef", u"\u05D0", Bytes({0xD7, 0x90})},
      {"euro", u"\u20AC", Bytes({0xE2, 0x82, 0xAC})},
      {"pair", u"\xD83D\xDE00", Bytes({0xF0, 0x9F, 0x98, 0x80})},
      {"high then letter", u"\xD83D\x0041", Bytes({0xED, 0xA0, 0xBD, 0x41})},
      {"lone low", u"\xDC00", Bytes({0xED, 0xB0, 0x80})},
      {"high at the end", u"\xD83D", Bytes({0xED, 0xA0, 0xBD})},
      {"low then high", u"\xDE00\xD83D", Bytes({0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD})},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteUnits(c.units), c.bytes) << c.name;
}

TEST(Utf8ByteWriter, CodePointsHaveNoLimitAtTheLastPlane) {
  EXPECT_EQ(WriteCodePoint(0x10FFFF), Bytes({0xF4, 0x8F, 0xBF, 0xBF}));
  EXPECT_EQ(WriteCodePoint(0x110000), Bytes({0xF4, 0x90, 0x80, 0x80}));
  // 0x3FFFFFF is the largest value of the five-byte form, which carries 26 bits. The six-byte form
  // carries 31, up to 0x7FFFFFFF.
  EXPECT_EQ(WriteCodePoint(0x3FFFFFF), Bytes({0xFB, 0xBF, 0xBF, 0xBF, 0xBF}));
  EXPECT_EQ(WriteCodePoint(0x7FFFFFFF), Bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}));
  EXPECT_EQ(WriteCodePoint(0xD800), Bytes({0xED, 0xA0, 0x80}));
  // Bit 31 has no UTF-8 form: U+FFFD.
  EXPECT_EQ(WriteCodePoint(0x80000000u), Bytes({0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(WriteCodePoint(0xFFFFFFFFu), Bytes({0xEF, 0xBF, 0xBD}));
}

TEST(Utf8ByteWriter, HeldUnitIsWrittenOnce) {
  char buffer[8] = {};
  {
    StdUtil::UnicodeToUTF8Converter<char*> converter(buffer);
    // A high surrogate waits for the next unit, which decides between one four-byte pair and a
    // lone three-byte form.
    converter.putUnit(u'\xD83D');
    EXPECT_EQ(converter.position(), buffer);  // held, not yet written
    converter.finish();
    EXPECT_EQ(converter.position(), buffer + 3);
  }  // the destructor writes nothing more
  // The buffer starts zeroed, so it reads as a terminated string. A second write by the destructor
  // would show as six bytes instead of three.
  EXPECT_EQ(std::string(buffer), Bytes({0xED, 0xA0, 0xBD}));

  char destroyed[8] = {};
  {
    StdUtil::UnicodeToUTF8Converter<char*> converter(destroyed);
    converter.putUnit(u'\xD83D');
  }  // written by the destructor
  EXPECT_EQ(std::string(destroyed), Bytes({0xED, 0xA0, 0xBD}));

  // A code point written while a unit is held drops the held unit.
  char dropped[8] = {};
  StdUtil::UnicodeToUTF8Converter<char*> converter(dropped);
  converter.putUnit(u'\xD83D');
  // Code points bypass the pairing of units, and this call also discards the pending one, so
  // finish() has nothing left to write and the result is A alone.
  converter.putCodePoint('A');
  converter.finish();
  EXPECT_EQ(std::string(dropped), "A");
}

}  // namespace

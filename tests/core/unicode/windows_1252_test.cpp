/*
 * Checks the conversions between Windows-1252 bytes and UTF-16 units in both directions, unit by
 * unit and over whole strings, with '?' standing in for a unit that has no byte.
 */
#include "core/unicode/windows_1252.h"

#include <gtest/gtest.h>

namespace unicode {
namespace {

TEST(Windows1252Test, BothWays) {
  struct Case {
    unsigned char byte;
    char16_t unit;
  };
  // The bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the unit of
  // equal value, so they survive a round trip too.
  const Case cases[] = {{0x41, u'A'},   {0xE9, 0x00E9}, {0x80, 0x20AC}, {0x92, 0x2019}, {0x9F, 0x0178}, {0x81, 0x0081},
                        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x00, 0x0000}, {0xFF, 0x00FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Windows1252ToUnit(c.byte), c.unit);
    EXPECT_EQ(static_cast<unsigned char>(Windows1252FromUnit(c.unit)), c.byte);
  }
  // Units below 256 stand for their own byte, the C1 range included.
  EXPECT_EQ(static_cast<unsigned char>(Windows1252FromUnit(0x0092)), 0x92);
  EXPECT_EQ(Windows1252FromUnit(0x0100), '?');
  EXPECT_EQ(Windows1252FromUnit(0x4E2D), '?');
  // No two bytes may share a unit, or one of them would come back changed here.
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(static_cast<unsigned char>(Windows1252FromUnit(Windows1252ToUnit(static_cast<unsigned char>(byte)))),
              byte);
}

TEST(Windows1252Test, Texts) {
  EXPECT_EQ(Windows1252ToUtf16("It\x92s"), u"It\u2019s");
  EXPECT_EQ(Utf16ToWindows1252(u"It\u2019s \u0100"), "It\x92s ?");
  EXPECT_EQ(Utf16ToWindows1252(u""), "");
}

}  // namespace
}  // namespace unicode

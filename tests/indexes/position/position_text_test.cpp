/*
 * Checks the plain text side of positions and hit moves, with no title involved.
 * ParsePositionForms reads three, two or one number after HVR-AOL, HVR-AO and HVR-A, and fields a
 * form lacks are 0. FindHitMove locates the "::" part and ParseHitMoveForms reads it. The two
 * format functions write the longest form, which the parsers can read back.
 */
#include "indexes/position/position_text.h"

#include <gtest/gtest.h>

#include <string>

namespace HvrUtil {
namespace {

TEST(PositionTextTest, Forms) {
  struct Case {
    std::u16string text;
    bool parses;
    std::uint32_t article, offset, length;
    // Empty when the text has no <...> part. The name is returned as written, since nothing here
    // knows which contexts exist.
    std::optional<std::u16string> context;
  };
  // 255 units is the longest name accepted; a row below adds one more and is refused.
  const std::u16string longName(255, u'n');
  // Numbers end up in 32 bits: 4294967297 is 2^32 + 1 and becomes 1, and -1 becomes 0xFFFFFFFF. A
  // number too large even for 64 bits is held at the limit, whose low 32 bits are all ones.
  const Case cases[] = {
      {u"HVR-AOL:12.5.3", true, 12, 5, 3, {}},
      {u"HVR-AO:12.5", true, 12, 5, 0, {}},
      {u"HVR-A:7", true, 7, 0, 0, {}},
      {u"HVR-AOL:12<Intro>.5.3", true, 12, 5, 3, u"Intro"},
      {u"HVR-AOL:12<" + longName + u">.5.3", true, 12, 5, 3, longName},
      // Three fields expected, two given.
      {u"HVR-AOL:12.5", false, 0, 0, 0, {}},
      {u"HVR-AO:12", false, 0, 0, 0, {}},
      {u"HVR-A:", false, 0, 0, 0, {}},
      {u"HVR-A:x", false, 0, 0, 0, {}},
      {u"hvr-a:7", false, 0, 0, 0, {}},
      {u"", false, 0, 0, 0, {}},
      // What follows a complete form is not looked at.
      {u"HVR-A:7::OL:1.2", true, 7, 0, 0, {}},
      {u"HVR-AO:1.2.3", true, 1, 2, 0, {}},
      // Numbers as the C library reads them.
      {u"HVR-AO: 12.+5", true, 12, 5, 0, {}},
      {u"HVR-A:-1", true, 0xFFFFFFFF, 0, 0, {}},
      {u"HVR-A:4294967297", true, 1, 0, 0, {}},
      {u"HVR-A:99999999999999999999999", true, 0xFFFFFFFF, 0, 0, {}},
      // Bad context names: none of the forms.
      {u"HVR-AOL:12<>.5.3", false, 0, 0, 0, {}},
      {u"HVR-AOL:12<" + longName + u"n>.5.3", false, 0, 0, 0, {}},
      {u"HVR-AOL:12<a>b>.5.3", false, 0, 0, 0, {}},
      {u"HVR-AOL:12<Intro.5.3", false, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + std::min<std::size_t>(c.text.size(), 40)));
    const auto fields = ParsePositionForms(c.text);
    ASSERT_EQ(fields.has_value(), c.parses);
    // A refused text has no fields to compare, so the zeros in those rows are mere filler.
    if (!fields) continue;
    EXPECT_EQ(fields->article, c.article);
    EXPECT_EQ(fields->offset, c.offset);
    EXPECT_EQ(fields->length, c.length);
    EXPECT_EQ(fields->context, c.context);
  }
}

TEST(PositionTextTest, LongTextsAreReadOnce) {
  // A megabyte of name: refused without copying it.
  std::u16string text = u"HVR-AOL:1<" + std::u16string(1 << 20, u'x') + u">.2.3";
  EXPECT_FALSE(ParsePositionForms(text));
  // A million digits with no dot after them: the number can be read, but the other two fields are
  // absent.
  text = u"HVR-AOL:" + std::u16string(1 << 20, u'9');
  EXPECT_FALSE(ParsePositionForms(text));
  // Every colon but the last could begin a "::", yet none is followed by a move's letters.
  EXPECT_EQ(FindHitMove(std::u16string(1 << 20, u':')), std::u16string_view::npos);
}

TEST(PositionTextTest, HitMoves) {
  struct Case {
    std::u16string text;
    bool parses;
    std::int32_t offset, length, change;
  };
  // Moves are stricter than positions about blanks: "::OL: 3.4" is refused, while "HVR-AO: 12.+5"
  // is read. The OL form has no third number, so its article change is 0 and a third number is
  // ignored.
  const Case cases[] = {
      {u"::OLA:3.4.1", true, 3, 4, 1},       {u"::OL:3.0", true, 3, 0, 0}, {u"::OLA:-3.4.-1", true, -3, 4, -1},
      {u"::OLA:3.4", false, 0, 0, 0},        {u"::OL:3", false, 0, 0, 0},  {u"::OLB:1.2", false, 0, 0, 0},
      {u"::OL: 3.4", false, 0, 0, 0},        {u":OL:3.4", false, 0, 0, 0}, {u"::OL:3.4.5", true, 3, 4, 0},
      {u"::OL:4294967297.2", true, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const auto move = ParseHitMoveForms(c.text);
    ASSERT_EQ(move.has_value(), c.parses);
    if (!move) continue;
    EXPECT_EQ(move->offset, c.offset);
    EXPECT_EQ(move->length, c.length);
    EXPECT_EQ(move->articleChange, c.change);
  }
  // "HVR-A:7" takes up units 0 to 6, so the move starts at 7, its first colon.
  EXPECT_EQ(FindHitMove(u"HVR-A:7::OL:1.2"), 7u);
  EXPECT_EQ(FindHitMove(u"HVR-A:7"), std::u16string_view::npos);
}

TEST(PositionTextTest, Formats) {
  EXPECT_EQ(FormatPositionText(12, u"", 5, 0), u"HVR-AOL:12.5.0");
  EXPECT_EQ(FormatPositionText(12, u"Intro", 5, 3), u"HVR-AOL:12<Intro>.5.3");
  // Position numbers are written unsigned, so all ones does not come out as -1.
  EXPECT_EQ(FormatPositionText(0xFFFFFFFF, u"", 0, 0), u"HVR-AOL:4294967295.0.0");
  EXPECT_EQ(FormatHitMoveText({3, 4, 1}), u"::OLA:3.4.1");
  // Moves are written signed. INT32_MIN has no positive counterpart in 32 bits, so its digits
  // cannot come from simply negating it.
  EXPECT_EQ(FormatHitMoveText({-3, 0, INT32_MIN}), u"::OLA:-3.0.-2147483648");
  // What is written reads back.
  const auto fields = ParsePositionForms(FormatPositionText(7, u"Name", 8, 9));
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->context, u"Name");
  EXPECT_EQ(fields->length, 9u);
}

}  // namespace
}  // namespace HvrUtil

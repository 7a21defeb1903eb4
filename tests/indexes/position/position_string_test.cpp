/*
 * Checks positions in a book written as text: parsing them into article, offset and length,
 * writing them back, and moving them by a hit move. A title resolves context names, so the article
 * in the result can differ from the one in the text. GetPositionFromString sits on top and accepts
 * a position, the contents name or a bare context name with an optional tail. Expected values
 * depend on the articles and contexts of the sample book.
 */
#include "indexes/position/position_string.h"

#include <gtest/gtest.h>

#include <string>

#include "indexes/book_fixture.h"
#include "indexes/position/position_lookup.h"
#include "support/captured_log.h"

namespace HvrUtil {
namespace {

using indexes::testing::FakeTitle;
using indexes::testing::SampleBookSpec;
using vestamar::test::CapturedLog;

// Articles: 0-4; contexts "Intro" (3), "It\x92s" (2), "A?" (4), "*CONTENTS*" (1).
class PositionStringTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so no test sees a title used by
  // another.
  FakeTitle title_{SampleBookSpec()};
};

// The context name decides the article: 9<Intro> gives 3, because "Intro" belongs to article 3.
// Names are looked up in single-byte form, where U+2019 is 0x92 and U+0100, having no such byte,
// becomes "?" and so matches "A?".
TEST_F(PositionStringTest, Parse) {
  struct Case {
    const char* name;
    std::u16string text;
    bool parses;
    std::uint32_t article, offset, length;
  };
  // From 5.10.2, the move ::OL:3.0 stays in the article: offset 10 + 3 = 13, and length 0 keeps
  // the 2. With an article change the move's own values count: ::OLA:3.0.1 gives article 5 + 1 =
  // 6, offset 3 and length 0. A move that does not parse is ignored and the position before it
  // stands.
  const Case cases[] = {
      {"article and offset", u"HVR-AO:12.5", true, 12, 5, 0},
      {"three fields expected, two given", u"HVR-AOL:12.5", false, 9, 9, 9},
      {"article only", u"HVR-A:7", true, 7, 0, 0},
      {"context at its article", u"HVR-AOL:3<Intro>.4.2", true, 3, 4, 2},
      {"context of a renumbered article", u"HVR-AOL:9<Intro>.4.2", true, 3, 4, 2},
      {"unknown context", u"HVR-AOL:3<Outro>.4.2", false, 9, 9, 9},
      {"U+2019 is looked up as 0x92", u"HVR-AOL:0<It\u2019s>.1.1", true, 2, 1, 1},
      {"U+0100 is looked up as ?", u"HVR-AOL:0<A\u0100>.1.1", true, 4, 1, 1},
      {"hit move with an article change", u"HVR-AOL:5.10.2::OLA:3.4.1", true, 6, 3, 4},
      {"hit move within the article", u"HVR-AOL:5.10.2::OL:3.0", true, 5, 13, 2},
      {"hit move with a length 0 and a change", u"HVR-AOL:5.10.2::OLA:3.0.1", true, 6, 3, 0},
      {"hit move that does not parse", u"HVR-AOL:5.10.2::OLX", true, 5, 10, 2},
      {"256-character context", u"HVR-AOL:3<" + std::u16string(256, u'c') + u">.4.2", false, 9, 9, 9},
      {"context holding >", u"HVR-AOL:3<In>tro>.4.2", false, 9, 9, 9},
      {"a megabyte", u"HVR-AOL:3<" + std::u16string(1 << 20, u'c'), false, 9, 9, 9},
      {"empty", u"", false, 9, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The object starts with 9s, so a failed parse can be seen to change none of the three values.
    CPositionString position(&title_, 9, 9, 9);
    EXPECT_EQ(position.Parse(c.text.c_str()), c.parses);
    EXPECT_EQ(position.GetArticle(), c.article);
    EXPECT_EQ(position.GetOffset(), c.offset);
    EXPECT_EQ(position.GetLength(), c.length);
  }
  CPositionString position(&title_, 9, 9, 9);
  EXPECT_FALSE(position.Parse(nullptr));
  // Without a title a context cannot be checked.
  CPositionString untitled;
  EXPECT_FALSE(untitled.Parse(u"HVR-AOL:3<Intro>.4.2"));
  EXPECT_TRUE(untitled.Parse(u"HVR-AOL:3.4.2"));
}

TEST_F(PositionStringTest, Format) {
  struct Case {
    const char* name;
    bool withTitle;
    std::uint32_t article;
    bool noContext;
    std::u16string expected;
  };
  const Case cases[] = {
      {"no title", false, 3, false, u"HVR-AOL:3.4.5"},
      {"no context", true, 3, true, u"HVR-AOL:3.4.5"},
      {"with context", true, 3, false, u"HVR-AOL:3<Intro>.4.5"},
      {"0x92 as U+2019", true, 2, false, u"HVR-AOL:2<It\u2019s>.4.5"},
      {"empty context text", true, 0, false, u"HVR-AOL:0.4.5"},
      {"article past the contexts", true, 70, false, u"HVR-AOL:70.4.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent title, an empty context or an article past the contexts merely leaves out the
    // <...> part; Format still gives a full position.
    const CPositionString position(c.withTitle ? &title_ : nullptr, c.article, 4, 5);
    EXPECT_EQ(position.Format(c.noContext).view(), c.expected);
  }
  // What is written reads back, context and all.
  CPositionString read(&title_);
  // The temporary that Format returns lives to the end of the full expression, so the pointer
  // stays valid during Parse. Article 2 takes its 0x92 through U+2019 and back.
  ASSERT_TRUE(read.Parse(CPositionString(&title_, 2, 7, 1).Format(false).c_str()));
  EXPECT_EQ(read.GetArticle(), 2u);
  EXPECT_EQ(read.GetOffset(), 7u);
}

TEST_F(PositionStringTest, HitPositionString) {
  CHitPositionString move;
  EXPECT_FALSE(move.Parse(u"HVR-A:1"));
  EXPECT_FALSE(move.Parse(nullptr));
  ASSERT_TRUE(move.Parse(u"::OLA:-3.4.1"));
  EXPECT_EQ(move.GetOffset(), -3);
  EXPECT_EQ(move.GetArticleChange(), 1);
  // Must be in place before Format runs, since Format writes the log line looked for below.
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  EXPECT_EQ(move.Format().view(), u"::OLA:-3.4.1");
  EXPECT_NE(log.text().find("***  PORT"), std::string::npos);

  CPositionString position(nullptr, 5, 10, 2);
  // The arguments are offset, length and article change. Without a change the offset is added, 10
  // + 3 = 13, and length 0 keeps the 2.
  position.Move(3, 0, 0);
  EXPECT_EQ(position.GetOffset(), 13u);
  EXPECT_EQ(position.GetLength(), 2u);
  // With a change the offset is replaced, so it is 1 and not 14, and the length really becomes 0.
  position.Move(1, 0, -1);
  EXPECT_EQ(position.GetArticle(), 4u);
  EXPECT_EQ(position.GetOffset(), 1u);
  EXPECT_EQ(position.GetLength(), 0u);
}

TEST_F(PositionStringTest, PositionFromString) {
  struct Case {
    const char* name;
    std::u16string text;
    bool answer;
    std::uint32_t article, offset, length;
    std::u16string tail;
  };
  // 126 units is the longest tail split off. With 127 the colon stays part of the name, and no
  // context is called that.
  const std::u16string tail126(126, u't');
  const std::u16string tail127(127, u't');
  // An answer of false does not mean untouched outputs: HVR-AO:5.3 gives 5 and 3 though there is
  // no article 5, and an unknown name gives zeros. An offset past the end is brought back to it,
  // 999 to 30 in article 2. A context name selects its whole article, so "Intro" has offset 0 and
  // length 40.
  const Case cases[] = {
      {"contents", u"*contents*", true, kContentsArticle, 0, 0, u"-"},
      {"contents with a tail: a context", u"*CONTENTS*:x", true, 1, 0, 20, u"x"},
      {"position", u"HVR-AOL:2.5.1", true, 2, 5, 1, u"-"},
      {"offset past the article's end", u"HVR-AO:2.999", true, 2, 30, 0, u"-"},
      {"article past the count", u"HVR-AO:5.3", false, 5, 3, 0, u"-"},
      {"context name", u"Intro", true, 3, 0, 40, u"-"},
      {"context with U+2019", u"It\u2019s", true, 2, 0, 30, u"-"},
      {"context with U+0100", u"A\u0100", true, 4, 0, 50, u"-"},
      {"unknown name", u"Outro", false, 0, 0, 0, u"-"},
      {"an @", u"Intro@x", false, 0, 0, 0, u"-"},
      {"tail of 126 units", u"Intro:" + tail126, true, 3, 0, 40, tail126},
      {"tail of 127 units: the whole name", u"Intro:" + tail127, false, 0, 0, 0, u"-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t article = 7;
    std::uint32_t offset = 7;
    std::uint32_t length = 7;
    // The "-" stays when the text has no tail, which shows that the buffer is written just when a
    // tail is found.
    char16_t tail[kPositionTailUnits] = {u'-', 0};
    EXPECT_EQ(GetPositionFromString(&title_, c.text.c_str(), article, offset, length, tail), c.answer);
    EXPECT_EQ(article, c.article);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(std::u16string(tail), c.tail);
  }
  std::uint32_t article = 7;
  std::uint32_t offset = 7;
  std::uint32_t length = 7;
  // Empty and null text return before any output is set, unlike an unknown name, which zeroes
  // them.
  EXPECT_FALSE(GetPositionFromString(&title_, u"", article, offset, length));
  EXPECT_FALSE(GetPositionFromString(&title_, nullptr, article, offset, length));
  EXPECT_EQ(article, 7u);
  // The tail buffer may be left out, and a text with a tail is still accepted.
  EXPECT_TRUE(GetPositionFromString(&title_, u"Intro:x", article, offset, length));
}

}  // namespace
}  // namespace HvrUtil

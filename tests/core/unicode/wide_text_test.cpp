#include "core/unicode/wide_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(WideText, LengthAndCompare) {
  EXPECT_EQ(0u, WideStrLen(nullptr));
  EXPECT_EQ(3u, WideStrLen(u"abc"));
  struct Case {
    const char16_t* a;
    const char16_t* b;
    uint32_t n;
    int expected;
  } cases[] = {
      {u"abc", u"abd", 2, 0},
      {u"abc", u"abd", 3, -1},
      {u"abc", u"abc", 0xFFFFFFFF, 0},
      {u"ab", u"abc", 3, -u'c'},        // the shorter text compares by its NUL
      {u"\xFFFF", u"a", 1, 0xFFFF - u'a'},  // unsigned units
      {u"B", u"a", 1, u'B' - u'a'},
      {nullptr, u"", 5, 0},
      {u"x", u"y", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, WideStrNCompare(c.a, c.b, c.n)) << c.n;
  }
}

TEST(WideText, UStrCmpOrdersByUnsignedUnits) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int expected;
  } cases[] = {
      {u"abc", u"abc", 0},
      {u"", u"", 0},
      {u"ab", u"abc", -u'c'},  // a proper prefix sorts first
      {u"abd", u"abc", 1},
      {u"\uFFFF", u"a", 0xFFFF - u'a'},
      {nullptr, u"", 0},  // null counts as empty
      {nullptr, u"a", -u'a'},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, UStrCmp(c.a, c.b));
}

TEST(WideText, UStrCSpnCountsUnitsOutsideTheSet) {
  struct Case {
    const char16_t* s;
    const char16_t* set;
    uint32_t expected;
  } cases[] = {
      {u"", u"x", 0},
      {u"hello world", u" o", 4},
      {u"hello", u"", 5},
      {u"hello", u"xyz", 5},
      {nullptr, u"x", 0},
      {u"ab", nullptr, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, UStrCSpn(c.s, c.set));
}

TEST(WideText, ToInt) {
  struct Case {
    const char16_t* text;
    int32_t value;
    size_t endOffset;
  } cases[] = {
      {u"123", 123, 3},
      {u"-7", -7, 2},
      {u"12a3", 12, 2},
      {u"-42abc", -42, 3},
      {u"--5", 0, 3},  // the second '-' ends the number
      {u"5-3", 5, 3},  // the end pointer covers the whole run of '-' and digits
      {u"", 0, 0},
      {u"x", 0, 0},
      {u"4294967297", 1, 10},  // wraps in 32 bits
      {u"-2147483648", INT32_MIN, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, WideStrToInt(c.text)) << std::u16string(c.text).size();
    const char16_t* end = nullptr;
    EXPECT_EQ(c.value, WideStrToInt(c.text, &end));
    EXPECT_EQ(c.text + c.endOffset, end);
  }
  // With an end pointer only the first 33 units of the run are read.
  const std::u16string longRun = std::u16string(32, u'0') + u"12";
  const char16_t* end = nullptr;
  EXPECT_EQ(1, WideStrToInt(longRun.c_str(), &end));
  EXPECT_EQ(longRun.c_str() + 33, end);
  EXPECT_EQ(12, WideStrToInt(longRun.c_str()));
  EXPECT_EQ(0, WideStrToInt(nullptr, &end));
  EXPECT_EQ(nullptr, end);
}

TEST(WideText, DupNew) {
  std::unique_ptr<char16_t[]> copy(WideStrDupNew(u"abc"));
  EXPECT_EQ(u"abc", std::u16string(copy.get()));
  copy.reset(WideStrDupNew(nullptr));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, copy[0]);
}

TEST(WideText, Find) {
  const char16_t* text = u"abcbc";
  EXPECT_EQ(text + 1, WideStrFind(text, u"bc"));
  EXPECT_EQ(text + 2, WideStrFind(text, u"c"));
  EXPECT_EQ(nullptr, WideStrFind(text, u"cd"));
  EXPECT_EQ(nullptr, WideStrFind(text, u"abcbcx"));
  EXPECT_EQ(nullptr, WideStrFind(text, u""));
  EXPECT_EQ(nullptr, WideStrFind(text, nullptr));
  // An empty text answers itself: a search from the end of a text reports a
  // match at the end, which callers take as the end of their search.
  const char16_t* empty = u"";
  EXPECT_EQ(empty, WideStrFind(empty, u"x"));
  EXPECT_EQ(text + 5, WideStrFind(text + 5, u"bc"));
  EXPECT_EQ(nullptr, WideStrFind(nullptr, u"x"));
}

#include <gtest/gtest.h>

#include <string>

#include "core/utility/string_similarity.h"

namespace {

TEST(StringSimilarity, RatcliffObershelpPercentages) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int percent;
  };
  const Case cases[] = {
      {u"abc", u"abc", 100},
      {u"abc", u"xyz", 0},
      {u"abcd", u"abed", 75},   // runs "ab" and "d": 2 * 3 * 100 / 8
      {u"a", u"", 0},
      {u"", u"", 0},
      {u"ab", u"abc", 80},      // 4 of 5, rounded
      {u"abc", u"ab", 80},
      {u"WIKIMEDIA", u"WIKIMANIA", 78},  // "WIKIM", "IA": 14 / 18
      {u"xabcx", u"abc", 75},   // 6 of 8
      {u"abcxyz", u"xyzabc", 50},  // "abc" first; nothing pairs on its right and left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.percent, StringSimilarity(c.a, c.b)) << std::u16string(c.a).size() << " vs " << std::u16string(c.b).size();
  }
  EXPECT_EQ(0, StringSimilarity(nullptr, u"abc"));
  EXPECT_EQ(0, StringSimilarity(u"abc", nullptr));
}

TEST(StringSimilarity, FirstLongestRunWinsTies) {
  // "ab" and "cd" tie; taking "ab" first leaves "cd" on the right of both.
  EXPECT_EQ(100, StringSimilarity(u"abcd", u"abcd"));
  // Taking "ab" (the first found) leaves "cd" left of it in b but right of it
  // in a, so only "ab" counts: 4 of 8.
  EXPECT_EQ(50, StringSimilarity(u"abcd", u"cdab"));
}

}  // namespace

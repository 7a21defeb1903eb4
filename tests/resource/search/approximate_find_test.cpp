#include "resource/search/approximate_find.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The first exact occurrence, as a plain search finds it.
std::int32_t PlainFind(const std::u16string& text, const std::u16string& pattern) {
  const std::size_t found = text.find(pattern);
  return found == std::u16string::npos ? -1 : static_cast<std::int32_t>(found);
}

TEST(ApproximateFind, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    std::int32_t k;
    std::int32_t start;
  };
  const Case cases[] = {
      {u"xxabcxx", u"abc", 0, 2},
      {u"abc", u"abc", 0, 0},
      {u"xxabcxxabc", u"abc", 0, 2},
      // The one-error match ending at 3 gives way to the exact one at 4.
      {u"xxabcxx", u"abc", 1, 2},
      // Two one-error matches: the first stays.
      {u"xxabdxx", u"abc", 1, 1},
      {u"abxc", u"abc", 1, 0},
      {u"xyz", u"abc", 1, -1},
      // The text ends inside the window: the match found so far answers.
      {u"xxabc", u"abc", 1, 2},
      {u"hello world", u"wrld", 1, 7},
      // Case counts; a start before the text is 0.
      {u"ABC", u"abc", 0, -1},
      {u"bc", u"abc", 1, 0},
      {u"", u"abc", 3, -1},
      {nullptr, u"abc", 1, -1},
      {u"abc", u"", 1, -1},
      {u"abc", u"abc", -1, -1},
      // Units past the first 128 take the same path.
      {u"\u05D0\u05D1\u05D2\u05D3", u"\u05D1\u05D2", 0, 1},
      {u"\u05D0\u05D1\u05D9\u05D3", u"\u05D1\u05D2\u05D3", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.k << " " << (c.pattern != nullptr ? std::u16string(c.pattern).size() : 0));
    EXPECT_EQ(ApproximateFind(c.text, c.pattern, c.k), c.start);
    EXPECT_EQ(FindApproximateMatch(c.text, c.pattern, c.k), c.start);
  }
}

TEST(ApproximateFind, WithoutErrorsItIsAPlainSearch) {
  const std::u16string text = u"in the beginning god created the heaven and the earth";
  for (const std::u16string pattern : {u"the", u"earth", u"in", u"h", u"god created", u"heavens", u"x"}) {
    SCOPED_TRACE(std::string(pattern.begin(), pattern.end()));
    EXPECT_EQ(ApproximateFind(text.c_str(), pattern.c_str(), 0), PlainFind(text, pattern));
  }
}

TEST(ApproximateFind, PatternsOfSixtyFourUnits) {
  std::u16string pattern;
  for (int i = 0; i < 64; ++i) pattern.push_back(static_cast<char16_t>(u'A' + i % 26 + (i / 26) * 32));
  std::u16string text = u"....." + pattern + u".....";
  EXPECT_EQ(ApproximateFind(text.c_str(), pattern.c_str(), 0), 5);
  // One unit replaced near each end: two errors.
  std::u16string changed = text;
  changed[6] = u'#';
  changed[66] = u'#';
  EXPECT_EQ(ApproximateFind(changed.c_str(), pattern.c_str(), 1), -1);
  EXPECT_EQ(ApproximateFind(changed.c_str(), pattern.c_str(), 2), 5);
  // A longer pattern is searched by its first 64 units.
  const std::u16string longer = pattern + u"zzz";
  EXPECT_EQ(ApproximateFind(text.c_str(), longer.c_str(), 0), 5);
}

TEST(ApproximateFind, HugeErrorLimitsKeepTheirMemorySmall) {
  // Every start matches with k as large as the pattern; the window is open
  // to the end of the text, so the least-error match there wins.
  EXPECT_EQ(ApproximateFind(u"zzzzabczz", u"abc", 0x7FFFFFFF), 4);
  EXPECT_EQ(ApproximateFind(u"zz", u"abc", 1000), 0);
}

}  // namespace

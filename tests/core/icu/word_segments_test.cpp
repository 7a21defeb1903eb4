#include "core/icu/word_segments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SegmentCase {
  std::u16string text;
  const char16_t* language;
  // Each segment's text and whether it holds a search word, an indexed word.
  std::vector<std::tuple<std::u16string, bool, bool>> segments;
};

TEST(WordSegments, CoverTheTextWithTheirCategories) {
  const SegmentCase cases[] = {
      {u"", u"en", {}},
      {u"God's love, 42 + \u00BD",
       u"en",
       {{u"God's", true, true},
        {u" ", false, false},
        {u"love", true, true},
        {u",", false, false},
        {u" ", false, false},
        {u"42", true, true},
        {u" ", false, false},
        {u"+", true, false},  // a symbol is a search word only
        {u" ", false, false},
        {u"\u00BD", true, false}}},  // a number that is no decimal digit
      // A lone surrogate is a segment of its own category, and a pair stays whole.
      {u"a\xD800 \U00020000", u"zh", {{u"a", true, true}, {u"\xD800", false, false}, {u" ", false, false},
                                      {u"\U00020000", true, true}}},
  };
  for (const SegmentCase& c : cases) {
    std::size_t next = 0;
    std::vector<std::tuple<std::u16string, bool, bool>> found;
    for (const WordSegment& segment : FindWordSegments(c.text, c.language)) {
      EXPECT_EQ(segment.start, next);  // no gaps, no overlaps
      next = segment.start + segment.length;
      found.emplace_back(c.text.substr(segment.start, segment.length), segment.Holds(kSearchWordCategories),
                         segment.Holds(kLetterOrDigitCategories));
    }
    EXPECT_EQ(next, c.text.size());
    EXPECT_EQ(found, c.segments);
  }
}

}  // namespace

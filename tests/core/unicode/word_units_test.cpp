/*
 * Pins down two predicates that take a UTF-16 buffer, an index and a unit count: one tells whether
 * a unit belongs to a word, the other whether a Hebrew letter is the last of its word. Both answer
 * false for a negative index.
 */
#include "core/unicode/word_units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

int32_t Count(const std::u16string& text) { return static_cast<int32_t>(text.size()); }

TEST(WordUnits, SeparatorsAndIndexBounds) {
  const std::u16string separators = u" .,;:?!()[]{}\"\u00B7\u037E\u0002";
  for (int32_t i = 0; i < Count(separators); ++i) {
    EXPECT_FALSE(IsWordUnitAt(separators.data(), i, Count(separators))) << i;
  }
  // The maqaf U+05BE counts as a word unit here, although it ends a Hebrew word in the test below.
  const std::u16string words = u"a\u03C3\u05DB1-'\u0001\u05BE";
  for (int32_t i = 0; i < Count(words); ++i) {
    EXPECT_TRUE(IsWordUnitAt(words.data(), i, Count(words))) << i;
  }
  EXPECT_FALSE(IsWordUnitAt(words.data(), -1, Count(words)));
  EXPECT_FALSE(IsWordUnitAt(words.data(), Count(words), Count(words)));
  // Index 0 lies inside the count of 1, so the null buffer itself has to be caught before the
  // read.
  EXPECT_FALSE(IsWordUnitAt(nullptr, 0, 1));
}

TEST(WordUnits, HebrewWordEnds) {
  const char16_t kaf = u'\u05DB';
  const char16_t patah = u'\u05B7';
  const char16_t dagesh = u'\u05BC';
  // Points after the letter are skipped before the decision: kaf, dagesh, patah, alef is no word
  // end, because the first unit past the points is a letter.
  struct Case {
    const char* name;
    std::u16string text;  // the letter under test is at index 0
    bool ends;
  } cases[] = {
      {"end of text", {kaf}, true},
      {"space", {kaf, u' '}, true},
      {"comma", {kaf, u','}, true},
      {"end of language run", {kaf, u'\u0002'}, true},
      {"points then end", {kaf, dagesh, patah}, true},
      {"points then maqaf", {kaf, dagesh, patah, u'\u05BE', u'\u05D0'}, true},
      {"paseq", {kaf, u'\u05C0', u'\u05D0'}, true},
      {"sof pasuq", {kaf, u'\u05C3'}, true},
      {"points then space", {kaf, patah, u' '}, true},
      {"points then letter", {kaf, dagesh, patah, u'\u05D0'}, false},
      {"letter", {kaf, u'\u05D0'}, false},
      {"last letter of the block", {kaf, u'\u05F4'}, false},
      {"Latin letter", {kaf, u'a'}, false},
      {"digit", {kaf, u'1'}, false},
      {"hyphen", {kaf, u'-'}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHebrewWordEnd(c.text.data(), 0, Count(c.text)), c.ends) << c.name;
  }
}

TEST(WordUnits, HebrewWordEndLooksOnlyWithinTheCount) {
  const std::u16string text = u"\u05DB\u05D0";
  EXPECT_TRUE(IsHebrewWordEnd(text.data(), 0, 1));  // the count ends the text
  EXPECT_TRUE(IsHebrewWordEnd(text.data(), 1, 2));
  EXPECT_FALSE(IsHebrewWordEnd(text.data(), -1, 2));
  EXPECT_FALSE(IsHebrewWordEnd(text.data(), 0, 2));
}

}  // namespace

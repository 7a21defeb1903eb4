/*
 * Tests the two rewriting functions directly on unicode::ustring, without a parser.
 * ReplaceAllOccurrences edits the text in place and returns whether it finished within a limit;
 * TranslateUnits also edits in place but reports nothing.
 */
#include "diesel/macros/text_rewrite.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// Copies into a standard string so that results compare directly with u"" literals.
std::u16string Text(const unicode::ustring& text) { return std::u16string(text.begin(), text.end()); }

TEST(ReplaceAllOccurrences, RewritesUntilNoOccurrenceIsLeft) {
  const struct {
    const char16_t* text;
    const char16_t* old;
    const char16_t* replacement;
    const char16_t* expected;
  } cases[] = {
      {u"a.b.c", u".", u"--", u"a--b--c"},
      {u"aab", u"ab", u"b", u"b"},
      {u"aaab", u"ab", u"b", u"b"},
      {u"aab", u"ab", u"ba", u"baa"},
      {u"abab", u"ab", u"", u""},
      {u"xaabby", u"ab", u"", u"xy"},  // removal joins the neighbours into new occurrences
      {u"abc", u"", u"x", u"abc"},
      {u"", u"a", u"b", u""},
      {u"aa", u"a", u"aa", u"aaaa"},       // replacement holds old: one pass
      {u"abab", u"ab", u"xaby", u"xabyxaby"},
      {u"aXa", u"a", u"a", u"aXa"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    unicode::ustring text(c.text);
    // The limit is ample for these short rows, so false here means that a rewrite which should end
    // was given up.
    ASSERT_TRUE(Diesel::ReplaceAllOccurrences(text, c.old, c.replacement, 1000));
    EXPECT_EQ(Text(text), c.expected);
  }
}

// Each step brings back what it replaces: aab becomes abbaa, then bbaabaa, which holds aab again.
TEST(ReplaceAllOccurrences, GivesUpARewritingThatNeverEndsAndKeepsTheText) {
  unicode::ustring text(u"aab");
  EXPECT_FALSE(Diesel::ReplaceAllOccurrences(text, u"ab", u"bbaa", 10000));
  EXPECT_EQ(Text(text), u"aab");
}

TEST(ReplaceAllOccurrences, TheLimitGrowsWithTheText) {
  unicode::ustring text(100000, u'a');
  // Even a limit of 0 must let 100000 replacements through, since the text's own length adds to
  // the allowance.
  ASSERT_TRUE(Diesel::ReplaceAllOccurrences(text, u"a", u"bc", 0));
  EXPECT_EQ(text.size(), 200000u);
  EXPECT_EQ(text.find(u'a'), -1);

  // Sorting by swaps: quadratic in the text, yet it ends.
  unicode::ustring sorted = unicode::ustring(300, u'a') + unicode::ustring(300, u'b');
  // Every a has to pass every b, which takes 300 * 300 = 90000 swaps.
  ASSERT_TRUE(Diesel::ReplaceAllOccurrences(sorted, u"ab", u"ba", 1000000));
  EXPECT_EQ(Text(sorted), std::u16string(300, u'b') + std::u16string(300, u'a'));
}

// The pair a to b turns abcab into bbcbb, then b to a gives aacaa. The z has no partner and is
// ignored.
TEST(TranslateUnits, ReplacesPairByPairOverTheCurrentText) {
  unicode::ustring text(u"abcab");
  Diesel::TranslateUnits(text, u"abz", u"ba");
  EXPECT_EQ(Text(text), u"aacaa");
  unicode::ustring empty;
  Diesel::TranslateUnits(empty, u"a", u"b");
  EXPECT_TRUE(empty.empty());
}

}  // namespace

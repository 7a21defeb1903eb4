/*
 * Checks the helpers that apply a compiled expression to whole strings: searching from a position,
 * splitting, replacing through a template, and the pieces these build on, such as finding $n
 * references and replacing a clamped range. Positions refer to the whole text, not to the part
 * being searched. Several tests cover empty matches and replacements that contain the match, where
 * a loop that did not move on would never end.
 */
#include "core/regex/regexp_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/regex/cregexp.h"
#include "support/readable_text.h"

namespace {

using QelUtil::CStringW;
using vestamar::test::readableText;

// Starting at 5 lands inside "22", so just its second digit is found, and it is reported at 5
// rather than at 0 of the remainder.
TEST(RegExpSearchFrom, PositionsAreInTheWholeText) {
  CRegExp expression(u"([0-9]+)");
  const CStringW text(u"a1 b22 c333");
  EXPECT_EQ(RegExpSearchFrom(text, expression, 0), (MatchRanges{{1, 1}, {1, 1}}));
  EXPECT_EQ(RegExpSearchFrom(text, expression, 2), (MatchRanges{{4, 2}, {4, 2}}));
  EXPECT_EQ(RegExpSearchFrom(text, expression, 5), (MatchRanges{{5, 1}, {5, 1}}));
  EXPECT_TRUE(RegExpSearchFrom(text, expression, 11).empty()) << "start at the length";
  EXPECT_TRUE(RegExpSearchFrom(text, expression, 40).empty());
  EXPECT_TRUE(RegExpSearchFrom(text, expression, -1).empty());
}

// The b is the first unit searched, yet ^ refuses it; the plain b found at the same start shows
// that the anchor alone makes the difference.
TEST(RegExpSearchFrom, StartOtherThanZeroIsNotALineStart) {
  CRegExp expression(u"^b");
  const CStringW text(u"ab");
  EXPECT_TRUE(RegExpSearchFrom(text, expression, 1).empty());
  CRegExp anyB(u"b");
  EXPECT_EQ(RegExpSearchFrom(text, anyB, 1), (MatchRanges{{1, 1}}));
}

// x* could match an empty text, but RegExpSearch returns nothing for one, while "ab" gives the
// empty match at 0.
TEST(RegExpSearch, EmptyTextGivesNothingEvenForEmptyMatches) {
  CRegExp expression(u"x*");
  EXPECT_TRUE(RegExpSearch(CStringW(), expression).empty());
  EXPECT_EQ(RegExpSearch(CStringW(u"ab"), expression), (MatchRanges{{0, 0}}));
}

struct RegexSplitCase {
  const char16_t* pattern;
  const char16_t* text;
  MatchRanges expected;
};

void PrintTo(const RegexSplitCase& c, std::ostream* os) {
  *os << readableText(c.pattern) << " in " << readableText(c.text);
}

class SplitTable : public ::testing::TestWithParam<RegexSplitCase> {};

TEST_P(SplitTable, PiecesBetweenMatches) {
  CRegExp expression(GetParam().pattern);
  EXPECT_EQ(RegExpSplit(CStringW(GetParam().text), expression), GetParam().expected);
}

// A delimiter at either end leaves an empty piece there: "a,b," ends with {4, 0}. An empty match
// at the start of the current piece cuts nothing, so x* on "abc" has no {0, 0} in front. With b?
// on "abab", the b's at 1 and 3 do the cutting and leave {0, 1}, {2, 1} and the empty end {4, 0}.
INSTANTIATE_TEST_SUITE_P(
    Split, SplitTable,
    ::testing::Values(RegexSplitCase{u",", u"a,b,", {{0, 1}, {2, 1}, {4, 0}}},
                      RegexSplitCase{u", *", u"a, b,c", {{0, 1}, {3, 1}, {5, 1}}},
                      RegexSplitCase{u",", u"abc", {{0, 3}}},
                      RegexSplitCase{u",", u"", {{0, 0}}},
                      RegexSplitCase{u",", u",a", {{0, 0}, {1, 1}}},
                      RegexSplitCase{u"^a", u"aaa", {{0, 0}, {1, 2}}},
                      // Empty matches: each moves the search on by one unit.
                      RegexSplitCase{u"x*", u"abc", {{0, 1}, {1, 1}, {2, 1}}},
                      RegexSplitCase{u"x*", u"axxb", {{0, 1}, {3, 1}}},
                      RegexSplitCase{u"$", u"abc", {{0, 3}, {3, 0}}},
                      RegexSplitCase{u"b?", u"abab", {{0, 1}, {2, 1}, {4, 0}}}));

// Changes text in place and returns the number of matches replaced.
int32_t Replace(CStringW& text, const char16_t* pattern, const char16_t* templateText) {
  CRegExp expression(pattern);
  return RegExpReplace(text, expression, CStringW(templateText));
}

// A $ not followed by a digit stands for itself, so $$0 is a plain $ and then the whole match,
// giving "$a".
TEST(RegExpReplace, GroupsThatTookNoPartAndGroupsBeyondTheMatchGiveNothing) {
  CStringW text(u"ab");
  EXPECT_EQ(Replace(text, u"(a)(x)?", u"[$1|$2|$7]"), 1);
  EXPECT_TRUE(text == u"[a||]b");
  CStringW literal(u"a");
  EXPECT_EQ(Replace(literal, u"a", u"$ $x $$0"), 1);
  EXPECT_TRUE(literal == u"$ $x $a");
}

TEST(RegExpReplaceWith, ReplacesEveryMatchThroughTheCallback) {
  CStringW text(u"2 + 3");
  EXPECT_EQ(Replace(text, u"([0-9])", u"<$1>"), 2);
  EXPECT_TRUE(text == u"<2> + <3>");

  CStringW names(u"Ann Lee, Bo Ray");
  EXPECT_EQ(Replace(names, u"([A-Z][a-z]+) ([A-Z][a-z]+)", u"$2 $1"), 2);
  EXPECT_TRUE(names == u"Lee Ann, Ray Bo");

  CStringW none(u"abc");
  EXPECT_EQ(Replace(none, u"x", u"y"), 0);
  EXPECT_TRUE(none == u"abc");
}

// The search resumes after the inserted text; otherwise each a put in would be found again without
// end.
TEST(RegExpReplaceWith, ReplacementContainingTheMatchEnds) {
  CStringW text(u"aaa");
  EXPECT_EQ(Replace(text, u"a", u"aa"), 3);
  EXPECT_TRUE(text == u"aaaaaa");
}

// The hyphen goes in before each of the three units. None follows the c, because a search starting
// at the length finds nothing.
TEST(RegExpReplaceWith, EmptyMatchesEnd) {
  CStringW text(u"abc");
  EXPECT_EQ(Replace(text, u"x*", u""), 3);
  EXPECT_TRUE(text == u"abc");
  CStringW marked(u"abc");
  EXPECT_EQ(Replace(marked, u"x*", u"-"), 3);
  EXPECT_TRUE(marked == u"-a-b-c");
}

// After the first replacement the next a heads the remaining text, but it is not at the start of
// the whole text, so ^ fails.
TEST(RegExpReplaceWith, LaterSearchesAreNotAtALineStart) {
  CStringW text(u"aaa");
  EXPECT_EQ(Replace(text, u"^a", u"b"), 1);
  EXPECT_TRUE(text == u"baa");
}

// entries counts the ranges of a match including the whole match, so 13 entries mean twelve
// groups.
struct TemplateCase {
  const char16_t* templateText;
  size_t entries;
  std::vector<MatchTemplateReference> expected;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
  *os << readableText(c.templateText) << " of " << c.entries << " entries";
}

class TemplateTable : public ::testing::TestWithParam<TemplateCase> {};

bool operator==(const MatchTemplateReference& a, const MatchTemplateReference& b) {
  return a.position == b.position && a.length == b.length && a.group == b.group;
}

TEST_P(TemplateTable, FindsGroupReferences) {
  const auto found = FindMatchTemplateReferences(GetParam().templateText, GetParam().entries);
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(found.size(), GetParam().expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_TRUE(found[i] == GetParam().expected[i]) << "reference " << i << ": at " << found[i].position
                                                    << " length " << found[i].length << " group "
                                                    << found[i].group;
  }
}

// Two digits are read together when there are more than ten entries, whether or not that group
// exists: $12 with 11 entries is still group 12, though the last group is 10. With 10 entries it
// is group 1, and the 2 stays as text.
INSTANTIATE_TEST_SUITE_P(Templates, TemplateTable,
                         ::testing::Values(TemplateCase{u"$12", 13, {{0, 3, 12}}},
                                           TemplateCase{u"$12", 11, {{0, 3, 12}}},
                                           TemplateCase{u"$12", 10, {{0, 2, 1}}},
                                           TemplateCase{u"$1x", 13, {{0, 2, 1}}},
                                           TemplateCase{u"<$1>$0", 2, {{1, 2, 1}, {4, 2, 0}}},
                                           TemplateCase{u"$$1 $x $", 2, {{1, 2, 1}}},
                                           TemplateCase{u"$99$1", 100, {{0, 3, 99}, {3, 2, 1}}},
                                           TemplateCase{u"", 2, {}}));

// The pattern (a)(b) up to (l) has twelve groups, so $12 gives l, while $1x gives a and then a
// plain x. With two groups, $12 is group 1 followed by a 2, hence "a2".
TEST(ExpandTemplate, TwoDigitReferencesNeedMoreThanTenEntries) {
  unicode::ustring pattern;
  for (char16_t c = u'a'; c <= u'l'; ++c) {
    pattern.push_back(u'(');
    pattern.push_back(c);
    pattern.push_back(u')');
  }
  CStringW text(u"abcdefghijkl");
  EXPECT_EQ(Replace(text, pattern.c_str(), u"[$12|$1x]"), 1);
  EXPECT_TRUE(text == u"[l|ax]");

  CStringW shortText(u"ab");
  EXPECT_EQ(Replace(shortText, u"(a)(b)", u"$12"), 1);
  EXPECT_TRUE(shortText == u"a2");
}

struct RangeCase {
  const char16_t* text;
  int32_t start;
  int32_t length;
  const char16_t* expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << readableText(c.text) << " from " << c.start << " length " << c.length;
}

class ReplaceRangeTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ReplaceRangeTable, ClampsToTheText) {
  CStringW text(GetParam().text);
  ReplaceRange(text, CStringW(u"XY"), GetParam().start, GetParam().length);
  EXPECT_TRUE(text == GetParam().expected);
}

// A negative start moves to 0 but keeps its length, so -4 with length 1 replaces the a. A start
// past the end appends, and a negative length inserts without removing. The last row has a length
// for which start + length would overflow 32 bits.
INSTANTIATE_TEST_SUITE_P(ReplaceRange, ReplaceRangeTable,
                         ::testing::Values(RangeCase{u"abcdef", 1, 2, u"aXYdef"},
                                           RangeCase{u"abcdef", 0, 0, u"XYabcdef"},
                                           RangeCase{u"abcdef", 6, 3, u"abcdefXY"},
                                           RangeCase{u"abcdef", 9, 3, u"abcdefXY"},
                                           RangeCase{u"abcdef", -4, 1, u"XYbcdef"},
                                           RangeCase{u"abcdef", 4, 100, u"abcdXY"},
                                           RangeCase{u"abcdef", 2, -1, u"abXYcdef"},
                                           RangeCase{u"abcdef", 2, 0x7FFFFFFF, u"abXY"}));

// Unlike RegExpSplit, this gives no empty pieces: leading, trailing and doubled delimiters vanish,
// and a text of delimiters alone gives nothing. The second argument is a set of single units, not
// a sequence, and an empty set leaves the text whole.
TEST(SplitOnCharacters, RunsWithoutDelimiters) {
  EXPECT_EQ(SplitOnCharacters(CStringW(u"  one  two "), CStringW(u" ")), (MatchRanges{{2, 3}, {7, 3}}));
  EXPECT_EQ(SplitOnCharacters(CStringW(u"1:2-3"), CStringW(u":-")), (MatchRanges{{0, 1}, {2, 1}, {4, 1}}));
  EXPECT_EQ(SplitOnCharacters(CStringW(u"abc"), CStringW()), (MatchRanges{{0, 3}}));
  EXPECT_TRUE(SplitOnCharacters(CStringW(u",,,"), CStringW(u",")).empty());
  EXPECT_TRUE(SplitOnCharacters(CStringW(), CStringW(u",")).empty());
}

}  // namespace

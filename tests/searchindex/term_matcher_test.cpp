/*
 * Checks the matchers that are asked about one index key at a time and answer with bits. By the
 * tables, 1 means that the key matches, 2 that earlier keys can still match and 4 that later keys
 * can, so a search through sorted keys knows which way to go on. A prefix search for "lov" answers
 * 4 at "lamb", 2 at "mercy" and 7 at "love". Patterns, ranges and references each have their own
 * matcher, but they share this meaning of the bits.
 */
#include "searchindex/term_matcher.h"

#include <gtest/gtest.h>

#include <string>

#include "core/icu/collation.h"
#include "support/data_type_manager_double.h"
#include "support/english_default_locale.h"

namespace {

using SearchUtil::CReferenceMatcher;
using SearchUtil::CTerm;
using SearchUtil::CTermPatternMatcher;
using SearchUtil::CTermRangeMatcher;

// By the table, kind 0 compares the whole key, 1 its end, 2 its beginning, 3 searches with a
// regular expression and 4 uses wildcards.
struct PatternCase {
  const char16_t* pattern;
  int kind;
  bool ignoreCase;
  bool ignoreAccents;
  const char16_t* key;
  std::uint32_t answer;
};

TEST(TermPatternMatcher, AnswersTheTableOfKinds) {
  vestamar::test::EnglishDefaultLocale locale;
  // Sort order helps only where the start of the key is known, so endings and expressions answer 6
  // on a miss, which excludes neither side. Kind 3 finds "l.v" inside "beloved", but kind 4 has to
  // match from the start, so "xabc" fails "a?c*". An expression that does not compile, such as
  // "(", is a plain miss with 6, while the unknown kind 9 answers 0 and ends the search both ways.
  const PatternCase cases[] = {
      {u"lov", 2, false, false, u"love", 7},   {u"lov", 2, false, false, u"lamb", 4},
      {u"lov", 2, false, false, u"mercy", 2},  {u"lov", 2, false, false, u"lo", 4},
      {u"ace", 1, false, false, u"grace", 7},  {u"ace", 1, false, false, u"ac", 6},
      {u"ACE", 1, true, false, u"grace", 7},   {u"ace", 1, false, false, u"grACE", 6},
      {u"lord", 0, false, false, u"lord", 1},  {u"lord", 0, false, false, u"Lord", 4},
      {u"lord", 0, false, false, u"lore", 2},  {u"lord", 0, true, false, u"Lord", 1},
      {u"lord", 0, true, false, u"lórd", 2},   {u"lord", 0, false, true, u"Lórd", 1},
      {u"lov", 2, true, false, u"LOVE", 7},    {u"a?c*", 4, false, false, u"abcde", 7},
      {u"a?c*", 4, false, false, u"xabc", 6},  {u"1+1", 4, false, false, u"1+1", 7},
      {u"1+1", 4, false, false, u"11", 6},     {u"l.v", 3, false, false, u"beloved", 7},
      {u"L.V", 3, true, false, u"beloved", 7}, {u"(", 3, false, false, u"(", 6},
      {u"x", 9, false, false, u"x", 0},        {u"", 0, false, false, u"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", case " << (&c - cases));
    const CTermPatternMatcher matcher(c.pattern, c.kind, c.ignoreCase, c.ignoreAccents);
    EXPECT_EQ(matcher.Match(CTerm(c.key)), c.answer);
  }
}

TEST(TermPatternMatcher, EachStrengthKeepsItsOwnCollator) {
  vestamar::test::EnglishDefaultLocale locale;
  // The accent-blind matcher made first must not make the case-blind one
  // accent-blind too.
  const CTermPatternMatcher accentBlind(u"lord", 0, false, true);
  EXPECT_EQ(accentBlind.Match(CTerm(u"lórd")), 1u);
  const CTermPatternMatcher caseBlind(u"lord", 0, true, false);
  EXPECT_EQ(caseBlind.Match(CTerm(u"LORD")), 1u);
  EXPECT_NE(caseBlind.Match(CTerm(u"lórd")), 1u);
}

TEST(TermPatternMatcher, RunawayExpressionIsNoMatch) {
  // The nested repeats can split 40 letters in a huge number of ways before the final b rules them
  // all out, so the match has to be cut off by a limit.
  const CTermPatternMatcher matcher(u"^(a+)+$", 3, false, false);
  const std::u16string key = std::u16string(40, u'a') + u"b";
  EXPECT_EQ(matcher.Match(CTerm(key)), 6u);
  EXPECT_EQ(matcher.Match(CTerm(u"aaa")), 7u) << "the matcher still works after a time-out";
  // One unit over the limit. The pattern is plain letters and the key is the same text, so it
  // would match if it were run; 6 shows that it was refused for its length.
  const std::u16string tooLong(SearchUtil::kMaxRegexPatternUnits + 1, u'a');
  EXPECT_EQ(CTermPatternMatcher(tooLong.c_str(), 3, false, false).Match(CTerm(tooLong)), 6u);
}

// Without the escape, "1+1" would mean one or more 1s followed by a 1 and would match the key
// "11".
TEST(WildcardConversion, EscapesMetacharactersAndTranslatesWildcards) {
  EXPECT_EQ(SearchUtil::WildcardToRegularExpression(u"a?c*"), u"a.c.*");
  EXPECT_EQ(SearchUtil::WildcardToRegularExpression(u"1+1"), u"1\\+1");
  EXPECT_EQ(SearchUtil::WildcardToRegularExpression(u"$()+.[\\]^{}|"), u"\\$\\(\\)\\+\\.\\[\\\\\\]\\^\\{\\}|");
}

// A trailing star in mode 0 and mode 13 without a star both ask for a prefix, and the star may
// stand for nothing, so "abr*" matches "abr". A prefix hit gives 7 because its neighbours can
// match too; a whole-term hit gives 1. Primary strength makes "ABRAM" equal to "abram".
TEST(TermRangeMatcher, ExactAndPrefixModes) {
  vestamar::test::EnglishDefaultLocale locale;
  struct Case {
    const char16_t* pattern;
    int matchType;
    const char16_t* key;
    std::uint32_t answer;
  } const cases[] = {
      // Keys may span: one before the reference can still reach or hold it.
      {u"abr*", 0, u"abram", 7}, {u"abr*", 0, u"abs", 2}, {u"abr*", 0, u"abba", 4},
      {u"abr", 13, u"Abram", 7}, {u"abr*", 0, u"abr", 7}, {u"abram", 0, u"ABRAM", 1},
      {u"abram", 0, u"abraham", 4}, {u"abram", 0, u"abs", 2},
  };
  for (const auto& c : cases) {
    const CTermRangeMatcher matcher(c.pattern, c.matchType, kCollatorPrimary);
    EXPECT_EQ(matcher.Match(CTerm(c.key)), c.answer);
  }
}

TEST(ReferenceMatcher, AnswersTheRelationTable) {
  vestamar::test::DataTypeManagerDouble dtm;
  // The link gets a pointer into dtm, so dtm is declared first and outlives both the link and the
  // matchers.
  const SearchUtil::CDataTypeCompareLink link(&dtm.compare);
  const unicode::ustring reference(u"bible.19.23");
  // Keys are stored without the data type name, and the matcher gets "bible." separately to
  // complete them. Type 6 asks for what comes after the reference: 19.24 matches, and 19.23
  // answers 4 because only later keys can. Type 9 is the mirror image and answers 2 at 19.23. Type
  // 5 has no relation and gives 0.
  struct Case {
    int matchType;
    const char16_t* key;  // behind the data type name "bible."
    std::uint32_t answer;
  } const cases[] = {
      // Keys may span: one before the reference can still reach or hold it.
      {0, u"1.1", 7},      {3, u"19.23", 7},     {3, u"19.22", 4},  {3, u"19.24", 2},
      {6, u"19.24", 7},    {6, u"19.23", 4},     {6, u"19.22", 4},  {7, u"19.23", 7},
      {7, u"19.24", 7},    {9, u"19.22", 7},     {9, u"19.23", 2},  {10, u"19.23", 7},
      {10, u"19.24", 2},   {12, u"19.23", 6},    {12, u"19.22", 7}, {8, u"19.23.4", 7},
      {8, u"19.22", 6},    {17, u"19.23.4", 7},  {17, u"19", 4},    {18, u"19", 7},
      {18, u"19.23.4", 2}, {5, u"19.23", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.matchType);
    const CReferenceMatcher matcher(reference, c.matchType, u"bible.", link);
    EXPECT_EQ(matcher.Match(CTerm(c.key)), c.answer);
  }
  const CReferenceMatcher noComparison(reference, 6, u"bible.", SearchUtil::CDataTypeCompareLink());
  EXPECT_EQ(noComparison.Match(CTerm(u"19.24")), 4u) << "no flags: nothing is after";
}

}  // namespace

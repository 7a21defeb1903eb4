/*
 * Checks the regular expression engine from pattern text to match ranges: tables drive searching,
 * bracket rules and the rewriting of letters for ignoring case, and lists of patterns test what
 * compiling accepts or refuses. A result is a list of (start, length) pairs, the whole match first
 * and then one pair per group; an empty list means no match. The last group of tests points the
 * global log at a temporary file, because a search that is given up returns the same empty list as
 * a plain miss and differs by what it logs.
 */
#include "core/regex/cregexp.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/regex/case_insensitive_pattern.h"
#include "core/unicode/ustring.h"
#include "core/util/runtime_error.h"
#include "support/readable_text.h"

namespace {

struct MatchCase {
  const char16_t* pattern;
  const char16_t* text;
  uint32_t matchFlags;
  // A group that took no part is {-1, 0}, which differs from a group that matched nothing, such as
  // {1, 0} for (a|) in "xy".
  MatchRanges expected;
};

using vestamar::test::readableText;

// GoogleTest finds this through the argument's namespace, so it must stay beside MatchCase;
// without it a failing row would print as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << readableText(c.pattern) << " in " << readableText(c.text) << (c.matchFlags ? " notbol" : "");
}

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

// An empty match still yields one range, {{0, 0}} for x* on "abc", so an empty list can stand for
// failure and IsMatch must agree with it.
TEST_P(MatchTable, FindsFirstMatchAndGroups) {
  const MatchCase& c = GetParam();
  CRegExp expression(c.pattern);
  EXPECT_EQ(expression.Match(c.text, c.matchFlags), c.expected);
  EXPECT_EQ(expression.IsMatch(c.text, c.matchFlags), !c.expected.empty());
}

const MatchRanges kNone;

// A repeated group keeps its last round: (a|b)* on "abab" takes four rounds and reports the final
// b, {3, 1}. In (a|ab)c on "abc" the first alternative takes a, c then fails against b, and the
// search backs up to ab, so the group is {0, 2}. The leftmost match wins even when it is empty,
// which is why x* on "abc" stops at position 0.
INSTANTIATE_TEST_SUITE_P(
    Matching, MatchTable,
    ::testing::Values(
        // Alternatives, groups and their numbering.
        MatchCase{u"a|b|c", u"xxc", 0, {{2, 1}}},
        MatchCase{u"(a)(b)?", u"a", 0, {{0, 1}, {0, 1}, {-1, 0}}},
        MatchCase{u"(a|b)*", u"abab", 0, {{0, 4}, {3, 1}}},
        MatchCase{u"((a)(b))c", u"zabc", 0, {{1, 3}, {1, 2}, {1, 1}, {2, 1}}},
        MatchCase{u"x(a|)y", u"xy", 0, {{0, 2}, {1, 0}}},
        MatchCase{u"(ab)+", u"cababd", 0, {{1, 4}, {3, 2}}},
        MatchCase{u"(a*)?b", u"aab", 0, {{0, 3}, {0, 2}}},
        // Repetition: greedy, with backtracking.
        MatchCase{u"ab*", u"abbbc", 0, {{0, 4}}},
        MatchCase{u"ab+", u"ac", 0, kNone},
        MatchCase{u"x*", u"abc", 0, {{0, 0}}},
        MatchCase{u"a.*b", u"xaxxbyyb", 0, {{1, 7}}},
        MatchCase{u"a[0-9]*9", u"a19919x", 0, {{0, 6}}},
        MatchCase{u"ab?c", u"acabc", 0, {{0, 2}}},
        MatchCase{u"(a|ab)c", u"abc", 0, {{0, 3}, {0, 2}}},
        // Anchors: text start and end only, no line mode.
        MatchCase{u"^a", u"abc", 0, {{0, 1}}},
        MatchCase{u"^a", u"abc", REGEXP_NOTBOL, kNone},
        MatchCase{u"^b", u"ab", 0, kNone},
        MatchCase{u"c$", u"abc", 0, {{2, 1}}},
        MatchCase{u"c$", u"abc\n", 0, kNone},
        MatchCase{u"$", u"abc", 0, {{3, 0}}},
        MatchCase{u"a.c", u"a\nc", 0, {{0, 3}}},
        MatchCase{u"b|^a", u"xa", REGEXP_NOTBOL, kNone},
        // Escapes stand for the unit itself.
        MatchCase{u"a\\.b", u"axb a.b", 0, {{4, 3}}},
        MatchCase{u"\\(\\*\\)", u"f(*)", 0, {{1, 3}}},
        MatchCase{u"\\d", u"1d", 0, {{1, 1}}},
        // Text beyond Latin-1 is compared unit by unit.
        MatchCase{u"\u05D0+", u"x\u05D0\u05D0", 0, {{1, 2}}},
        MatchCase{u"[\u0391-\u03A9]+", u"a\u0392\u0393b", 0, {{1, 2}}},
        // A required literal that is missing, and one that is present.
        MatchCase{u"x*abc", u"ab ac abd", 0, kNone},
        MatchCase{u"x*abc", u"ab abc", 0, {{3, 3}}}));

// A null notMatching skips the negative check.
struct BracketCase {
  const char16_t* pattern;
  const char16_t* matching;
  const char16_t* notMatching;
};

void PrintTo(const BracketCase& c, std::ostream* os) { *os << readableText(c.pattern); }

class BracketTable : public ::testing::TestWithParam<BracketCase> {};

TEST_P(BracketTable, MembersFollowTheBracketRules) {
  const BracketCase& c = GetParam();
  CRegExp expression(c.pattern);
  EXPECT_TRUE(expression.IsMatch(c.matching));
  if (c.notMatching) {
    EXPECT_FALSE(expression.IsMatch(c.notMatching));
  }
}

// The anchors force the bracket to account for the whole text, so one unit decides each row. In
// []-a] the leading ] is a member that also starts a range, 0x5D to 0x61, which holds _ (0x5F) but
// not b (0x62). In [a-c-e] the c ends one range and starts the next, so d belongs and the hyphen
// does not.
INSTANTIATE_TEST_SUITE_P(Brackets, BracketTable,
                         ::testing::Values(BracketCase{u"^[]a]$", u"]", u"b"},
                                           BracketCase{u"^[^-]$", u"a", u"-"},
                                           BracketCase{u"^[a-]$", u"-", u"b"},
                                           BracketCase{u"^[-a]$", u"-", u"b"},
                                           BracketCase{u"^[\\]]$", u"]", u"\\"},
                                           BracketCase{u"^[\\\\]$", u"\\", u"]"},
                                           BracketCase{u"^[a\\-z]$", u"-", u"m"},
                                           BracketCase{u"^[a-\\z]$", u"m", u"\\"},
                                           BracketCase{u"^[a-cx-z]$", u"y", u"d"},
                                           BracketCase{u"^[^a-c]$", u"d", u"b"},
                                           BracketCase{u"^[.*$^]+$", u"^.$*", u"a"},
                                           BracketCase{u"^[a-c-e]$", u"d", u"-"},
                                           BracketCase{u"^[]-a]$", u"_", u"b"},
                                           BracketCase{u"^[^]]$", u"a", u"]"},
                                           BracketCase{u"^[a-a]$", u"a", u"b"}));

// Besides stray operators and unclosed brackets, the list holds * and + over something that can
// match nothing, such as (a*)* or ()+, where a round could repeat without consuming text.
TEST(CRegExpCompile, RejectsMalformedPatterns) {
  const std::vector<const char16_t*> bad = {
      u"a**", u"a+?", u"a*+", u"*a", u"+", u"?", u"a|*b", u"(*a)", u"(a", u"a)", u"())",
      u"[a", u"[]", u"[^]", u"[z-a]", u"(a*)*", u"(a*)+", u"()+", u"(|a)*", u"a\\", u"[a\\", u"[a-\\",
  };
  for (const char16_t* pattern : bad) {
    // Each round starts from a working program that matches "x", so the failed IsMatch below shows
    // that SetPattern dropped the old program.
    CRegExp expression(u"x");
    EXPECT_FALSE(expression.SetPattern(pattern)) << readableText(pattern);
    EXPECT_FALSE(expression.IsMatch(u"x")) << "a failed pattern leaves no program";
    EXPECT_TRUE(expression.Match(u"x").empty());
  }
  CRegExp expression(u"x");
  EXPECT_FALSE(expression.SetPattern(nullptr));
}

// (a*)? is accepted where (a*)* is not, since ? runs its operand at most once. Outside brackets, ]
// and - are ordinary units.
TEST(CRegExpCompile, AcceptsEdgeForms) {
  const std::vector<const char16_t*> good = {u"(a*)?", u"a|", u"|", u"", u"()", u"(a|)", u"[a-]", u"a-b", u"]"};
  for (const char16_t* pattern : good) {
    CRegExp expression(u"x");
    EXPECT_TRUE(expression.SetPattern(pattern)) << readableText(pattern);
  }
}

unicode::ustring Groups(int n) {
  unicode::ustring pattern;
  for (int i = 0; i < n; ++i) pattern.append(u"(a)");
  return pattern;
}

// Group n matches the nth a, at position n - 1, so group 99 is {98, 1}. With the whole match in
// front that makes 100 ranges.
TEST(CRegExpCompile, NinetyNineGroupsButNotOneHundred) {
  CRegExp expression(u"x");
  ASSERT_TRUE(expression.SetPattern(Groups(99).c_str()));
  const unicode::ustring text(99, u'a');
  const MatchRanges match = expression.Match(text.c_str());
  ASSERT_EQ(match.size(), 100u);
  EXPECT_EQ(match[0], MatchRange(0, 99));
  EXPECT_EQ(match[99], MatchRange(98, 1));
  EXPECT_FALSE(expression.SetPattern(Groups(100).c_str()));
}

// Set members and literal units both count towards the size of the program: a literal of 32000
// units fits and one of 40000 does not.
TEST(CRegExpCompile, ProgramSizeIsBounded) {
  CRegExp expression(u"x");
  EXPECT_FALSE(expression.SetPattern(u"[\u0001-\uFFFF]"));  // 65535 members
  // This set has 0x7000, or 28672, members, and 0x6000 lies inside it.
  EXPECT_TRUE(expression.SetPattern(u"[\u0001-\u7000]"));
  EXPECT_TRUE(expression.IsMatch(u"\u6000"));
  const unicode::ustring longLiteral(40000, u'a');
  EXPECT_FALSE(expression.SetPattern(longLiteral.c_str()));
  const unicode::ustring fits(32000, u'a');
  EXPECT_TRUE(expression.SetPattern(fits.c_str()));
}

// A constructor cannot return false as SetPattern does, so it throws. The exception carries the
// asserted expression as text, which differs between the calls with and without flags; rewording
// either assertion breaks this test.
TEST(CRegExpCompile, ConstructorAssertsOnBadPattern) {
  try {
    CRegExp expression(u"(a");
    FAIL() << "constructed";
  } catch (const util::RuntimeError& e) {
    EXPECT_STREQ(e.expression(), "this->SetPattern(pszExp)");
  }
  try {
    CRegExp expression(u"[a", REGEXP_IGNORECASE);
    FAIL() << "constructed";
  } catch (const util::RuntimeError& e) {
    EXPECT_STREQ(e.expression(), "this->SetPattern(pszExp,dwPatternFlags)");
  }
}

// x* matches even an empty text, so the failure here can come only from the null pointer.
TEST(CRegExpMatch, NullTextDoesNotMatch) {
  CRegExp expression(u"x*");
  EXPECT_FALSE(expression.IsMatch(nullptr));
  EXPECT_TRUE(expression.Match(nullptr).empty());
}

// Group 1 is set by the first search and must be back to {-1, 0} after the second, where only
// group 2 takes part.
TEST(CRegExpMatch, ResultsReflectTheLatestMatchOnly) {
  CRegExp expression(u"(a)|(b)");
  EXPECT_EQ(expression.Match(u"a"), (MatchRanges{{0, 1}, {0, 1}, {-1, 0}}));
  EXPECT_EQ(expression.Match(u"b"), (MatchRanges{{0, 1}, {-1, 0}, {0, 1}}));
}

struct CaseRewrite {
  const char16_t* pattern;
  const char16_t* rewritten;
};

void PrintTo(const CaseRewrite& c, std::ostream* os) { *os << readableText(c.pattern); }

class CaseRewriteTable : public ::testing::TestWithParam<CaseRewrite> {};

// The comparison is of exact text, so the order inside the brackets matters too: upper case comes
// before lower.
TEST_P(CaseRewriteTable, RewritesLettersIntoBothCases) {
  EXPECT_TRUE(MakeCaseInsensitivePattern(GetParam().pattern, REGEXP_IGNORECASE) ==
              unicode::ustring(GetParam().rewritten));
}

// A letter outside brackets becomes a set of both cases, while inside brackets the other case is
// added to the existing set. A range is doubled as a whole, a-z giving A-Za-z, and a-Z, whose ends
// differ in case, stays as it is. Escapes are kept on both copies, so \a becomes [\A\a], and a
// lone backslash at the end is dropped.
INSTANTIATE_TEST_SUITE_P(IgnoreCase, CaseRewriteTable,
                         ::testing::Values(CaseRewrite{u"abc", u"[Aa][Bb][Cc]"},
                                           CaseRewrite{u"ABC", u"[Aa][Bb][Cc]"},
                                           CaseRewrite{u"[a-z0-9]", u"[A-Za-z0-9]"},
                                           CaseRewrite{u"[A-Z]", u"[A-Za-z]"},
                                           CaseRewrite{u"[a-Z]", u"[a-Z]"},
                                           CaseRewrite{u"[xy]", u"[XxYy]"},
                                           CaseRewrite{u"x\\.", u"[Xx]\\."},
                                           CaseRewrite{u"\\a", u"[\\A\\a]"},
                                           CaseRewrite{u"[a-\\z]", u"[A-\\Za-\\z]"},
                                           CaseRewrite{u"[\\]a]b", u"[\\]Aa][Bb]"},
                                           CaseRewrite{u"[]a]b", u"[]Aa][Bb]"},
                                           CaseRewrite{u"[a-]b", u"[Aa-][Bb]"},
                                           CaseRewrite{u"1+", u"1+"},
                                           CaseRewrite{u"\u00E9t\u00C9", u"[\u00C9\u00E9][Tt][\u00C9\u00E9]"},
                                           CaseRewrite{u"a\\", u"[Aa]"}));

TEST(CaseRewrite, OnlyTheIgnoreCaseFlagRewrites) {
  EXPECT_TRUE(MakeCaseInsensitivePattern(u"aB", 0x2) == unicode::ustring(u"aB"));
}

// The rewriting adds brackets but no parentheses, so group numbers stay those of the pattern as
// written. In "see GENESIS 12" the match starts at 4 and spans 7 + 1 + 2 = 10 units, with ESIS at
// 7.
TEST(CRegExpMatch, IgnoreCaseMatchesEitherCase) {
  CRegExp expression(u"gen(esis)? ([0-9]+)", REGEXP_IGNORECASE);
  EXPECT_EQ(expression.Match(u"see GENESIS 12"), (MatchRanges{{4, 10}, {7, 4}, {12, 2}}));
  EXPECT_EQ(expression.Match(u"Gen 3"), (MatchRanges{{0, 5}, {-1, 0}, {4, 1}}));
  CRegExp bracket(u"^[a-c]+$", REGEXP_IGNORECASE);
  EXPECT_TRUE(bracket.IsMatch(u"aBcCb"));
  EXPECT_FALSE(bracket.IsMatch(u"abd"));
}

// Points the log at a temporary file for one test.
class RegExpLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
    g_logFile = file_;
    g_logLevel = 1;
  }
  // The global pointer is cleared before the file is closed, so that no later log call writes to a
  // closed stream. Closing also deletes the temporary file.
  void TearDown() override {
    g_logFile = nullptr;
    g_logLevel = 0;
    std::fclose(file_);
  }
  // A stream must be flushed or repositioned between writing and reading. Reading on to the end of
  // the file lets the log write again afterwards, which a test that calls this twice relies on.
  std::string logText() {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

  FILE* file_ = nullptr;
};

// A run of 10000 a's can be divided among nested repetitions in exponentially many ways, and no b
// ever ends the search. The log is read once after all three patterns, so it shows that at least
// one search was given up, not which.
TEST_F(RegExpLimits, CatastrophicBacktrackingIsGivenUp) {
  CRegExp expression(u"x");
  EXPECT_FALSE(expression.SetPattern(u"(a*)*b")) << "rejected outright";
  const unicode::ustring text(10000, u'a');
  for (const char16_t* pattern : {u"(a+)+b", u"(a|aa)+b", u"(a|a)+$b"}) {
    ASSERT_TRUE(expression.SetPattern(pattern));
    EXPECT_TRUE(expression.Match(text.c_str()).empty());
  }
  EXPECT_NE(logText().find("Search given up"), std::string::npos);
  // The same expression still works on ordinary text afterwards.
  ASSERT_TRUE(expression.SetPattern(u"(a+)+b"));
  EXPECT_EQ(expression.Match(u"xaab"), (MatchRanges{{1, 3}, {1, 2}}));
}

// Both texts do match the pattern. With 300 rounds the search succeeds, and the group holds the
// last one at 299; with 200000 rounds it must stop and report no match rather than exhaust the
// stack.
TEST_F(RegExpLimits, DeepRecursionIsGivenUpWithoutCrashing) {
  CRegExp expression(u"(a|b)*c");
  unicode::ustring shortText(300, u'a');
  shortText.append(u"c");
  EXPECT_EQ(expression.Match(shortText.c_str()), (MatchRanges{{0, 301}, {299, 1}}));
  EXPECT_EQ(logText(), "");

  unicode::ustring longText(200000, u'b');
  longText.append(u"c");
  EXPECT_TRUE(expression.Match(longText.c_str()).empty());
  EXPECT_NE(logText().find("recursion"), std::string::npos);
}

// The limits must not trip on length alone. The greedy .* first takes all 3000001 units and then
// gives one back for the b; the second pattern finds no start anywhere in the text. The empty log
// shows that neither search was cut short.
TEST_F(RegExpLimits, LinearWorkOverLongTextIsNotGivenUp) {
  unicode::ustring text(3000000, u'a');
  text.append(u"b");
  CRegExp greedy(u".*b");
  EXPECT_EQ(greedy.Match(text.c_str()), (MatchRanges{{0, 3000001}}));
  CRegExp scan(u"[0-9]+b|c");
  EXPECT_TRUE(scan.Match(text.c_str()).empty());
  EXPECT_EQ(logText(), "");
}

}  // namespace

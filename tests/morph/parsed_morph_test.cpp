#include <gtest/gtest.h>

#include "morph/core/morph_element.h"
#include "morph/core/parsed_morph.h"
#include "morph_test_util.h"

using namespace MorphUtil;
using morph_test::Normalized;
using morph_test::Utf8;

namespace {

struct ParseCase {
  std::u16string_view text;
  bool ok;
  const char* normalized;  // checked when ok
  size_t count;
  bool restIsWildcard;
};

TEST(ParsedMorphParse, SyntaxTable) {
  const ParseCase cases[] = {
      {u"", false, "", 0, false},
      {u"noDot", false, "", 0, false},
      {u".", false, "", 0, false},
      {u"p.", false, "", 0, false},
      {u"p.*", true, "?*", 1, true},
      {u"p.a.b", true, "a.b", 3, false},
      {u"p.ab*cd", true, "ab*", 2, true},
      {u"p.[^ab]", true, "[^ab]", 1, false},
      {u"p.[a^b]", true, "[ab]", 1, false},
      {u"p.a[bc", true, "a[bc]", 2, false},
      {u"p.[abcdefghi]x", true, "[abcdefg]x", 2, false},
      {u"p.[?*]x", true, "x", 1, false},
      {u"p.[]", false, "", 0, false},
      {u"p.{ab]c", true, "[ab]c", 2, false},
      {u"p.[ab}c", true, "[ab]c", 2, false},
      {u"p.]^}", false, "", 0, false},
      {u"p.-?+9", true, "-?+9", 4, false},
      {u"p.[a]", true, "a", 1, false},
      {u"p.[^a]", true, "[^a]", 1, false},
      {u"p.[", false, "", 0, false},
      {u"p.[^", false, "", 0, false},
  };
  for (const ParseCase& c : cases) {
    CParsedMorph code;
    SCOPED_TRACE(Utf8(c.text));
    ASSERT_EQ(code.Parse(MakeText(c.text)), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(Normalized(code), c.normalized);
    EXPECT_EQ(code.GetElementCount(), c.count);
    EXPECT_EQ(code.GetElements().restIsWildcard != 0, c.restIsWildcard);
  }
}

TEST(ParsedMorphParse, KeepsPrefixAndWholeTextAndClearsBetweenParses) {
  CParsedMorph code;
  ASSERT_TRUE(code.Parse(u"af-morph+he.N.x"));
  EXPECT_EQ(Utf8(code.GetPrefix().view()), "af-morph+he");
  EXPECT_EQ(Utf8(code.GetText().view()), "af-morph+he.N.x");
  EXPECT_EQ(code.GetElementCount(), 3u);

  ASSERT_TRUE(code.Parse(u"p.*"));
  EXPECT_EQ(code.GetElementCount(), 1u);
  EXPECT_EQ(Utf8(code.GetPrefix().view()), "p");
  EXPECT_FALSE(code.Parse(u"p."));
  EXPECT_EQ(code.GetElementCount(), 0u);
  EXPECT_FALSE(code.Parse(static_cast<const char16_t*>(nullptr)));
}

TEST(ParsedMorphParse, SetHoldsAtMostSevenZeroTerminatedLetters) {
  CParsedMorph code;
  ASSERT_TRUE(code.Parse(u"p.[abcdefghij]"));
  const MorphElement* e = code.GetElement(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->count, 7u);
  EXPECT_EQ(e->letters[7], 0);
  EXPECT_EQ(code.GetElement(1), nullptr);
}

TEST(ParsedMorphEdit, AppendAndInsertSingleLetters) {
  CParsedMorph code;
  ASSERT_TRUE(code.Parse(u"p.ab"));
  code.AppendElements(2, u'-');
  code.InsertElements(1, 1, u'x');
  code.InsertElements(5, 1, u'z');   // at the end
  code.InsertElements(99, 1, u'y');  // past the end: appended
  EXPECT_EQ(Normalized(code), "axb--zy");
}

TEST(MorphElementTests, MatchingRules) {
  auto element = [](std::u16string_view code) {
    CParsedMorph parsed;
    EXPECT_TRUE(parsed.Parse(MakeText(std::u16string(u"p.") + std::u16string(code))));
    return *parsed.GetElement(0);
  };
  const MorphElement ab = element(u"[ab]");
  const MorphElement notAb = element(u"[^ab]");
  const MorphElement notBc = element(u"[^bc]");
  const MorphElement notCd = element(u"[^cd]");

  EXPECT_TRUE(MorphElement::MatchesLetter(ab, u'a'));
  EXPECT_TRUE(MorphElement::MatchesLetter(ab, u'?'));
  EXPECT_FALSE(MorphElement::MatchesLetter(ab, u'c'));
  EXPECT_FALSE(MorphElement::MatchesLetter(notAb, u'a'));
  EXPECT_TRUE(MorphElement::MatchesLetter(notAb, u'c'));
  EXPECT_TRUE(MorphElement::MatchesAnyOf(ab, u"xb"));
  EXPECT_FALSE(MorphElement::MatchesAnyOf(notAb, u"xb"));

  EXPECT_FALSE(MorphElement::SetsMatch(notAb, ab));
  EXPECT_FALSE(MorphElement::SetsMatch(notAb, notBc));
  EXPECT_TRUE(MorphElement::SetsMatch(notAb, notCd));

  const MorphElement any = element(u"?");
  const MorphElement onlyA = element(u"[?a]");
  const MorphElement missing = element(u"-");
  const MorphElement dashOrA = element(u"[-a]");
  EXPECT_TRUE(MorphElement::IsWildcard(&any));
  EXPECT_FALSE(MorphElement::IsWildcard(&onlyA));
  EXPECT_TRUE(MorphElement::IsMissing(nullptr));
  EXPECT_TRUE(MorphElement::IsMissing(&missing));
  EXPECT_FALSE(MorphElement::IsMissing(&dashOrA));
}

// Runs the whole-code compare the schemes use and names the outcome.
std::string CompareText(std::u16string_view left, std::u16string_view right) {
  CParsedMorph l;
  CParsedMorph r;
  EXPECT_TRUE(l.Parse(MakeText(std::u16string(u"p.") + std::u16string(left))));
  EXPECT_TRUE(r.Parse(MakeText(std::u16string(u"p.") + std::u16string(right))));
  MorphCompareOutcome outcome;
  CompareCodes(l.GetElements(), r.GetElements(), outcome);
  outcome.SetEqualIfMatched();
  std::string text;
  if (outcome.less) text += "less ";
  if (outcome.greater) text += "greater ";
  if (outcome.equal) text += "equal ";
  if (outcome.setCompared) text += "set ";
  if (!outcome.matched) text += "nomatch ";
  return text;
}

TEST(CompareCodesTest, OutcomeTable) {
  const struct {
    std::u16string_view left, right;
    const char* outcome;
  } cases[] = {
      {u"ab", u"ab", "equal "},
      {u"A", u"a", "less "},
      {u"ac", u"ab", "greater "},
      {u"ac?", u"abz", "greater "},
      {u"a?", u"ab", "equal set "},
      {u"[ab]c", u"bc", "equal set "},
      {u"b[ab]", u"b[bc]", "equal set "},
      {u"[^ab]", u"a", "set nomatch "},
      {u"a", u"[^ab]", "set nomatch "},
      {u"[^ab]", u"[ab]", "set nomatch "},
      {u"[^ab]", u"[^cd]", "equal set "},
      {u"[^ab]x", u"[^bc]a", "set nomatch "},
      {u"a", u"ab", "less "},
      {u"a", u"a??", "equal set "},
      {u"a", u"a?b", "less set "},
      {u"a*", u"abc", "equal set "},
      {u"abc", u"a", "greater "},
      {u"a??", u"a", "equal set "},
      {u"abc", u"a*", "equal set "},
      {u"ab", u"ab*", "equal "},
      {u"a", u"a?*", "equal set "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareText(c.left, c.right), c.outcome)
        << Utf8(c.left) << " vs " << Utf8(c.right);
  }
}

TEST(AgreeElementsTest, FlagTable) {
  auto element = [](std::u16string_view code) {
    CParsedMorph parsed;
    EXPECT_TRUE(parsed.Parse(MakeText(std::u16string(u"p.") + std::u16string(code))));
    return *parsed.GetElement(0);
  };
  const MorphElement a = element(u"a");
  const MorphElement b = element(u"b");
  const MorphElement any = element(u"?");
  const MorphElement missing = element(u"-");
  const MorphElement ab = element(u"[ab]");
  const MorphElement notAb = element(u"[^ab]");

  const struct {
    const MorphElement* left;
    const MorphElement* right;
    uint32_t flags;
    bool agree;
  } cases[] = {
      {&a, &a, 0, true},          {&a, &b, 0, false},          {&a, &b, 8, true},
      {&a, &a, 8, false},         {&any, &b, 0, true},         {&ab, &b, 0, true},
      {&notAb, &b, 0, false},     {&missing, &missing, 0, true}, {&missing, &missing, 2, false},
      {&missing, &missing, 8, false}, {&missing, &a, 8, true}, {nullptr, &a, 0, true},
      {nullptr, &a, 2, false},    {&a, nullptr, 8, true},      {nullptr, nullptr, 0, true},
      {nullptr, &missing, 8, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(AgreeElements(cases[i].left, cases[i].right, cases[i].flags), cases[i].agree)
        << "case " << i;
  }
}

}  // namespace

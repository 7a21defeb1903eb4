// Skipping positions that cannot start a match, and refusing texts without
// a required literal, must never change a result: every search here is
// compared with the same program trying every position.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/regex/case_insensitive_pattern.h"
#include "core/regex/cregexp.h"
#include "core/regex/regexp_compiler.h"
#include "core/regex/regexp_matcher.h"
#include "core/regex/regexp_program.h"
#include "support/readable_text.h"

namespace {

using detail::Program;
using vestamar::test::readableText;

struct Outcome {
  bool matched = false;
  std::vector<std::pair<const char16_t*, const char16_t*>> groups;
  bool operator==(const Outcome&) const = default;
};

Outcome Search(Program& program, const char16_t* text, bool notBol) {
  Outcome outcome;
  outcome.matched = detail::SearchProgram(program, text, notBol).matched;
  if (outcome.matched) {
    for (int32_t i = 0; i < program.groupCount; ++i) outcome.groups.emplace_back(program.startp[i], program.endp[i]);
  }
  return outcome;
}

const char16_t* const kTexts[] = {
    u"",
    u"see Gen 1:1 and 1 Cor 13:4-7, then john 3:16",
    u"GEN 12:3; Exodus 20:1-17 (Ps. 23:1)",
    u"aaab abab ba xyzzy [x] a-b a]b",
    u"no reference at all here",
    u"\u00e9t\u00e9 \u00c9T\u00c9 \u03a3\u03c3 x1y2 ::",
};

const struct {
  const char16_t* pattern;
  bool skips;  // a first-unit set is learnt (without ignoring case)
} kPatterns[] = {
    {u"([1-3] )?(Gen|Exod|Ps|John|Rom|Cor|Rev)[a-z]*\\.? ([0-9]+):([0-9]+)(-([0-9]+))?", true},
    {u"(Gen|Exod)", true},
    {u"(a|b)c?", true},
    {u"(ab)*c", true},
    {u"(ab)*", false},  // may be empty
    {u"a?b", true},
    {u"a*b", true},
    {u"[0-9]+:[0-9]+", true},
    {u"[^a-z ]+", true},
    {u"[]x]", true},
    {u"x|y|z", true},
    {u"(x|)y", true},
    {u"(x|)", false},
    {u"a|$", false},    // may match only at the end
    {u".b", false},     // may start with any unit
    {u"^G", false},     // anchored instead
    {u"(^a|b)", true},
    {u"(a+)+b", true},
    {u"\u00e9t\u00e9", false},  // a leading literal: one first unit
    {u"[\u00e9\u03a3]", true},
    {u"((((a))))|([b-d]e)", true},
};

TEST(FirstUnits, SearchesGiveWhatTryingEveryPositionGives) {
  for (const auto& p : kPatterns) {
    for (const uint32_t flags : {0u, REGEXP_IGNORECASE}) {
      SCOPED_TRACE(readableText(p.pattern) + (flags ? " ignoring case" : ""));
      const unicode::ustring pattern = MakeCaseInsensitivePattern(p.pattern, flags);
      const std::unique_ptr<Program> fast = detail::CompileRegExp(pattern.c_str());
      ASSERT_TRUE(fast);
      if (flags == 0) {
        EXPECT_EQ(!fast->firstUnits.empty(), p.skips);
      }
      Program everyPosition = *fast;
      everyPosition.firstUnits.clear();
      everyPosition.requiredLength = 0;
      for (const char16_t* text : kTexts) {
        const std::u16string whole(text);
        for (size_t start = 0; start <= whole.size(); ++start) {
          for (const bool notBol : {false, true}) {
            SCOPED_TRACE(readableText(text + start));
            EXPECT_EQ(Search(*fast, text + start, notBol) == Search(everyPosition, text + start, notBol), true);
          }
        }
      }
    }
  }
}

TEST(FirstUnits, CaseInsensitivePatternsStartWithEitherCase) {
  CRegExp expression(u"(gen|ex)[a-z]* [0-9]+", REGEXP_IGNORECASE);
  EXPECT_EQ(expression.Match(u"x GEN 1"), (MatchRanges{{2, 5}, {2, 3}}));
  EXPECT_EQ(expression.Match(u"Exodus 20"), (MatchRanges{{0, 9}, {0, 2}}));
  EXPECT_TRUE(expression.Match(u"xyz 1").empty());
}

TEST(FirstUnits, ARequiredLiteralRefusesTextsWithoutIt) {
  // A leading repetition: many positions may start a match, and the
  // literal ":" tells at once that none does.
  const std::unique_ptr<Program> program = detail::CompileRegExp(u"[0-9]*:[0-9]+");
  ASSERT_TRUE(program);
  ASSERT_EQ(program->requiredLength, 1u);
  EXPECT_FALSE(detail::SearchProgram(*program, u"12 34 56", false).matched);
  EXPECT_TRUE(detail::SearchProgram(*program, u"12 3:4", false).matched);
}

}  // namespace

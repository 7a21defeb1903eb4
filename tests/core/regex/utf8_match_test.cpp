// Regular expressions over UTF-8 text: the pieces of a match as texts.
#include "core/regex/utf8_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/regex/cregexp.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(RegexStrings, MatchGivesTheWholeMatchAndEveryGroup) {
  struct Case {
    const char* pattern;
    const char* text;
    std::optional<Pieces> match;
  };
  const Case cases[] = {
      {"(a+)(x)?", "baab", Pieces{"aa", "aa", ""}},  // the second group takes no part
      {"([0-9]+):([0-9]+)", "John 3:16", Pieces{"3:16", "3", "16"}},
      {"(é+)", "café", Pieces{"é", "é"}},
      {"(a*)b", "b", Pieces{"b", ""}},
      {"z", "abc", std::nullopt},
      {"(unclosed", "(unclosed", std::nullopt},  // a pattern that does not compile
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(RegexMatch(c.pattern, c.text), c.match);
    EXPECT_EQ(RegexTest(c.pattern, c.text), c.match.has_value());
  }
}

TEST(RegexStrings, ACompiledExpressionMatchesTextAfterText) {
  CRegExp expression(u"\\[([^\\]]*)\\]");
  EXPECT_EQ(RegexMatch(expression, "a [b] [c]"), (Pieces{"[b]", "b"}));
  EXPECT_EQ(RegexMatch(expression, "[αγ]"), (Pieces{"[αγ]", "αγ"}));
  EXPECT_EQ(RegexMatch(expression, "none"), std::nullopt);
}

}  // namespace

/*
 * Checks wildcard matching over UTF-16 text and the step that turns a multi-language string into a
 * pattern in one language. The matcher tests call free functions on literals and need no setup,
 * while the MLPatternTest cases run on a fixture that installs and loads a language file first.
 * Multi-language text is written as raw units: a 1 opens a run, the next unit is its language
 * identifier and a 2 closes it. Several tests also count the port notices in a captured log, so an
 * extra notice fails them even when the returned values are right.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/language_file_fixture.h"
#include "text/text_test_helpers.h"
#include "text/lstring/lstring.h"
#include "text/match/ml_pattern.h"
#include "text/match/wildcard_match.h"
#include "text/mlstring/mlstring.h"

namespace {

using texttest::Chars;
using texttest::PortNotices;
using langtest::LanguageFileContents;
using langtest::Record;

constexpr char16_t kMatchStart = 1;
constexpr char16_t kMatchEnd = 2;
constexpr char16_t kMatchEnglish = 1033;
constexpr char16_t kMatchGreek = 0x0408;
constexpr char16_t kMatchHebrew = 0x040D;

TEST(WildcardMatch, ResultCodes) {
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    std::int32_t result;
  };
  // The code tells which side gave out: against "a?c", "abcd" still has a 'd' when the pattern is
  // used up, while "ab" runs out before the 'c'. "[c-a]" accepts 'b', so the ends of a range may
  // come in either order.
  const Case cases[] = {
      {u"a?c", u"abc", match::kMatch},
      {u"a?c", u"abcd", match::kPatternEndedFirst},
      {u"a?c", u"ab", match::kTextEndedFirst},
      {u"a?c", u"axd", match::kUnitDiffers},
      {u"[a-c]x", u"bx", match::kMatch},
      {u"[!a-c]x", u"bx", match::kNotInSet},
      {u"[^a-c]x", u"dx", match::kMatch},
      {u"[a-c]x", u"dx", match::kNotInSet},
      {u"[c-a]", u"b", match::kMatch},
      {u"[xyb]", u"b", match::kMatch},
      {u"[xa-cy]z", u"bz", match::kMatch},
      {u"[\\]]", u"]", match::kMatch},
      {u"[a-\\]]", u"_", match::kMatch},  // a range ending in an escaped "]"
      {u"[]", u"a", match::kMalformedPattern},
      {u"[!]", u"a", match::kMalformedPattern},
      {u"[a-", u"a", match::kMalformedPattern},
      {u"[a-]", u"a", match::kMalformedPattern},
      {u"[ab", u"c", match::kMalformedPattern},
      {u"[ab", u"a", match::kMalformedPattern},  // accepted, but the set never closes
      {u"[a\\", u"c", match::kMalformedPattern},
      {u"\\?", u"?", match::kMatch},
      {u"\\?", u"a", match::kUnitDiffers},
      {u"a\\", u"ab", match::kMalformedPattern},
      {u"ab*", u"ab", match::kMatch},
      {u"ab**", u"ab", match::kTextEndedFirst},
      {u"", u"", match::kMatch},
      {u"", u"a", match::kPatternEndedFirst},
      {nullptr, nullptr, match::kMatch},
  };
  for (const Case& c : cases) {
    // The null row needs its own label, because a std::u16string cannot be built from a null
    // pointer.
    SCOPED_TRACE(c.pattern != nullptr ? std::string(c.pattern, c.pattern + std::u16string(c.pattern).size()) : "null");
    EXPECT_EQ(c.result, UnicodeWildcardMatch(c.pattern, c.text));
    EXPECT_EQ(c.result == match::kMatch, IsWildcardMatch(c.pattern, c.text));
  }
}

TEST(WildcardMatch, StarWithTextLeftIsNotProvided) {
  vestamar::test::CapturedLog log(1);
  EXPECT_EQ(match::kStarNotProvided, UnicodeWildcardMatch(u"ab*", u"abc"));
  EXPECT_EQ(1u, PortNotices(log.text()));
  EXPECT_NE(std::string::npos, log.text().find("wildcard_match.cpp")) << log.text();
}

TEST(WildcardMatch, UnprovidedExpansionsAnswerNeutrally) {
  vestamar::test::CapturedLog log(1);
  const char16_t* word = u"word";
  EXPECT_EQ(0, ExpandWordPattern(word));
  EXPECT_EQ(0, ExpandWordPatternInLanguage(word, kMatchGreek));
  // Comparing the pointers checks that the very same address comes back, not a copy with equal
  // text.
  EXPECT_EQ(word, PrepareWordPattern(word));
  EXPECT_EQ(0, ExpandWildcardOverKeys(word));
  EXPECT_EQ(4u, PortNotices(log.text()));
}

class MLPatternTest : public langtest::LanguageFileTest {
 protected:
  void SetUp() override {
    LanguageFileContents contents;
    for (std::uint16_t id : {kMatchEnglish, kMatchGreek, kMatchHebrew})
      contents.languages.push_back(Record(id, id, "L"));
    install(contents);
    load();
  }
};

TEST_F(MLPatternTest, CanCreateRegExpFromML) {
  struct Case {
    const char* name;
    std::u16string pattern;
    bool can;
  };
  // Characters outside a run count as 1033, which may stand beside one other language: 'a' plus a
  // Greek 'b' passes, while a Greek run and a Hebrew run together fail. A run without characters
  // is refused just like empty text.
  const Case cases[] = {
      {"English", u"word", true},
      {"one other language", {kMatchStart, kMatchGreek, u'a', kMatchEnd}, true},
      {"two, one of them 1033", {u'a', kMatchStart, kMatchGreek, u'b', kMatchEnd}, true},
      {"two others", {kMatchStart, kMatchGreek, u'a', kMatchEnd, kMatchStart, kMatchHebrew, u'b', kMatchEnd}, false},
      {"three", {u'x', kMatchStart, kMatchGreek, u'a', kMatchEnd, kMatchStart, kMatchHebrew, u'b', kMatchEnd}, false},
      {"empty", u"", false},
      {"only an empty run", {kMatchStart, kMatchGreek, kMatchEnd}, false},
  };
  vestamar::test::CapturedLog log(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.can, CanCreateRegExpFromML(c.pattern.c_str()));
  }
  // Each call logs one notice whatever it answers, so seven cases give seven.
  EXPECT_EQ(std::size(cases), PortNotices(log.text()));
}

TEST_F(MLPatternTest, CreateRegExpWFromML) {
  struct Case {
    const char* name;
    std::u16string pattern;
    std::u16string out;
    int language;
  };
  // Markers and identifiers go and pattern characters stay, so 'a' followed by a Greek run "b?"
  // becomes "ab?" in Greek. A backslash does not escape a following marker: the marker is still
  // dropped and the backslash is kept.
  const Case cases[] = {
      {"plain", u"a?[b-c]", u"a?[b-c]", kMatchEnglish},
      {"markers dropped, run language taken",
       {u'a', kMatchStart, kMatchGreek, u'b', u'?', kMatchEnd},
       u"ab?",
       kMatchGreek},
      {"1033 runs do not set the language", {kMatchStart, kMatchEnglish, u'a', kMatchEnd}, u"a", kMatchEnglish},
      {"escaped units kept", u"\\?\\[x", u"\\?\\[x", kMatchEnglish},
      {"a backslash before a marker", {u'a', u'\\', kMatchStart, kMatchHebrew, u'b', kMatchEnd}, u"a\\b", kMatchHebrew},
      {"empty", u"", u"", kMatchEnglish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLString pattern;
    pattern.SetText(c.pattern.c_str(), kMatchEnglish);
    // The old content must be replaced even when the pattern is empty.
    CLString out(u"previous");
    EXPECT_EQ(&out, &CreateRegExpWFromML(pattern, out));
    EXPECT_EQ(c.out, Chars(out));
    EXPECT_TRUE(out.IsUnicode());
    EXPECT_EQ(c.language, out.GetLangId());
  }

  // The capture starts after the loop, so only the single call below is counted.
  vestamar::test::CapturedLog log(3);
  CMLString pattern;
  pattern.SetText(u"x", kMatchEnglish);
  CLString out;
  CreateRegExpWFromML(pattern, out);
  EXPECT_NE(std::string::npos, log.text().find("CreateRegExpWFromML pre - ported.")) << log.text();
  EXPECT_EQ(1u, PortNotices(log.text()));
}

}  // namespace

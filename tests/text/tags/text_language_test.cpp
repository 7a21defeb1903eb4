/*
 * Tests that GetLanguageTagFromText returns the language whose runs cover the most UTF-16 units.
 * Units are added up over all runs of a language, and untagged text counts for none. Small
 * builders compose the tagged input. A bare CANCEL TAG and one preceded by LANGUAGE TAG are kept
 * apart, because the bare one can itself add to a count.
 */
#include "text/tags/text_language.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"

namespace {

// Builders of tagged text: LANGUAGE TAG and its code, CANCEL TAG.
std::u16string Tagged(const char* code) {
  std::u16string out{0xDB40, 0xDC01};
  for (const char* c = code; *c != 0; ++c) out += {char16_t{0xDB40}, static_cast<char16_t>(0xDC00 + *c)};
  return out;
}
const std::u16string kCancel{0xDB40, 0xDC7F};
// Built from the constant above, so it must stay below it: globals in one source file are
// initialised in the order of their definitions.
const std::u16string kEndTagging = std::u16string{0xDB40, 0xDC01} + kCancel;

TEST(GetLanguageTagFromText, AnswersTheLanguageCoveringTheMostText) {
  struct Case {
    const char* what;
    std::u16string text;
    const char16_t* language;
  };
  // In the case tagged twice, en has 2 + 2 = 4 units against 3 for fr. An unpaired 0xDB40 counts
  // as a unit of text: "ab" and the lone surrogate give en 3 against 2. The empty code in the last
  // case is a real winner with 3 units against 1, not a sign that nothing was found.
  const Case cases[] = {
      {"untagged", u"plain text", u""},
      {"empty", u"", u""},
      {"one language", Tagged("en") + u"abc", u"en"},
      {"'en' over ten letters, 'fr' over three", Tagged("en") + u"abcdefghij" + Tagged("fr") + u"abc", u"en"},
      {"'fr' over more", Tagged("en") + u"ab" + Tagged("fr") + u"abcdef", u"fr"},
      {"a language tagged twice adds up", Tagged("en") + u"ab" + Tagged("fr") + u"abc" + Tagged("en") + u"xy",
       u"en"},
      {"a tie goes to the first tagged", Tagged("de") + u"ab" + Tagged("el") + u"cd", u"de"},
      {"text after a cancel tag counts for no language", Tagged("fr") + u"abc" + kCancel + u"many more letters",
       u"fr"},
      {"text after the end of tagging counts for none",
       Tagged("fr") + u"abc" + kEndTagging + u"many more letters" + Tagged("en") + u"ab", u"fr"},
      {"text before any tag counts for none", u"a long untagged start" + Tagged("he") + u"ab", u"he"},
      {"tags only: the first, with no count", Tagged("en") + Tagged("fr"), u"en"},
      {"a lone 0xDB40 at the end is text", Tagged("fr") + u"bc" + Tagged("en") + u"ab\xDB40", u"en"},
      {"0xDB40 before a unit that is no tag is text", Tagged("fr") + u"b" + Tagged("en") + u"\xDB40z", u"en"},
      {"a tag letter with no tag open is text", Tagged("fr") + u"a" + Tagged("en") + u"b" +
           std::u16string{0xDB40, 0xDC41}, u"en"},
      {"an empty language tag names the empty code", Tagged("") + u"abc" + Tagged("en") + u"a", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vestamar::test::readableText(GetLanguageTagFromText(c.text.c_str()).c_str()),
              vestamar::test::readableText(c.language));
  }
  EXPECT_EQ(GetLanguageTagFromText(nullptr), unicode::ustring());
}

TEST(GetLanguageTagFromText, ACancelTagCountsWithTheTextAfterIt) {
  // With no tag open, the cancel tag's two units go with the text after it:
  // here to 'de', which then outweighs 'fr' by one unit.
  const std::u16string withText = Tagged("fr") + u"abc" + Tagged("de") + u"x" + kCancel + u"y";
  // "x" gives 1, the cancel tag 2 and "y" 1, so de has 4 units against 3.
  EXPECT_EQ(GetLanguageTagFromText(withText.c_str()), unicode::ustring(u"de"));
  // Nothing follows: the cancel tag is not counted, and 'fr' keeps its lead.
  const std::u16string alone = Tagged("fr") + u"ab" + Tagged("de") + u"x" + kCancel;
  // de has 1 unit against 2; counting the cancel tag would have raised it to 3.
  EXPECT_EQ(GetLanguageTagFromText(alone.c_str()), unicode::ustring(u"fr"));
}

}  // namespace

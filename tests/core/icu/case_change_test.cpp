/*
 * Checks title, upper and lower casing of UTF-16 text under a language tag. Title casing acts on
 * English and returns other languages as they came, while upper and lower casing follow the rules
 * of the given language. The overloads that take a pointer and a length are tested apart, for
 * where they stop reading.
 */
#include "core/icu/case_change.h"

#include <gtest/gtest.h>

#include <string>

#include "support/english_default_locale.h"
#include "support/readable_text.h"

namespace {

using unicode::ustring;
using vestamar::test::readableText;

// Copies by length into a standard string, so that results are compared unit by unit and a
// combining mark is not taken for its composed letter.
std::u16string UnitsOf(const ustring& s) { return std::u16string(s.c_str(), s.size()); }

TEST(ToTitleCase, EnglishTitles) {
  vestamar::test::EnglishDefaultLocale english;  // for the empty tag
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  // Small words such as "of" stay low unless they come first or follow ": ". Capitals already
  // present are kept, as in "iPhone" and "NASA". A straight quote does not start a word, but a
  // curly one does.
  const Case cases[] = {
      {u"the city of the great king", u"The City of the Great King"},
      {u"war and peace: a novel", u"War and Peace: A Novel"},
      {u"iPhone apps", u"iPhone Apps"},
      {u"NASA and the 1st mission", u"NASA and the 1st Mission"},
      {u"seventh-day sabbath", u"Seventh-day Sabbath"},
      {u"twenty-one", u"Twenty-One"},
      {u"\"hello world\"", u"\"hello World\""},
      {u"\u201Chello world\u201D", u"\u201CHello World\u201D"},
      {u"", u""},
      {u"of", u"Of"},                              // the first word is always capitalised
      {u"the end-day", u"The End-day"},
      {u"a tale (of two) cities", u"A Tale (of Two) Cities"},  // "(" starts a word, as a blank does
      {u"caf\u00E9 cr\u00E8me", u"Caf\u00E9 Cr\u00E8me"},
      {u"e\u0301cole", u"E\u0301cole"},            // marks stay inside the word
      {u"\u01C6ungla", u"\u01C5ungla"},            // dz digraph: title case, not upper case
      {u"x2 and y", u"x2 and Y"},
      {u"note: the end", u"Note: The End"},
      {u"note:the end", u"Note:the End"},  // without a blank the word after ":" is not a word start
  };
  // The empty tag means the default locale, which the guard above holds at English.
  for (const char16_t* tag : {u"en", u"en-US", u""}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(readableText(tag) + " " + readableText(c.text));
      EXPECT_EQ(UnitsOf(ToTitleCase(ustring(c.text), tag)), c.expected);
    }
  }
}

TEST(ToTitleCase, OtherLanguagesAreUnchanged) {
  EXPECT_EQ(UnitsOf(ToTitleCase(ustring(u"der herr der ringe"), u"de")), u"der herr der ringe");
  EXPECT_EQ(UnitsOf(ToTitleCase(ustring(u"la guerre et la paix"), u"fr-FR")), u"la guerre et la paix");
}

TEST(ToTitleCase, RangeEndsAtItsLengthOrAZeroUnit) {
  const char16_t text[] = {u'o', u'f', u' ', u'm', u'i', u'c', u'e', 0, u'x', u'y'};
  // Four units are "of m". With length 10 the zero at index 7 ends the text, so "xy" is not
  // reached.
  EXPECT_EQ(UnitsOf(ToTitleCase(text, 4, u"en")), u"Of M");
  EXPECT_EQ(UnitsOf(ToTitleCase(text, 10, u"en")), u"Of Mice");
  EXPECT_TRUE(ToTitleCase(nullptr, 3, u"en").empty());
  EXPECT_TRUE(ToTitleCase(text, 0, u"en").empty());
}

TEST(CaseChange, FullMappingByLocale) {
  struct Case {
    const char16_t* tag;
    const char16_t* text;
    const char16_t* upper;
    const char16_t* lower;
  };
  const Case cases[] = {
      {u"de", u"Stra\u00DFe", u"STRASSE", u"stra\u00DFe"},  // grows by one unit
      {u"tr", u"Iki i", u"IK\u0130 \u0130", u"\u0131ki i"},   // dotted and dotless i
      {u"en", u"Iki i", u"IKI I", u"iki i"},
      {u"el", u"\u039F\u0394\u039F\u03A3", u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2"},  // final sigma
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(readableText(c.tag) + " " + readableText(c.text));
    EXPECT_EQ(UnitsOf(ToUpperCase(ustring(c.text), c.tag)), c.upper);
    EXPECT_EQ(UnitsOf(ToLowerCase(ustring(c.text), c.tag)), c.lower);
  }
  EXPECT_TRUE(ToUpperCase(u"abc", 0, u"en").empty());
  EXPECT_EQ(UnitsOf(ToUpperCase(u"abc", 2, u"en")), u"AB");
}

}  // namespace

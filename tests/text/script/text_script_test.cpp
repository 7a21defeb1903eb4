#include "text/script/text_script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"

namespace {

using vestamar::test::readableText;

TEST(GetTextScriptName, NamesTheScriptOfTheText) {
  struct Case {
    std::u16string text;
    const char16_t* name;
  };
  const Case cases[] = {
      {u"", u" "},
      {u"12, 3.", u" "},
      {u"\u3001", u" "},  // ideographic comma: common to several scripts
      {u"abc", u"latin"},
      {u"abc\u03B1\u03B2\u03B3", u"greek"},        // Latin gives way
      {u"\u03B1\u03B2 abc", u"greek"},             // Latin after another script is passed over
      {u"\u03B1\u03B2\u05D0\u05D1", u"universal"}, // two scripts other than Latin
      {u"a\u0301", u"latin"},                      // combining acute is inherited
      {u"\u0101", u"latin"},
      {u"\u0180", u"universal"},
      {u"abc\u1E00", u"universal"},
      {u"\u0302", u"universal"},
      {u"\u0303a", u"latin"},
      {u"\u2C81", u"coptic"},
      {u"\u03E3", u"coptic"},  // a Coptic letter of the Greek block
      {u"\u05E9\u05DC\u05D5\u05DD", u"hebrew"},
      {u"\u4E2D\u6587", u"han"},
      {u"\u3072\u3089", u"hiragana"},
      {u"\u30AB\u30BF", u"katakana"},
      {u"\uD55C\uAE00", u"hangul"},
      {u"\u0410\u0411", u"cyrillic"},
      {u"\U00010380", u" "},  // each surrogate is asked on its own and has no script
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(readableText(c.text.c_str()));
    EXPECT_EQ(readableText(GetTextScriptName(c.text.c_str()).c_str()), readableText(c.name));
  }
  EXPECT_EQ(GetTextScriptName(nullptr), unicode::ustring(u" "));
}

}  // namespace

/*
 * Checks how a language tag and a text together decide the CJK class: 0 for Chinese, 1 for
 * Japanese or Korean, -1 for none. IsChineseText must agree with class 0 in each row.
 */
#include "searchindex/text/cjk_text.h"

#include <gtest/gtest.h>

#include "support/readable_text.h"

namespace {

using vestamar::test::readableText;

// A tag that is not empty decides alone: "zh-TW" with Hangul is still 0, and "fr" with Han is -1.
// Its first part must match whole, so "zhx" and "kor" do not count. With an empty or null tag the
// script of the text decides, and a null text gives -1.
TEST(CjkText, TagDecidesElseScript) {
  struct Case {
    const char16_t* tag;
    const char16_t* text;
    int cjkClass;
    bool chinese;
  };
  const char16_t* han = u"\u4E2D\u6587";
  const char16_t* kana = u"\u3072\u3089";
  const char16_t* katakana = u"\u30AB\u30BF";
  const char16_t* hangul = u"\uD55C\uAE00";
  const char16_t* comma = u"\u3001";
  const Case cases[] = {
      {u"zh", u"abc", 0, true},     {u"zh-TW", hangul, 0, true}, {u"zh-TW", han, 0, true},
      {u"zhx", han, -1, false},     {u"ja-JP", han, 1, false},   {u"ja", u"abc", 1, false},
      {u"ko", han, 1, false},       {u"kor", hangul, -1, false}, {u"fr", han, -1, false},
      {u"fr", comma, -1, false},    {u"", han, 0, true},         {nullptr, han, 0, true},
      {nullptr, kana, 1, false},    {nullptr, katakana, 1, false}, {nullptr, hangul, 1, false},
      {nullptr, comma, 0, true},    {u"", u"\u3001abc", -1, false},  // Latin names the script
      {nullptr, u"\U00020000", 0, true}, {nullptr, u"\U0002F800", 0, true},
      {nullptr, u"\U0002A800", -1, false}, {nullptr, u"abc", -1, false},
      {nullptr, u"", -1, false},    {nullptr, nullptr, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(readableText(c.tag == nullptr ? u"(none)" : c.tag) + " " +
                 readableText(c.text == nullptr ? u"(null)" : c.text));
    EXPECT_EQ(SearchUtil::GetCjkClass(c.tag, c.text), c.cjkClass);
    EXPECT_EQ(SearchUtil::IsChineseText(c.tag, c.text), c.chinese);
  }
}

// Signs shared between scripts count as Han only if nothing else names a script: the katakana
// letter wins over the comma before it, and a digit beside the comma leaves just a blank as the
// name.
TEST(CjkText, HanFallbackOnlyWithoutAScript) {
  EXPECT_EQ(SearchUtil::GetTextScriptNameOrHan(u"\u3390"), unicode::ustring(u"han"));  // square Hz
  EXPECT_EQ(SearchUtil::GetTextScriptNameOrHan(u"\u3001\u30AB"), unicode::ustring(u"katakana"));
  EXPECT_EQ(SearchUtil::GetTextScriptNameOrHan(u"1\u3001"), unicode::ustring(u" "));
}

}  // namespace

// Native numerals in Bible reference input: ideographic numbers and Thai
// digits rewritten into ASCII digits, chapter and verse split by a colon.
#include <gtest/gtest.h>

#include <string>

#include "bible_test_support.h"
#include "datatypes/bible/bible_language.h"
#include "datatypes/bible/native_numerals.h"

namespace {

using DataTypeBibleImpl::ConvertNativeNumerals;

std::u16string Converted(std::u16string text, std::u16string_view tag = u"zh") {
  ConvertNativeNumerals(text, tag);
  return text;
}

TEST(NativeNumerals, IdeographicNumbersAndThaiDigitsBecomeAsciiDigits) {
  struct Case {
    const char16_t* input;
    const char16_t* output;
  };
  const Case cases[] = {
      {u"十", u"10"},
      {u"十二", u"12"},
      {u"二十", u"20"},
      {u"二十三", u"23"},
      {u"百", u"100"},
      {u"一百", u"100"},
      {u"百五", u"105"},
      {u"一百零五", u"105"},
      {u"百十", u"110"},
      {u"百十五", u"115"},  // the ten after the hundred is a tens digit
      {u"一百十九", u"119"},
      {u"一百一十九", u"119"},
      {u"一百五十", u"150"},
      {u"三百", u"300"},
      {u"二百十", u"210"},
      {u"〇", u"0"},
      {u"零", u"0"},
      {u"三:十六", u"3:16"},
      {u"三16", u"3:16"},
      {u"三16-四2", u"3:16-4:2"},
      {u"三 16", u"3 :16"},
      {u"三16-四18", u"3:16-4:18"},
      {u"三16 四18", u"3:16 418"},
      {u"三16;四18", u"3:16;418"},
      {u"一百五節", u"105節"},
      {u"約翰福音三章十六節", u"約翰福音3章16節"},
      {u"John 3:16", u"John 3:16"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Converted(c.input), c.output) << bible_test::Utf8(c.input);
    EXPECT_EQ(Converted(c.input, u"ko"), c.output) << bible_test::Utf8(c.input);
    EXPECT_EQ(Converted(c.input, u"ja-JP"), c.output) << bible_test::Utf8(c.input);
  }
  EXPECT_EQ(Converted(u"ยอห์น ๓:๑๖", u"th"), u"ยอห์น 3:16");
  EXPECT_EQ(Converted(u"๓๑๖", u"th"), u"316");
  EXPECT_EQ(Converted(u"๐", u"th"), u"0");
  // Thai has no ten or hundred, and other languages convert nothing.
  EXPECT_EQ(Converted(u"三十", u"th"), u"三十");
  EXPECT_EQ(Converted(u"三16 ๓", u"en"), u"三16 ๓");
  EXPECT_EQ(Converted(u"三16", u"z"), u"三16");
}

TEST(NativeNumerals, RunOnlyForTheChineseKoreanAndThaiRecords) {
  std::u16string using_;
  for (const refs::BookNameRecord& record : refs::BookNameRecords()) {
    if (DataTypeBibleImpl::UsesNativeNumerals(record)) using_ += record.languageTag.view();
  }
  EXPECT_EQ(using_, u"zhkoth");
}

}  // namespace

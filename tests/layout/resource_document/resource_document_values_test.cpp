/*
 * Checks the helpers that prepare values for a resource document: day counts turned into dates,
 * names into keys, lines without their ends, and data type entries with ratings. The text helpers
 * are run through input and output pairs compared as UTF-8. The last test instead opens a fixture
 * title and lets one document collect the entries, because the ratings depend on the title as well
 * as on the name.
 */
#include "layout/resource_document/resource_document_values.h"

#include <gtest/gtest.h>

#include <string>

#include "core/unicode/utf8.h"
#include "../title/hvr_title_fixture.h"
#include "layout/resource_document/qel_resource_document.h"

namespace {

std::string ValueText(const unicode::ustring& text) {
  // The size goes along with the pointer, so a NUL inside the text would be compared instead of
  // ending it.
  return UnicodeRangeToUTF8(std::u16string_view(text.c_str(), text.size()));
}

TEST(ResourceDocumentValuesTest, VersionDateText) {
  struct Case {
    std::uint16_t days;
    const char* want;
  };
  // Days count from 1980-01-01, so 366 lands on the first day of 1981. 65535 is the largest value
  // the 16-bit field holds.
  const Case cases[] = {
      {0, "1980-01-01T00:00:07Z"},
      {366, "1981-01-01T00:00:07Z"},  // 1980 is a leap year
      {21203, "2038-01-19T00:00:07Z"},
      // Past the 32-bit time range: still the right day.
      {21204, "2038-01-20T00:00:07Z"},
      {65535, "2159-06-06T00:00:07Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueText(HvrUtil::VersionDateText(c.days)), c.want) << c.days;
  }
}

TEST(ResourceDocumentValuesTest, NormalizeKeyKeepsLettersDigitsAndBars) {
  EXPECT_EQ(ValueText(HvrUtil::NormalizeKey(u"The King James Version, 1611|KJV")), "thekingjamesversion1611|kjv");
  // Lowering reaches beyond ASCII, and the accented Greek letters keep their marks.
  EXPECT_EQ(ValueText(HvrUtil::NormalizeKey(u"Ἡ Καινὴ Διαθήκη")), "ἡκαινὴδιαθήκη");
  EXPECT_EQ(ValueText(HvrUtil::NormalizeKey(u"  -- ; ")), "");
  EXPECT_EQ(ValueText(HvrUtil::NormalizeKey(u"")), "");
}

TEST(ResourceDocumentValuesTest, TrimLineEndDropsOneLineEnd) {
  struct Case {
    const char16_t* text;
    const char* want;
  };
  // A lone \r counts as a line end, but \n\r is not a pair: only its \r goes and the \n stays.
  const Case cases[] = {
      {u"value\n", "value"}, {u"value\r\n", "value"}, {u"value", "value"},     {u"value\r", "value"},
      {u"value\n\n", "value\n"}, {u"value\n\r", "value\n"}, {u"\r\n", ""}, {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueText(HvrUtil::TrimLineEnd(c.text)), c.want);
  }
}

TEST(ResourceDocumentValuesTest, AddWordLinkDataTypeSetsRatingsRelationAndSubtypes) {
  auto files = hvr_testing::OpenedTitle(hvr_testing::TitleIdentity(1, 0, 3));
  QelUtil::CQelResourceDocument document;
  CTitle* title = files->object.get();

  auto* bible = HvrUtil::AddWordLinkDataType(title, u"bible", &document, true);
  ASSERT_NE(bible, nullptr);
  EXPECT_TRUE(bible->wordlink);
  EXPECT_TRUE(bible->subtypes);
  EXPECT_EQ(bible->relation, 0);
  EXPECT_EQ(bible->depth, 91);

  // The part after the plus sign costs this entry its subtypes, which plain "bible" has.
  auto* bibleX = HvrUtil::AddWordLinkDataType(title, u"bible+x", &document, true);
  ASSERT_NE(bibleX, nullptr);
  EXPECT_FALSE(bibleX->subtypes);

  // Relation 3 comes with the kRelation bit set, for names starting with text or topic, with or
  // without a second part.
  for (const char16_t* name : {u"text+topics", u"topic", u"topic+topics", u"text"}) {
    auto* info = HvrUtil::AddWordLinkDataType(title, name, &document, false);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->wordlink);
    EXPECT_EQ(info->relation, 3);
    EXPECT_NE(info->flags & QelUtil::CQelResourceDocumentDataTypeInfo::kRelation, 0u);
  }

  EXPECT_EQ(HvrUtil::AddWordLinkDataType(title, u"", &document, true), nullptr);
  EXPECT_EQ(HvrUtil::AddWordLinkDataType(title, nullptr, &document, true), nullptr);
  // Without a title: added, ratings left at their defaults.
  auto* unrated = HvrUtil::AddWordLinkDataType(nullptr, u"strongs", &document, true);
  ASSERT_NE(unrated, nullptr);
  // The word link request was true here too; without a title it does not take effect.
  EXPECT_FALSE(unrated->wordlink);
  EXPECT_EQ(unrated->depth, 100);
  EXPECT_EQ(HvrUtil::AddWordLinkDataType(title, u"bible", nullptr, true), nullptr);
}

}  // namespace

/*
 * Checks the two ways a title's numeric type and subtype become words: Dublin Core type strings,
 * and a subject category name looked up in a table. Titles are built with chosen numbers and
 * opened, and their expected strings are listed case by case. Lookups that miss are checked twice,
 * by the name they fall back to and by the warning in a captured log. The last tests ask the table
 * directly, without a title.
 */
#include "layout/resource_document/dublin_core_categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/captured_log.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "../title/described_title_fixture.h"

namespace {

// Converts by explicit size, so the comparison covers the whole string and failures print as
// readable UTF-8.
std::string DublinUtf8(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(std::u16string_view(text.c_str(), text.size()));
}

// An opened title of the numbers, with an abbreviation.
std::unique_ptr<title_testing::TitleFiles> CategoryTitle(std::uint16_t type, std::uint16_t subtype,
                                                         std::u16string abbreviation) {
  hvr_testing::BuiltTitle built;
  built.type = type;
  built.subtype = subtype;
  built.abbreviation = std::move(abbreviation);
  return hvr_testing::OpenBuiltTitle(built);
}

// Starts from an empty vector, which is why the returned count must equal its size here.
std::vector<std::string> Types(const CTitle* title) {
  std::vector<unicode::ustring> types;
  const std::size_t count = HvrUtil::GetDublinCoreTypes(title, types);
  EXPECT_EQ(count, types.size());
  std::vector<std::string> out;
  for (const auto& type : types) out.push_back(DublinUtf8(type));
  return out;
}

TEST(DublinCoreCategoriesTest, TypesOfATitle) {
  struct Case {
    std::uint16_t type, subtype;
    std::u16string abbreviation;
    std::vector<std::string> want;
  };
  // Type 1 with subtype 0 gives two strings, the one with the abbreviation first; with an empty
  // abbreviation only the general one remains. Other pairs give one string or none: 46/30 is a
  // dictionary, 46/40 a thesaurus and 46/20 nothing.
  const Case cases[] = {
      {1, 0, u"KJV", {"text.monograph.bible.x-kjv", "text.monograph.bible"}},
      // Language-run codes are dropped before lower-casing.
      {1, 0, u"\x0001\x0409NA\x0002SB", {"text.monograph.bible.x-nasb", "text.monograph.bible"}},
      {1, 0, u"", {"text.monograph.bible"}},
      {1, 5, u"KJV", {}},
      {2, 0, u"X", {"text.monograph.commentary.bible"}},
      {29, 12, u"", {"text.monograph.commentary.bible"}},
      {29, 0, u"", {"text.monograph.commentary.bible"}},
      {20, 10, u"", {"qel.calendar-devotional"}},
      {20, 20, u"", {}},
      {46, 10, u"", {"text.monograph.dictionary"}},
      {46, 30, u"", {"text.monograph.dictionary"}},
      {46, 40, u"", {"text.monograph.thesaurus"}},
      {46, 20, u"", {}},
      {900, 3, u"", {"qel.hvr-overview-book"}},
      {1001, 2, u"", {"qel.hidden"}},
      {6, 70, u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
    // Holds the opened title for the whole iteration, as the raw pointer passed on the next line
    // is borrowed from it.
    auto files = CategoryTitle(c.type, c.subtype, c.abbreviation);
    EXPECT_EQ(Types(files->object.get()), c.want);
  }
}

TEST(DublinCoreCategoriesTest, TypesAppendToWhatIsThereAndNullTitleAddsNothing) {
  std::vector<unicode::ustring> types{unicode::ustring(u"earlier")};
  // A null title returns 0 even though the vector already holds one entry, and that entry stays.
  EXPECT_EQ(HvrUtil::GetDublinCoreTypes(nullptr, types), 0u);
  EXPECT_EQ(types.size(), 1u);
  auto files = CategoryTitle(29, 1, u"");
  // The result is the size of the vector afterwards, not the number added: one earlier entry plus
  // one new type gives 2.
  EXPECT_EQ(HvrUtil::GetDublinCoreTypes(files->object.get(), types), 2u);
  EXPECT_EQ(DublinUtf8(types[1]), "text.monograph.commentary.bible");
}

TEST(DublinCoreCategoriesTest, SubjectCategoryAndItsWarnings) {
  struct Case {
    std::uint16_t type, subtype;
    std::string want;
    std::string warning;  // empty: none
  };
  // A full match joins category and subcategory with "--". If only the subcategory is missing, as
  // for 6/15, the category name stands alone and a warning is logged; if the category is missing,
  // as for 58, the name is empty and the warning differs.
  const Case cases[] = {
      {6, 70, "History--Medieval (590-1073)", ""},
      {6, 15, "History", "No subcategory found at index 15 for category History (6)"},
      {58, 0, "", "No category found for index 58"},
      {46, 30, "Language--Lexicons", ""},
      {45, 30, "Denominations-- Eastern Orthodox", ""},
      {28, 0, "Childrenís", "No subcategory found at index 0 for category Childrenís (28)"},
      {29, 71, "Commentaries--Revelation", ""},
      {1001, 3, "QWS Internal (Invisible)--Tips Books", ""},
      {1000, 1, "Vestamar, Inc.--Company Information", ""},
      {55, 90, "Model Railroading--Instruction Books", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    auto files = CategoryTitle(c.type, c.subtype, u"");
    // Capture starts after the title is opened, so the text read below belongs to the lookup and
    // not to opening the title.
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(DublinUtf8(HvrUtil::GetSubjectCategory(files->object.get())), c.want);
    const std::string text = log.text();
    if (c.warning.empty()) {
      // Both warnings contain the word "found", so its absence rules out either of them.
      EXPECT_EQ(text.find("found"), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(c.warning), std::string::npos) << text;
      EXPECT_NE(text.find("CategorySubcategory"), std::string::npos) << text;
    }
  }
}

TEST(DublinCoreCategoriesTest, NoWarningWhenLoggingIsOffAndNullTitleIsEmpty) {
  vestamar::test::CapturedLog log(0);
  // The same lookup, 58/0, gives a warning in the test above; here the name is still empty but the
  // log must stay empty too.
  EXPECT_EQ(DublinUtf8(HvrUtil::SubjectCategoryMap::Instance().GetName(58, 0)), "");
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(HvrUtil::GetSubjectCategory(nullptr).empty());
}

TEST(DublinCoreCategoriesTest, TableHoldsEverySubjectCategory) {
  // Runs from 1 to 57, then 59, 90, 900, 1000 and 1001, which makes 62. The number 58 is left out
  // because it has no category.
  const std::uint32_t known[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,   18,  19,  20, 21,
                                 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,  38,   39,  40,  41, 42,
                                 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 59,  90,   900, 1000, 1001};
  EXPECT_EQ(std::size(known), 62u);
  vestamar::test::CapturedLog log(0);
  for (std::uint32_t category : known) {
    // Subcategory 0 need not exist for a category: the lookup then falls back to the category
    // name, so a non-empty result is enough to show that the category is there.
    EXPECT_FALSE(HvrUtil::SubjectCategoryMap::Instance().GetName(category, 0).empty()) << category;
  }
  EXPECT_EQ(DublinUtf8(HvrUtil::SubjectCategoryMap::Instance().GetName(35, 0)), "Hermeneuitics");
}

}  // namespace

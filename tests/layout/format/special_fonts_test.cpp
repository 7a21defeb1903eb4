/*
 * Checks how a list of special fonts, read from a Fonts.xml beside the language file, steers
 * export marks and font substitution. Each test writes its own Fonts.xml into the fixture's
 * folder, loads it into the one shared list, and then queries that list by name. A list that
 * already holds fonts is not read again, so a test has to install its file before loading and
 * clear the list before a second load. Later tests follow the list's effect into font objects and
 * an opened title. The last test covers a separate table from language names to fonts.
 */
#include "layout/format/special_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../title/title_fixture.h"
#include "environment/shipped_system_data.h"
#include "format_fixture.h"
#include "layout/format/font_map.h"
#include "layout/format/font_object.h"
#include "layout/format/format_list.h"
#include "layout/title/title.h"
#include "support/files.h"
#include "support/ttbl_writer.h"
#include "text/fonts/font_for_language_name.h"

namespace formattest {
namespace {

using vestamar::test::SpecialFontFields;

class SpecialFontsTest : public FormatTest {
 protected:
  // The list outlives a single test, and a filled list ignores later loads. Fonts left over from
  // an earlier test would therefore hide the file this test installs, so the list is emptied on
  // both sides of each test.
  void SetUp() override {
    FormatTest::SetUp();
    SpecialFonts().Clear();
  }
  void TearDown() override { SpecialFonts().Clear(); }

  std::filesystem::path fontsFile() const { return languageFile().parent_path() / "Fonts.xml"; }

  void installFonts(const std::vector<SpecialFontFields>& fonts) {
    vestamar::test::writeFile(fontsFile(), vestamar::test::fontsXml(fonts));
  }
};

TEST_F(SpecialFontsTest, AttributesSetLanguageAndFlags) {
  // The fields are name, language, export and eight-bit. An empty optional leaves the attribute
  // out, which is a different case from an attribute with an empty value.
  installFonts({
      {"SymbolGreek", "el", "export", "true"},
      {"YesExport", "", "yes", "TRUE"},
      {"NoLanguage", std::nullopt, std::nullopt, "true"},
      {"Twice", "he", "export", "true"},
      {"Twice", "la", std::nullopt, std::nullopt},  // the later element updates
  });
  LoadSpecialFonts();
  struct Case {
    const char16_t* name;
    const char16_t* language;
    std::uint32_t flags;
  };
  // Eight-bit gives 0x1, a language 0x2 and export 0x4, so SymbolGreek sums to 0x7. YesExport gets
  // 0 because "yes" and "TRUE" do not count and its language is empty. Twice starts with all
  // three, but its second element leaves just 0x2: an update replaces the flags and does not add
  // to them.
  const Case cases[] = {
      {u"SymbolGreek", u"el", 0x7},
      {u"YesExport", u"", 0},
      {u"NoLanguage", u"", 0x1},
      {u"Twice", u"la", 0x2},
  };
  // Five elements give four fonts, because the two named Twice share one entry.
  EXPECT_EQ(4u, SpecialFonts().size());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    const SpecialFontInfo* info = FindSpecialFont(c.name);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(c.flags, info->flags);
    EXPECT_EQ(std::u16string_view(c.language), info->language.view());
  }
  EXPECT_EQ(nullptr, FindSpecialFont(u""));
  EXPECT_EQ(nullptr, FindSpecialFont(u"symbolgreek"));  // names match exactly
  EXPECT_TRUE(IsExportFont("SymbolGreek"));
  EXPECT_FALSE(IsExportFont("YesExport"));
  EXPECT_TRUE(IsSpecialFontOfLanguage(u"SymbolGreek", u"el"));
  EXPECT_FALSE(IsSpecialFontOfLanguage(u"SymbolGreek", u"he"));
  // NoLanguage is listed with an empty language, yet asking for the empty language does not match
  // it.
  EXPECT_FALSE(IsSpecialFontOfLanguage(u"NoLanguage", u""));

  // Once filled, the list is not read again.
  installFonts({{"Other", "el", "export", "true"}});
  LoadSpecialFonts();
  EXPECT_EQ(nullptr, FindSpecialFont(u"Other"));
}

TEST_F(SpecialFontsTest, EightBitFontsOfFourLanguagesAreSubstituted) {
  installFonts({
      {"LatinFont", "la", std::nullopt, "true"},
      {"HebrewFont", "he", std::nullopt, "true"},
      {"GreekFont", "el", std::nullopt, "true"},
      {"TranslitFont", "x-tl", std::nullopt, "true"},
      {"SyriacFont", "syr", std::nullopt, "true"},
      {"UnicodeGreek", "el", "export", "false"},
  });
  LoadSpecialFonts();
  struct Case {
    const char* face;
    bool substituted;
    const char* result;
  };
  // Substitution needs both the eight-bit mark and one of the four languages. SyriacFont fails on
  // its language, UnicodeGreek on its mark. The face is passed in and changed in place, and must
  // stay as it was when the result is false.
  const Case cases[] = {
      {"LatinFont", true, "Times New Roman"}, {"HebrewFont", true, "SBL Hebrew"},
      {"GreekFont", true, "Gentium"},         {"TranslitFont", true, "Charis SIL"},
      {"SyriacFont", false, "SyriacFont"},    {"UnicodeGreek", false, "UnicodeGreek"},
      {"Unlisted", false, "Unlisted"},        {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    std::string face = c.face;
    EXPECT_EQ(c.substituted, SubstituteSpecialFont(face));
    EXPECT_EQ(c.result, face);
  }
}

TEST_F(SpecialFontsTest, MissingOrBrokenFileLeavesTheListEmpty) {
  const std::pair<const char*, std::string> cases[] = {
      {"missing", ""},
      {"not XML", "<special-font-info><font name=\"GreekFont\" lang=\"el\" eight-bit=\"true\""},
      {"too short", "<a"},
      {"other root", "<fonts><font name=\"GreekFont\" lang=\"el\" eight-bit=\"true\" export=\"export\"/></fonts>"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // Removing the previous case's file keeps it from being read in place of this one, and an
    // absent file is no error here. Empty text then means that no file is written at all.
    std::filesystem::remove(fontsFile());
    if (!text.empty()) vestamar::test::writeFile(fontsFile(), text);
    // No Clear is needed between the cases: each load is expected to leave the list empty, so the
    // next one reads the file again.
    LoadSpecialFonts();
    EXPECT_TRUE(SpecialFonts().empty());
    std::string face = "GreekFont";
    EXPECT_FALSE(SubstituteSpecialFont(face));
    EXPECT_FALSE(IsExportFont("GreekFont"));
  }
}

TEST_F(SpecialFontsTest, FontObjectsTakeTheExportMarkOfTheirResolvedFace) {
  installFonts({{"SymbolGreek", "el", "export", "true"}, {"Plain", "el", "yes", "true"}});
  LoadSpecialFonts();
  fonts.GetFontMap().Add("Greek", "SymbolGreek", "SymbolGreek");
  EXPECT_TRUE(fonts.GetFont(Font(240, "SymbolGreek"), 96, 100)->IsExportFont());
  // The starred name goes through the font map, without regard to case, to SymbolGreek. The mark
  // thus comes from the face found there and not from the name asked for.
  EXPECT_TRUE(fonts.GetFont(Font(240, "*greek"), 96, 100)->IsExportFont());
  EXPECT_FALSE(fonts.GetFont(Font(240, "Plain"), 96, 100)->IsExportFont());
  EXPECT_FALSE(fonts.GetFont(Font(240, "Times New Roman"), 96, 100)->IsExportFont());
}

TEST_F(SpecialFontsTest, TheShippedListLoads) {
  std::filesystem::copy_file(vestamar::test::ShippedSystemData() / "QWSystem" / "Fonts.xml", fontsFile(),
                             std::filesystem::copy_options::overwrite_existing);
  // Loading directly shows whether the file parses. The Clear that follows is needed because
  // LoadSpecialFonts leaves a filled list alone and would prove nothing.
  ASSERT_TRUE(SpecialFonts().Load(fontsFile()));
  ASSERT_FALSE(SpecialFonts().empty());
  SpecialFonts().Clear();
  LoadSpecialFonts();
  ASSERT_FALSE(SpecialFonts().empty());

  // Every element of the file as the list holds it.
  const std::string text = vestamar::test::readFileText(fontsFile());
  int elements = 0;
  int exports = 0;
  int eightBit = 0;
  // The blank in the search text keeps a longer tag name that merely begins with "font" from being
  // counted.
  for (std::size_t at = text.find("<font "); at != std::string::npos; at = text.find("<font ", at + 1)) {
    // The 6 skips the characters of name=" so that the name starts right after the opening quote.
    const std::size_t start = text.find("name=\"", at) + 6;
    const std::string name = text.substr(start, text.find('"', start) - start);
    SCOPED_TRACE(name);
    ++elements;
    ASSERT_FALSE(name.empty());
    const SpecialFontInfo* info = FindSpecialFont(SpecialFontKey(name));
    ASSERT_NE(nullptr, info);
    if ((info->flags & SpecialFontInfo::kEightBit) != 0) {
      ++eightBit;
      const std::u16string language(info->language.view());
      EXPECT_TRUE(language == u"el" || language == u"he" || language == u"x-tl" || language == u"la" ||
                  language == u"syr");
    }
    if ((info->flags & SpecialFontInfo::kExport) != 0) ++exports;
  }
  // A name listed twice would update one entry while still counting as two elements, so the sizes
  // agree when no name repeats.
  EXPECT_EQ(static_cast<std::size_t>(elements), SpecialFonts().size()) << "each font is listed once";
  EXPECT_GT(eightBit, 0);
  EXPECT_GT(exports, 0);

  // A title naming a shipped 8-bit Greek font shows Gentium once opened; the
  // face it loaded stays.
  auto spec = title_testing::TitleWith({});
  spec.ttbl->fontNames.push_back({"Greek", "SPIonic"});
  auto files = title_testing::TitleFiles::Make(spec);
  ASSERT_TRUE(files->object->Open());
  const CFontMap& map = files->object->GetFormatList()->GetFontMap();
  const int entry = map.Find("Greek");
  // Index 0 is a valid entry, so a failed search has to show as a negative number.
  ASSERT_GE(entry, 0);
  EXPECT_EQ("Gentium", map.GetAt(entry)->GetFace());
  EXPECT_EQ("SPIonic", map.GetAt(entry)->GetLoadedFace());
}

TEST(FontForLanguageNameTable, EveryNameOfTheTable) {
  // Names match whole and by case: "greek" finds nothing although "Greek" does. A null font in a
  // row means that the lookup must return null.
  const std::pair<const char*, const char*> cases[] = {
      {"Greek", "Gentium"},
      {"Greek Lemma", "Gentium"},
      {"greek", nullptr},
      {"Phonetic", "Charis SIL"},
      {"Phoenician Transliteration", "Charis SIL"},
      {"Polish", "Charis SIL"},
      {"Hebrew", "SBL Hebrew"},
      {"Aramaic Lemma (Formerly)", "SBL Hebrew"},
      {"Samaritan Hebrew", "SBL Hebrew"},
      {"Syriac", nullptr},
      {"", nullptr},
  };
  for (const auto& [name, font] : cases) {
    SCOPED_TRACE(name);
    const char* found = FontForLanguageName(name);
    if (font == nullptr) {
      EXPECT_EQ(nullptr, found);
    } else {
      EXPECT_STREQ(font, found);
    }
  }
  EXPECT_EQ(nullptr, FontForLanguageName(nullptr));
}

}  // namespace
}  // namespace formattest

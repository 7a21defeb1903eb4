/*
 * Checks the language list from its XML file up to the lookups built on it, and the choice of a
 * font by language name. The parsing cases write a text to a temporary file and compare the
 * entries read back. The shipped case loads the process-wide list, which brings in the language
 * table as well, and then asks for tags, subtags and ids; loading has to come before these
 * lookups. The font case is a plain name lookup and needs nothing loaded by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_home.h"
#include "text/fonts/font_for_language_name.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"

namespace {

// The file lives only as long as home, so it is read before the function returns.
std::vector<LanguageListEntry> ReadText(const std::string& xml) {
  vestamar::test::TempHome home;
  const auto path = home.root() / "langs.xml";
  vestamar::test::writeFile(path, xml);
  return ReadLanguageList(path);
}

// An entry needs both a tag and a numeric id that fits 16 bits, and has to stand inside a langs
// element; others are skipped without ending the reading. Several langs elements are joined, and a
// repeated id such as 1033 stays as two entries.
TEST(LanguageListFile, EntriesInDocumentOrder) {
  const auto entries = ReadText(
      "<?xml version='1.0'?>\n<any-root>\n"
      "<langs><l id='1033' n='en-US'/><l id='0x0408' n='el'/><l n='no-id'/><l id='1037'/>"
      "<l id='0X40C' n='fr-FR'/></langs>\n"
      "<other><l id='7' n='not-in-langs'/></other>\n"
      "<langs><l id='1033' n='en-GB'/><l id='abc' n='bad'/><l id='0x' n='bad'/><l id='70000' n='too-big'/>"
      "<l id='65535' n='x-tl'/></langs>\n"
      "</any-root>");
  std::vector<std::pair<int, std::string>> got;
  for (const auto& e : entries) got.emplace_back(e.id, e.tag);
  // 65535 is accepted but comes back as -1, the same 16 bits read as a signed number.
  const std::vector<std::pair<int, std::string>> expected = {
      {1033, "en-US"}, {0x0408, "el"}, {0x040C, "fr-FR"}, {1033, "en-GB"}, {-1, "x-tl"}};
  EXPECT_EQ(expected, got);
}

TEST(LanguageListFile, NotWellFormedGivesNothingAndAMissingFileThrows) {
  // The first entry is complete in itself, but the unclosed element spoils the document, so no
  // partial list is returned.
  EXPECT_TRUE(ReadText("<langs><l id='1' n='a'></langs>").empty());
  EXPECT_TRUE(ReadText("<root/>").empty());
  vestamar::test::TempHome home;
  EXPECT_ANY_THROW(ReadLanguageList(home.root() / "missing.xml"));
}

// The shipped system data: the language list and the language table load
// together and agree.
TEST(ShippedLanguageList, LoadsAndAnswers) {
  vestamar::test::TempHome home;  // VESTAMAR_SYSTEM cleared: the source tree's data folder
  // The list stays for the process; the table it loaded goes after the test.
  struct UnloadTable {
    // Runs also when an ASSERT leaves the test early, and before home is destroyed, since it is
    // declared after it.
    ~UnloadTable() { CLanguage::UnloadLanguages(); }
  } unload;
  ASSERT_TRUE(LoadLanguageList());
  EXPECT_TRUE(LoadLanguageList());

  ASSERT_NE(nullptr, GetLanguageTagById(1033));
  EXPECT_STREQ("en-US", GetLanguageTagById(1033));
  EXPECT_STREQ("el", GetLanguageTagById(0x0408));
  EXPECT_STREQ("he", GetLanguageTagById(1037));
  EXPECT_STREQ("x-tl", GetLanguageTagById(0x0101));
  EXPECT_EQ(nullptr, GetLanguageTagById(0x7777));
  EXPECT_STREQ(GetLanguageTagById(1033), GetLanguageTagById(1033 + 0x10000));  // compared as 16 bits

  unicode::ustring out(u"untouched");
  // An unknown id leaves the output as it was, so a caller has to set its own default first.
  GetPrimaryLanguageSubtagById(0x7777, out);
  EXPECT_EQ(u"untouched", std::u16string(out.c_str()));
  GetPrimaryLanguageSubtagById(1033, out);
  EXPECT_EQ(u"en", std::u16string(out.c_str()));
  // A tag starting with "x-" is kept whole; cutting at the hyphen, as for en-US, would leave just
  // "x".
  GetPrimaryLanguageSubtagById(0x0101, out);
  EXPECT_EQ(u"x-tl", std::u16string(out.c_str()));

  std::uint16_t ids[4] = {};
  int count = -1;
  // The count is limited to the room given: two ids here, though the next call with room for four
  // finds three.
  FindLanguageIdsByPrefix("el", 2, ids, &count);
  ASSERT_EQ(2, count);
  EXPECT_EQ(0x0408, ids[0]);
  EXPECT_EQ(0x0808, ids[1]);
  FindLanguageIdsByPrefix("el", 4, ids, &count);
  EXPECT_EQ(3, count);
  FindLanguageIdsByPrefix("zz", 4, ids, &count);
  EXPECT_EQ(0, count);
  count = 9;
  // A null prefix returns before the count is written, unlike an unmatched one, which sets it to
  // 0.
  FindLanguageIdsByPrefix(nullptr, 4, ids, &count);
  EXPECT_EQ(9, count);

  // Every listed language has a record in the language table.
  for (int id : {1033, 1031, 1036, 1034, 0x0408, 0x0808, 1037, 0x045A, 2052}) {
    CLanguage* language = CLanguage::FindLanguage(id);
    ASSERT_NE(nullptr, language);
    // FindLanguage can answer an unknown id with the default language, so a non-null result alone
    // would not prove that the record exists.
    EXPECT_EQ(id, language->GetId()) << id;
    EXPECT_NE(nullptr, GetLanguageTagById(id)) << id;
  }
  EXPECT_EQ(CLanguage::kRightToLeft, CLanguage::FindLanguage(1037)->GetDirection());
  EXPECT_EQ(CLanguage::kRightToLeft, CLanguage::FindLanguage(0x045A)->GetDirection());
  EXPECT_EQ(0x0408, CLanguage::FindLanguage(0x0808)->GetPrimaryLanguageId());
}

TEST(FontForLanguageName, ByWholeCaseSensitiveName) {
  struct Case {
    const char* name;
    const char* font;
  };
  const Case cases[] = {
      {"Greek", "Gentium"},          {"Greek Lemma", "Gentium"},  {"greek", nullptr},
      {"Hebrew", "SBL Hebrew"},      {"Aramaic (Formerly)", "SBL Hebrew"}, {"Samaritan Hebrew", "SBL Hebrew"},
      {"Polish", "Charis SIL"},      {"Phoenician Transliteration", "Charis SIL"}, {"Phoenician", "SBL Hebrew"},
      {"English", nullptr},          {"Greek ", nullptr},         {"", nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const char* font = FontForLanguageName(c.name);
    // The one case with a null name expects no font, so only this branch has to guard the name
    // when printing it.
    if (c.font == nullptr)
      EXPECT_EQ(nullptr, font) << (c.name ? c.name : "(null)");
    else
      EXPECT_STREQ(c.font, font) << c.name;
  }
}

}  // namespace

// The WEB from its committed excerpt: its export is not XML as mod2osis
// writes it (a <list> runs from verse to verse); as milestones it reads, and
// every verse's text in the imported resource equals the export's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kjvimport/kjv_title.h"
#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "opened_sample.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "sword_test_data.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {
namespace {

using kjvimport::test::DefaultNames;
using kjvimport::test::ImportErrorOf;
using ::testing::HasSubstr;
using test::U16;
using test::U8;

kjvimport::BibleText ReadWeb(std::string osis) {
  kjvimport::RepairDivineNameMarkers(osis);
  kjvimport::VerseElementsToMilestones(osis);
  kjvimport::OsisBookNumbers books(DefaultNames());
  kjvimport::OsisReadOptions options;
  const SampleModule& web = *FindSampleModule("WEB");
  options.leaveOutBooks.insert(web.leaveOutBooks.begin(), web.leaveOutBooks.end());
  options.notesSeparateWords = web.notesSeparateWords;
  return kjvimport::ReadOsisExport(osis, books, options);
}

std::u16string VerseReference(const kjvimport::Verse& verse) {
  return U16("bible." + std::to_string(verse.book) + "." + std::to_string(verse.chapter) + "." +
             std::to_string(verse.verse));
}

TEST(WebExcerpt, ReadsOnlyAsMilestones) {
  kjvimport::OsisBookNumbers books(DefaultNames());
  EXPECT_THAT(ImportErrorOf([&] { kjvimport::ReadOsisExport(test::WebExcerpt(), books); }),
              HasSubstr("not well-formed XML"));
  const kjvimport::BibleText text = ReadWeb(test::WebExcerpt());
  std::vector<std::string> ids;
  for (const auto& verse : text.verses) ids.push_back(verse.osisId);
  EXPECT_EQ(ids.size(), 3u + 14u + 4u + 2u + 5u + 2u);
  EXPECT_EQ(ids.front(), "Gen.1.1");
  EXPECT_EQ(ids.back(), "Rev.22.21");
  // Tobit lies outside the KJV's books: left out and counted.
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const auto& id) { return id.starts_with("Tob."); }), 0);
  EXPECT_EQ(text.leftOutVerses, 2u);
  auto verse = [&](const char* id) -> const kjvimport::Verse& {
    return *std::find_if(text.verses.begin(), text.verses.end(), [&](const auto& v) { return v.osisId == id; });
  };
  // The list's items, each in its verse.
  EXPECT_THAT(U8(verse("Ezra.8.2").text), HasSubstr("Of the sons of Phinehas, Gershom."));
  EXPECT_EQ(U8(verse("Ezra.8.2").text).find("Shecaniah"), std::string::npos);
  EXPECT_THAT(U8(verse("Ezra.8.3").text), HasSubstr("Of the sons of Shecaniah"));
  // A verse the WEB leaves out keeps its number, with its note gone.
  EXPECT_EQ(verse("Luke.17.36").text, u"");
  // The words of Jesus, and Strong's numbers.
  // A note stood where a space was: "his only born<note>…</note>Son". The
  // export's space before the next verse's milestone is layout, not text:
  // a verse never closes with one.
  const kjvimport::Verse& john = verse("John.3.16");
  EXPECT_EQ(U8(john.text), "For God so loved the world, that he gave his only born Son, that whoever believes in him "
                           "should not perish, but have eternal life.");
  EXPECT_EQ(U8(verse("Gen.1.1").text), "In the beginning, God created the heavens and the earth.");
  ASSERT_EQ(john.fields.size(), 2u);
  for (const auto& field : john.fields) EXPECT_EQ(std::u16string(field.name), u"jesus");
  EXPECT_FALSE(john.strongs.empty());
}

TEST(WebExcerpt, EveryVerseOfTheResourceEqualsTheExport) {
  vestamar::test::TempHome home;
  const SampleModule& web = *FindSampleModule("WEB");
  std::ostringstream log;
  const std::filesystem::path file = home.root() / "WEB.qelhvr";
  vestamar::test::writeFile(file, MakeSampleResource(web, test::WebExcerpt(), {}, log));
  EXPECT_THAT(log.str(), HasSubstr("WEB: 30 verses (2 verses of books outside the KJV's left out)"));
  test::OpenedSample opened(file);
  ASSERT_TRUE(opened.opened());
  EXPECT_EQ(opened.Title(), "World English Bible");
  EXPECT_EQ(opened.Id(), "SAMPLE:WEB");
  const kjvimport::BibleText text = ReadWeb(test::WebExcerpt());
  for (const kjvimport::Verse& verse : text.verses) {
    SCOPED_TRACE(verse.osisId);
    // Each verse opens with its number; one without text keeps it.
    EXPECT_EQ(opened.TextOf(VerseReference(verse)), U8(kjvimport::VerseLabel(verse) + verse.text));
  }
  // A reader's Bible: its text runs on from chapter to chapter.
  EXPECT_TRUE(opened.resource().title()->IsContinuousText());
}

}  // namespace
}  // namespace vestamar::swordimport

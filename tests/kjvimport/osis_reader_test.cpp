#include "kjvimport/osis_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kjvimport/osis_ids.h"
#include "kjvimport/sword_export.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport {
namespace {

using ::testing::HasSubstr;

using test::DefaultNames;
using test::Excerpt;

std::u16string U(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

BibleText Read(const std::string& xml) {
  OsisBookNumbers books(DefaultNames());
  return ReadOsisExport(xml, books);
}

std::string Wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osis><osisText>" + body + "</osisText></osis>\n";
}

TEST(OsisReader, ReadsTheExcerptsVersesInOrder) {
  const BibleText text = Read(Excerpt());
  std::vector<std::string> ids;
  std::vector<int> books;
  for (const Verse& verse : text.verses) {
    ids.push_back(verse.osisId);
    books.push_back(verse.book);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"Gen.1.1", "Gen.1.2", "Gen.1.3", "Gen.1.4", "Gen.1.5", "Gen.2.4", "Exod.6.2",
                                           "Exod.6.3", "Exod.20.2", "Ps.3.1", "Ps.3.2", "John.3.16", "John.3.17",
                                           "Phlm.1.25", "Rev.22.21"}));
  EXPECT_EQ(books, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 19, 19, 64, 64, 78, 87}));
  EXPECT_EQ(text.verses[11].chapter, 3);
  EXPECT_EQ(text.verses[11].verse, 16);
  EXPECT_EQ(text.verses.front().text, U("In the beginning God created the heaven and the earth."));
}

TEST(OsisReader, LeavesNotesOutAndKeepsTitlesAndAddedWords) {
  const BibleText text = Read(Excerpt());
  // Genesis 1:4 carries a footnote ("Heb. between the light ...").
  EXPECT_EQ(text.verses[3].text,
            U("And God saw the light, that it was good: and God divided the light from the darkness."));
  // The psalm's title is part of its first verse.
  EXPECT_EQ(text.verses[9].text.rfind(U("A Psalm of David, when he fled from Absalom his son."), 0), 0u);
  for (const Verse& verse : text.verses) EXPECT_EQ(verse.text.find(U("Heb.")), std::u16string::npos) << verse.osisId;
}

TEST(OsisReader, TagsStrongsNumbersOverTheirWords) {
  const BibleText text = Read(Excerpt());
  auto tagged = [&](const Verse& verse) {
    std::vector<std::string> out;
    for (const StrongsSpan& span : verse.strongs) {
      const std::u16string words = verse.text.substr(span.offset, span.length);
      out.push_back(std::string(1, span.testament) + std::to_string(span.number) + "=" +
                    std::string(words.begin(), words.end()));
    }
    return out;
  };
  EXPECT_EQ(tagged(text.verses[0]), (std::vector<std::string>{"H7225=beginning", "H430=God", "H1254=created",
                                                              "H8064=heaven", "H853=and", "H776=earth"}));
  // A Greek number over two words, inside the words of Jesus.
  const auto john = tagged(text.verses[12]);
  ASSERT_GE(john.size(), 8u);
  EXPECT_EQ(john[7], "G2889=the world");
  EXPECT_EQ(john.back(), "G4982=might be saved");
}

TEST(OsisReader, MarksTheWordsOfJesusAndPsalmTitlesAsFields) {
  const BibleText text = Read(Excerpt());
  auto fields = [&](const Verse& verse) {
    std::vector<std::string> out;
    for (const FieldRange& field : verse.fields) {
      const std::u16string name(field.name);
      const std::u16string words = verse.text.substr(field.offset, field.length);
      out.push_back(std::string(name.begin(), name.end()) + "=" + std::string(words.begin(), words.end()));
    }
    return out;
  };
  EXPECT_EQ(fields(text.verses[9]),
            (std::vector<std::string>{"title=A Psalm of David, when he fled from Absalom his son."}));
  const auto john = fields(text.verses[12]);
  ASSERT_EQ(john.size(), 1u);
  EXPECT_EQ(john[0].rfind("jesus=For God sent not his Son", 0), 0u) << john[0];
  EXPECT_TRUE(text.verses[0].fields.empty());
  // Other speakers and other elements give no field.
  const BibleText other =
      Read(Wrap("<verse osisID=\"Gen.1.1\"><q who=\"Moses\">a</q> <q>b</q> <q who=\"Jesus\"/>c</verse>"));
  EXPECT_TRUE(other.verses[0].fields.empty());
}

// What mod2osis writes around a half-converted divine-name marker is not
// XML; mended, the name is in its verse and the note is gone.
TEST(OsisReader, ReadsTheMendedDivineNames) {
  OsisBookNumbers books(DefaultNames());
  EXPECT_THROW(ReadOsisExport(test::RawExcerpt(), books), ImportError);
  std::string repaired = test::RawExcerpt();
  EXPECT_EQ(RepairDivineNameMarkers(repaired), 2u);
  const BibleText text = ReadOsisExport(repaired, books);
  EXPECT_EQ(text.verses[6].text, U("And God spake unto Moses, and said unto him, I am the LORD:"));
  const Verse& verse = text.verses[7];
  EXPECT_NE(verse.text.find(U("but by my name JEHOVAH was I not known to them.")), std::u16string::npos);
  EXPECT_EQ(verse.text.find(u'\\'), std::u16string::npos);
  const StrongsSpan jehovah{'H', 3068, static_cast<std::uint32_t>(verse.text.find(U("JEHOVAH"))), 7};
  EXPECT_NE(std::find(verse.strongs.begin(), verse.strongs.end(), jehovah), verse.strongs.end());
}

TEST(OsisReader, ParsesStrongsLemmas) {
  struct Case {
    const char* lemma;
    bool valid;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {"strong:H0430", true, {"H430"}},
      {"strong:G2889 strong:G3588", true, {"G2889", "G3588"}},
      {"lemma.TR:kosmos strong:G2889", true, {"G2889"}},
      {"", true, {}},
      {"strong:H", false, {}},
      {"strong:X12", false, {}},
      {"strong:H0000", false, {}},
      {"strong:H123456", false, {}},
      {"strong:H12a", false, {}},
      {"strong:G1 strong:bad", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lemma);
    std::vector<StrongsSpan> spans;
    ASSERT_EQ(ParseStrongsLemma(c.lemma, spans), c.valid);
    std::vector<std::string> numbers;
    for (const auto& span : spans) numbers.push_back(std::string(1, span.testament) + std::to_string(span.number));
    EXPECT_EQ(numbers, c.numbers);
  }
}

// Each broken export fails with a message naming its fault, and gives nothing.
TEST(OsisReader, RefusesBrokenExports) {
  struct Case {
    const char* name;
    std::string xml;
    const char* message;
  };
  const Case cases[] = {
      {"unknown book", Wrap("<verse osisID=\"Xyz.1.1\">x</verse>"), "unknown verse id \"Xyz.1.1\""},
      {"chapter id", Wrap("<verse osisID=\"Gen.1\">x</verse>"), "unknown verse id \"Gen.1\""},
      {"verse list", Wrap("<verse osisID=\"Gen.1.1 Gen.1.2\">x</verse>"), "unknown verse id"},
      {"repeated", Wrap("<verse osisID=\"Gen.1.1\">x</verse><verse osisID=\"Gen.1.1\">y</verse>"),
       "out of order or repeated"},
      {"backwards", Wrap("<verse osisID=\"John.1.1\">x</verse><verse osisID=\"Gen.1.1\">y</verse>"),
       "out of order or repeated"},
      {"nested", Wrap("<verse osisID=\"Gen.1.1\"><verse osisID=\"Gen.1.2\">y</verse></verse>"), "verse inside verse"},
      {"milestone", Wrap("<verse sID=\"Gen.1.1\" osisID=\"Gen.1.1\"/>x<verse eID=\"Gen.1.1\"/>"),
       "milestones are not supported"},
      {"bad lemma", Wrap("<verse osisID=\"Gen.1.1\"><w lemma=\"strong:H43x\">God</w></verse>"), "bad Strong's number"},
      {"no verses", Wrap("<div>text</div>"), "holds no verses"},
      {"not XML", "just text", "not well-formed XML"},
      {"unclosed", "<osis><verse osisID=\"Gen.1.1\">x</verse>", "not well-formed XML"},
      {"empty", "", "not well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(test::ImportErrorOf([&] { Read(c.xml); }), HasSubstr(c.message));
  }
}

// An export cut off anywhere (as a killed exporter leaves it) is refused.
TEST(OsisReader, EveryCutOffExportFails) {
  const std::string xml = Excerpt();
  const std::size_t end = xml.rfind("</osis>");
  ASSERT_NE(end, std::string::npos);
  for (std::size_t length = 0; length < end; length += 7) {
    SCOPED_TRACE(length);
    EXPECT_THROW(Read(xml.substr(0, length)), ImportError);
  }
}

TEST(OsisReader, NotesNestedAnywhereAreSkippedWhole) {
  const BibleText text =
      Read(Wrap("<verse osisID=\"Gen.1.1\">In <note><w lemma=\"strong:H1\">x</w><note>y</note>z</note>the "
                "<w lemma=\"strong:H7225\">begin<note/>ning</w><note type=\"x\"/></verse>"));
  ASSERT_EQ(text.verses.size(), 1u);
  EXPECT_EQ(text.verses[0].text, U("In the beginning"));
  ASSERT_EQ(text.verses[0].strongs.size(), 1u);
  EXPECT_EQ(text.verses[0].strongs[0], (StrongsSpan{'H', 7225, 7, 9}));
}

}  // namespace
}  // namespace vestamar::kjvimport

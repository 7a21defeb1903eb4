/*
 * Checks the OSIS scanner on its own and against the XML reader. Scan() gathers the verses
 * ScanOsisVerses hands to its callback into a vector, and each test feeds it either the shared
 * excerpt or a small string. The tests cover agreement with ReadOsisExport, the decoding of text,
 * and the messages of refused input.
 */
#include "kjvimport/osis_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport_test_data.h"

namespace vestamar::kjvimport {
namespace {

using ::testing::HasSubstr;

std::vector<ScannedVerse> Scan(std::string_view xml) {
  std::vector<ScannedVerse> verses;
  // Each verse is copied, so the list stays usable after the scan has ended.
  ScanOsisVerses(xml, [&](const ScannedVerse& verse) { verses.push_back(verse); });
  return verses;
}

// The two ways of reading an export agree verse by verse.
TEST(OsisScan, AgreesWithTheReaderOnTheExcerpt) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText read = ReadOsisExport(test::Excerpt(), books);
  const std::vector<ScannedVerse> scanned = Scan(test::Excerpt());
  // The loop indexes both lists with one counter, so unequal sizes must stop the test here.
  ASSERT_EQ(scanned.size(), read.verses.size());
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    SCOPED_TRACE(read.verses[i].osisId);
    EXPECT_EQ(scanned[i].osisId, read.verses[i].osisId);
    EXPECT_EQ(scanned[i].text, read.verses[i].text);
    EXPECT_EQ(scanned[i].strongs, read.verses[i].strongs);
  }
}

// The commented-out Gen.9.9 must not count as a verse, and the note's text, its entity included,
// stays out of the verse. &#233; is U+00E9 in decimal; &#x1D11E; lies above U+FFFF and becomes two
// UTF-16 units.
TEST(OsisScan, DecodesEntitiesAndSkipsComments) {
  const auto verses = Scan(
      "<?xml version=\"1.0\"?><osis><!-- <verse osisID=\"Gen.9.9\"> --><verse osisID='Gen.1.1'>a&amp;b &lt;c&gt; "
      "&#233;&#x1D11E;<note>n&amp;</note></verse></osis>");
  ASSERT_EQ(verses.size(), 1u);
  EXPECT_EQ(verses[0].osisId, "Gen.1.1");
  EXPECT_EQ(verses[0].text, u"a&b <c> \u00E9\U0001D11E");
}

// Each message is matched as a substring, so a case pins only the part that tells its failure
// apart.
TEST(OsisScan, RefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    const char* xml;
    const char* message;
  };
  const Case cases[] = {
      {"open tag", "<osis><verse osisID=\"Gen.1.1\">x</ver", "tag is left open"},
      {"open comment", "<osis><!-- x", "comment is left open"},
      {"unknown entity", "<verse osisID=\"Gen.1.1\">&nbsp;</verse>", "unknown entity &nbsp;"},
      {"open entity", "<verse osisID=\"Gen.1.1\">&amp</verse>", "entity is left open"},
      {"surrogate reference", "<verse osisID=\"Gen.1.1\">&#xD800;</verse>", "unknown entity"},
      {"unclosed verse", "<osis><verse osisID=\"Gen.1.1\">x</osis>", "is not closed"},
      {"nested verse", "<verse osisID=\"Gen.1.1\"><verse osisID=\"Gen.1.2\">", "verse inside verse"},
      {"milestone", "<verse sID=\"a\" osisID=\"Gen.1.1\"/>", "milestones"},
      {"stray end", "</verse>", "without <verse>"},
      {"bad lemma", "<verse osisID=\"Gen.1.1\"><w lemma=\"strong:Q1\">x</w></verse>", "bad Strong's number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(test::ImportErrorOf([&] { Scan(c.xml); }), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace vestamar::kjvimport

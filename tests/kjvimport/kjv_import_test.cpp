/*
 * Runs the import from raw export text to the files in an output folder, and checks both what it
 * writes and how it fails. The raw excerpt is what ReadKjvVerses and ImportKjv are given; the
 * mended excerpt, read or scanned directly, supplies the expected verses and oracle. Output goes
 * to folders under a temporary home, one for each run, so no run sees another's files.
 */
#include "kjvimport/kjv_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ixbuild/opened_index.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport_test_data.h"
#include "searchindex/datatype_index.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::kjvimport {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;
using ixbuild::testing::OpenedIndex;

// Existence is tested first because is_empty throws for a missing path. A folder that was made but
// left empty counts as holding no files.
bool HoldsFiles(const fs::path& folder) { return fs::exists(folder) && !fs::is_empty(folder); }

// The export as mod2osis writes it is not well-formed; read through the
// helper it gives the verses of the mended export, book numbers and all.
TEST(KjvImport, ReadKjvVersesMendsTheExportFirst) {
  OsisBookNumbers books(test::DefaultNames());
  EXPECT_THROW(ReadOsisExport(test::RawExcerpt(), books), ImportError);
  const BibleText read = ReadKjvVerses(test::RawExcerpt());
  const BibleText expected = ReadOsisExport(test::Excerpt(), books);
  ASSERT_EQ(read.verses.size(), expected.verses.size());
  for (std::size_t i = 0; i < read.verses.size(); ++i) {
    SCOPED_TRACE(expected.verses[i].osisId);
    EXPECT_EQ(read.verses[i].osisId, expected.verses[i].osisId);
    // ReadKjvVerses is given no book numbers, so this checks that its own agree with those made
    // from the default names.
    EXPECT_EQ(read.verses[i].book, expected.verses[i].book);
    EXPECT_EQ(read.verses[i].text, expected.verses[i].text);
  }
}

// Each failure names its cause and leaves the output folder without files.
TEST(KjvImport, FailuresWriteNothing) {
  vestamar::test::TempHome home;
  std::string unknownVerse = test::RawExcerpt();
  // 15 is the length of the text searched for, quotes included. Only the id changes, so the
  // failure comes from the verse id and not from the XML.
  unknownVerse.replace(unknownVerse.find("osisID=\"Ps.3.2\""), 15, "osisID=\"Psx.3.2\"");
  struct Case {
    const char* name;
    std::string osis;
    const char* message;
  };
  const Case cases[] = {
      {"cut off", test::RawExcerpt().substr(0, test::RawExcerpt().size() / 2), "not well-formed XML"},
      {"unknown verse id", unknownVerse, "unknown verse id \"Psx.3.2\""},
      {"empty", "", "not well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = home.root() / c.name;
    EXPECT_THAT(test::ImportErrorOf([&] { ImportKjv(c.osis, folder, ImportOptions{}); }), HasSubstr(c.message));
    EXPECT_FALSE(HoldsFiles(folder));
  }
}

TEST(KjvImport, AMissingModuleNamesItsPackage) {
  vestamar::test::TempHome home;
  // The configuration folder exists and lists another module, so the error is about the absent KJV
  // and not an absent folder.
  vestamar::test::writeFile(home.root() / "sword" / "mods.d" / "web.conf", "[WEB]\nAbbreviation=WEB\n");
  ImportOptions options;
  options.swordRoot = home.root() / "sword";
  EXPECT_THAT(test::ImportErrorOf([&] { ExportKjv(options); }), HasSubstr("install the Debian package sword-text-kjv"));
}

TEST(KjvImport, MissingBookNamesAreAnError) {
  vestamar::test::TempHome home;
  ImportOptions options;
  // Nothing creates this file. The export itself is the one that imports well below, so the names
  // alone cause the error.
  options.bookNames = home.root() / "none.BNM";
  const fs::path folder = home.root() / "out";
  EXPECT_THROW(ImportKjv(test::RawExcerpt(), folder, options), ImportError);
  EXPECT_FALSE(HoldsFiles(folder));
}

// Plain and "VZCS": both files written, and the index opens with every
// verse of the excerpt, its words and its numbers.
TEST(KjvImport, WritesTheIndexAndTheOracle) {
  vestamar::test::TempHome home;
  for (const bool vzcs : {false, true}) {
    SCOPED_TRACE(vzcs ? "VZCS" : "plain");
    const fs::path folder = home.root() / (vzcs ? "vzcs" : "plain");
    ImportOptions options;
    options.build.vzcs = vzcs;
    ImportKjv(test::RawExcerpt(), folder, options);
    // The import was given the raw text, yet its oracle must equal a scan of the mended one.
    EXPECT_EQ(vestamar::test::readFileText(folder / kOracleFileName), Oracle::Scan(test::Excerpt()).ToText());
    const std::vector<std::uint8_t> bytes = vestamar::test::readFileBytes(folder / kIndexFileName);
    ASSERT_GE(bytes.size(), 4u);
    // Checks both ways: a "VZCS" file must start with these four letters and a plain one must not.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4) == "VZCS", vzcs);
    OpenedIndex index(bytes);
    ASSERT_TRUE(index.opened);
    EXPECT_EQ(index.manager.DocumentCount(0), 20u);
    ASSERT_NE(index.words, nullptr);
    EXPECT_FALSE(index.words->GetDictionary().Find(SearchUtil::CTerm(u"JEHOVAH")).IsEnd());
    auto* hebrew = dynamic_cast<SearchUtil::CDatatypeIndex*>(index.manager.FindIndex("strongs+h"));
    // The cast gives null for a missing index as well as for one of another kind, and the test
    // stops before using it.
    ASSERT_NE(hebrew, nullptr);
    ASSERT_NE(hebrew->Find(u"strongs+h.3068"), nullptr);
    EXPECT_EQ(hebrew->Find(u"strongs+h.3068")->DocumentCount(), 5u);  // Gen 2:4, Exod 6:2, 6:3, 20:2, Ps 3:1
  }
}

}  // namespace
}  // namespace vestamar::kjvimport

/*
 * Writes small resource files with chosen metadata, reads them back through
 * VResource::initWithPath and checks the record that results, or that there is none. RecordFolder
 * joins the writing and the reading for most tests. normalizeString is checked first on its own,
 * because the titles, authors and subjects of a record are held as the display, sort and filter
 * strings it produces; later tests check how a record chooses, merges and decorates them. Files
 * that cannot be used give a null pointer and a message, which the tests look for in the captured
 * log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/resources/resource_record.h"
#include "support/captured_log.h"
#include "support/temp_home.h"
#include "resource_fixtures.h"

namespace {

namespace fs = std::filesystem;
using resource_fixture::Metadata;
using shell::VResource;
using shell::VResourceNormalizedStrings;

// Writes metadata to a file and reads it back at once. The temporary folder lives as long as this
// object, and a second read() with the same name writes to the same path.
struct RecordFolder {
  vestamar::test::TempHome home;

  std::shared_ptr<const VResource> read(const Metadata& metadata, const std::string& name = "book.qelhvr",
                                        const std::set<std::string>& ignored = {}) {
    fs::path path = resource_fixture::writeResource(home.root() / name, metadata);
    return VResource::initWithPath(path.string(), ignored);
  }
};

// Text before a bar is the display string and text behind it the source of the sort string;
// without a bar one text serves for both. Sort and filter strings are in lower case and lose
// leading punctuation other than the hyphen, while closing punctuation stays. Only the sort string
// loses articles at its end: "Bible, The" sorts as "bible," but filters as "bible, the".
TEST(ResourceNormalizeString, SplitsDisplayAndSortAndStripsLeadingPunctuation) {
  struct Case {
    std::string text;
    std::string display, sort, filter;
  };
  const Case cases[] = {
      {"Bible, The", "Bible, The", "bible,", "bible, the"},
      {"Die Bibel|bibel", "Die Bibel", "bibel", "die bibel"},
      {"\"Quoted\" Words", "\"Quoted\" Words", "quoted\" words", "quoted\" words"},
      {"\u201CCurly\u201D", "\u201CCurly\u201D", "curly\u201D", "curly\u201D"},
      {"([Bracketed])", "([Bracketed])", "bracketed])", "bracketed])"},
      {"-Hyphen First", "-Hyphen First", "-hyphen first", "-hyphen first"},
      {"\u00BF-Mixed", "\u00BF-Mixed", "-mixed", "-mixed"},
      // Each article once, in the order " a", " an", " the".
      {"Story, A", "Story, A", "story,", "story, a"},
      {"Tale an the", "Tale an the", "tale an", "tale an the"},
      {"Title the a", "Title the a", "title", "title the a"},
      {"!!!", "!!!", "", ""},
  };
  // The order of the articles shows in two cases. "Title the a" loses " a", then " the", and gives
  // "title". "Tale an the" loses " the" when the turn of " an" is already over, and gives "tale
  // an".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    VResourceNormalizedStrings strings = VResource::normalizeString(c.text);
    EXPECT_EQ(strings.displayString, c.display);
    EXPECT_EQ(strings.sortString, c.sort);
    EXPECT_EQ(strings.filterString, c.filter);
    EXPECT_EQ(strings.keyString, "");
  }
}

TEST(ResourceRecord, ReadsIdentityTypesAndLanguage) {
  RecordFolder folder;
  Metadata m;
  m.guid = "LLS:KJV";
  m.version = "2009-01-01T00:00:00Z";
  m.alternateIDs = {"KJV", "AV"};
  m.elements = {{"dc.type:qel-types", "text.monograph.bible"},
                {"dc.title", "King James Version"},
                {"dc.type:qel-types", "text.monograph.bible.kjv"},
                {"dc.language:iso639", "de"},
                {"dc.language:iso639", "fr"}};
  auto record = folder.read(m);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->resourceID(), "LLS:KJV");
  EXPECT_EQ(record->version(), "2009-01-01T00:00:00Z");
  EXPECT_EQ(record->alternateResourceIDs(), (std::vector<std::string>{"KJV", "AV"}));
  EXPECT_EQ(record->resourceTypes(), (std::vector<std::string>{"text.monograph.bible", "text.monograph.bible.kjv"}));
  EXPECT_EQ(record->resourceLanguage(), "de");
  EXPECT_EQ(record->fullPathToFile(), (folder.home.root() / "book.qelhvr").string());
  EXPECT_TRUE(record->available());
  // Only the second type, the one ending in .kjv, begins with this prefix. It is found by default,
  // but not when the second argument is false.
  EXPECT_TRUE(record->hasResourceTypeWithPrefix("text.monograph.bible.k"));
  EXPECT_FALSE(record->hasResourceTypeWithPrefix("text.monograph.bible.k", false));
  EXPECT_TRUE(record->hasResourceTypeMatching("text.monograph.bible"));
  // Both types begin with this text, but a match needs the whole type.
  EXPECT_FALSE(record->hasResourceTypeMatching("text.monograph"));
  EXPECT_EQ(record->getFirstResourceType(), "text.monograph.bible");
  EXPECT_NE(record->metadataXML().find("LLS:KJV"), std::string::npos);
  EXPECT_FALSE(record->metadataDocument().IsNull());
}

// Title casing, the preferred title's class, merging and the abbreviation's
// place, each read from a file of its own.
TEST(ResourceRecord, ChoosesMergesAndCasesTitles) {
  // The class of the element decides before its position: a popular title beats a plain dc.title
  // ahead of it, and uniform beats other. Between two popular titles the first wins. Merging drops
  // a title contained in the preferred one but keeps a longer title that contains it: with
  // "Genesis Commentary" preferred, "Genesis" goes; with "Genesis" preferred, both stay.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> elements;
    std::string preferredTitle;
    std::string preferredSortTitle;
    // The order counts: titles stay in file order, except that an abbreviation moves to the end
    // and gets the preferred title in parentheses, as in "GC (Alpha)".
    std::vector<std::string> titleDisplays;  // normalizedTitles, authors left out
  };
  const Case cases[] = {
      {"title case on display only", {{"dc.title", "the book of the law"}}, "The Book of the Law",
       "the book of the law", {"The Book of the Law"}},
      {"no language means English", {{"dc.title", "acts of apostles"}}, "Acts of Apostles", "acts of apostles",
       {"Acts of Apostles"}},
      {"other language left alone",
       {{"dc.language:iso639", "de"}, {"dc.title", "die bibel"}}, "die bibel", "die bibel", {"die bibel"}},
      {"first of two popular titles",
       {{"dc.title", "Formal"}, {"dc.title.popular", "First Popular"}, {"dc.title.popular", "Second Popular"}},
       "First Popular", "first popular", {"Formal", "First Popular", "Second Popular"}},
      {"uniform over other", {{"dc.title.other", "Other"}, {"dc.title.uniform", "Uniform"}}, "Uniform", "uniform",
       {"Other", "Uniform"}},
      {"preferred Genesis keeps the longer title",
       {{"dc.title", "Genesis"}, {"dc.title.alternative", "Genesis Commentary"}}, "Genesis", "genesis",
       {"Genesis", "Genesis Commentary"}},
      {"Genesis inside the preferred title goes",
       {{"dc.title", "Genesis Commentary"}, {"dc.title.alternative", "Genesis"}}, "Genesis Commentary",
       "genesis commentary", {"Genesis Commentary"}},
      {"Genesis before the preferred title goes",
       {{"dc.title.alternative", "Genesis"}, {"dc.title", "Genesis Commentary"}}, "Genesis Commentary",
       "genesis commentary", {"Genesis Commentary"}},
      {"identical text before the preferred one takes its place",
       {{"dc.title.alternative", "Same"}, {"dc.title", "Same"}}, "Same", "same", {"Same"}},
      {"abbreviation first is not preferred",
       {{"dc.title.abbrev", "GC"}, {"dc.title.alternative", "Alpha"}, {"dc.title.other", "Beta"}}, "Alpha", "alpha",
       {"Alpha", "Beta", "GC (Alpha)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordFolder folder;
    Metadata m;
    m.elements = c.elements;
    auto record = folder.read(m);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->preferredTitle(), c.preferredTitle);
    EXPECT_EQ(record->preferredSortTitle(), c.preferredSortTitle);
    std::vector<std::string> displays;
    for (const auto& title : record->normalizedTitles()) displays.push_back(title.displayString);
    EXPECT_EQ(displays, c.titleDisplays);
  }
}

// Authors are joined with "; " and put in parentheses behind the title, while an abbreviation gets
// the title there instead. "Committee, The" is displayed in full but adds only "committee," to the
// title's sort and filter strings, since both take the authors' sort strings.
TEST(ResourceRecord, DecoratesTitlesWithAuthorsAndAbbreviations) {
  RecordFolder folder;
  Metadata m;
  m.elements = {{"dc.title", "King James Version"},
                {"dc.title.abbrev", "KJV"},
                {"dc.creator", "Anonymous"},
                {"dc.creator:translator", "Committee, The"}};
  auto record = folder.read(m);
  ASSERT_TRUE(record);
  const std::string authors = "Anonymous; Committee, The";
  const std::string authorsSort = "anonymous; committee,";
  EXPECT_EQ(record->preferredTitleWithAuthors(), "King James Version (" + authors + ")");
  EXPECT_EQ(record->abbreviatedResourceTitle(), "KJV");
  EXPECT_EQ(record->preferredFilterTitle(), "king james version   kjv");
  const VResourceNormalizedStrings title{"dc.title", "King James Version (" + authors + ")",
                                         "king james version  " + authorsSort,
                                         "king james version  " + authorsSort + "   kjv"};
  const VResourceNormalizedStrings abbreviation{"dc.title.abbrev", "KJV (King James Version)",
                                                "kjv  king james version", "kjv  king james version"};
  EXPECT_EQ(record->normalizedTitles(), (std::vector<VResourceNormalizedStrings>{title, abbreviation}));
  EXPECT_EQ(record->bestNormalizedTitle(), title);
  ASSERT_EQ(record->normalizedAuthors().size(), 2u);
  EXPECT_EQ(record->normalizedAuthors()[1].keyString, "dc.creator:translator");
}

// Without a dc.creator the author list still has one entry, "--" with a blank as its sort string.
// It must not reach the titles, so the title with authors equals the plain title.
TEST(ResourceRecord, WithoutCreatorHasPlaceholderAuthor) {
  RecordFolder folder;
  Metadata m;
  m.elements = {{"dc.title", "Lexicon"}};
  auto record = folder.read(m);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->preferredTitleWithAuthors(), record->preferredTitle());
  ASSERT_EQ(record->normalizedAuthors().size(), 1u);
  EXPECT_EQ(record->normalizedAuthors()[0].displayString, "--");
  EXPECT_EQ(record->normalizedAuthors()[0].sortString, " ");
  EXPECT_EQ(record->abbreviatedResourceTitle(), "");
  // No abbreviations: the filter title ends with a blank.
  EXPECT_EQ(record->preferredFilterTitle(), "lexicon ");
  EXPECT_EQ(record->bestNormalizedTitle().filterString, "lexicon");
}

// Three subjects have the sort string "bible--dictionaries" and share one entry. It shows the
// shortest of their display texts, which is neither the first nor the last in the file, and keeps
// the first one's place ahead of "Prophets". The subjects marked ddc and lcc are left out.
TEST(ResourceRecord, SubjectsKeepOneEntryPerSortString) {
  RecordFolder folder;
  Metadata m;
  m.elements = {{"dc.title", "Dictionary"},
                {"dc.subject", "Bible--Dictionaries--English|bible--dictionaries"},
                {"dc.subject.lcsh", "Prophets"},
                {"dc.subject", "Bible--Dictionaries"},
                {"dc.subject", "bible--dictionaries--longer|Bible--Dictionaries"},
                {"dc.subject:ddc", "220.3"},
                {"dc.subject:lcc", "BS440"}};
  auto record = folder.read(m);
  ASSERT_TRUE(record);
  std::vector<std::string> displays;
  for (const auto& subject : record->normalizedSubjects()) displays.push_back(subject.displayString);
  EXPECT_EQ(displays, (std::vector<std::string>{"Bible--Dictionaries", "Prophets"}));
  EXPECT_EQ(record->normalizedSubjects()[0].keyString, "dc.subject");
}

// Covers ratings that are given, empty, not a number, negative or missing. Text that gives no
// number counts as 0, a missing score as "0-100" and an unknown relation as 1.
TEST(ResourceRecord, ReadsDataTypesWithTheirRatings) {
  RecordFolder folder;
  Metadata m;
  m.dataTypes = {
      R"(name="bible" wordlink="yes" breadth="90" depth="50" ease="41" score="10-90" range="bible.1-bible.66" relation="many-to-one" subtype="yes")",
      R"(name="strongs+g" wordlink="no" relation="sideways" breadth="" depth="x7")",
      R"(name="strongs+h" relation="many-to-many" breadth=" -1")",
  };
  auto record = folder.read(m);
  ASSERT_TRUE(record);
  const auto& types = record->supportedDataTypes();
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0].dataTypeName, "bible");
  EXPECT_TRUE(types[0].isWordLinkable);
  EXPECT_EQ(types[0].score, "10-90");
  EXPECT_EQ(types[0].range, "bible.1-bible.66");
  EXPECT_EQ(types[0].relation, 3u);
  EXPECT_TRUE(types[0].isSubtype);
  // 181 is the sum of breadth 90, depth 50 and ease 41; the score text takes no part.
  EXPECT_EQ(types[0].calculatePriority(), 6033u);  // 181 * 100 / 3, truncated

  EXPECT_FALSE(types[1].isWordLinkable);
  EXPECT_EQ(types[1].relation, 1u);
  EXPECT_EQ(types[1].breadth, 0u);
  EXPECT_EQ(types[1].depth, 0u);
  EXPECT_EQ(types[1].score, "0-100");
  EXPECT_EQ(types[1].calculatePriority(), 0u);

  EXPECT_EQ(types[2].relation, 4u);
  EXPECT_EQ(types[2].breadth, 0xFFFFFFFFu);
  // Unsigned 32-bit arithmetic wraps: (2^32 - 1) * 100 / 3.
  EXPECT_EQ(types[2].calculatePriority(), static_cast<std::uint32_t>(0xFFFFFFFFu * 100u) / 3u);
}

// The limit, 2008-05-14T19:22:40Z, can itself still be read, and one second later cannot. A file
// without a version is read, while a bare "2010" counts as later than the limit.
TEST(ResourceRecord, DriverVersionUpToTheLimit) {
  struct Case {
    std::optional<std::string> version;
    bool read;
  };
  const Case cases[] = {{std::nullopt, true},
                        {"2008-05-14T19:22:40Z", true},
                        {"2001-01-01T00:00:00Z", true},
                        {"2008-05-14T19:22:41Z", false},
                        {"2010", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version.value_or("none"));
    RecordFolder folder;
    Metadata m;
    m.driverVersion = c.version;
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    EXPECT_EQ(folder.read(m) != nullptr, c.read);
    EXPECT_EQ(log.text().find("VZKT Resource Driver is not capable of reading resource: ") != std::string::npos,
              !c.read);
  }
}

// Each broken file gives no record and one log line at its level.
TEST(ResourceRecord, BrokenFilesGiveNoRecord) {
  struct Case {
    const char* name;
    std::string fileName;
    std::function<std::vector<std::uint8_t>()> bytes;
    std::string line;
  };
  auto resource = [](const Metadata& m) {
    // Captures m by value, because the inner function runs later, when an argument such as
    // Metadata{} is already gone.
    return [m] {
      vestamar::test::ResourceFileWriter writer;
      writer.metadataXml(m.xml());
      return writer.build();
    };
  };
  Metadata noGuid;
  noGuid.guid = "";
  Metadata noTitle;
  // Neither a creator, a title of blanks nor an abbreviation alone counts as a title, so this list
  // leaves the record without one.
  noTitle.elements = {{"dc.creator", "Someone"}, {"dc.title", "   "}, {"dc.title.abbrev", "AB"}};
  Metadata otherDriver;
  otherDriver.driverGuid = "{00000000-0000-0000-0000-000000000000}";
  const Case cases[] = {
      {"not a container", "junk.qelhvr", [] { return vestamar::test::ResourceFileWriter::bytesOf("not a volume"); },
       "ERROR|VResource received IO exception ("},
      {"no metadata entry", "bare.qelhvr",
       [] {
         vestamar::test::ResourceFileWriter writer;
         writer.withoutMetadata();
         return writer.build();
       },
       "ERROR|VResource received IO exception (no entry named \"this.metadata.xml\""},
      {"metadata that does not parse", "torn.qelhvr",
       [] {
         vestamar::test::ResourceFileWriter writer;
         writer.metadataXml("<qel-resource><metadata>");
         return writer.build();
       },
       "ERROR|VResource received MetadataParsingError exception when attempting to read "},
      {"no guid", "noid.qelhvr", resource(noGuid), "WARNING|VResource could not determine a valid resourceID for "},
      {"no title", "notitle.qelhvr", resource(noTitle), "ERROR|VResource could not determine any titles in "},
      {"other driver", "driver.qelhvr", resource(otherDriver),
       "WARNING|VZKT Resource Driver is not capable of reading resource: "},
      {"ignored base name", "Ignored.QELHVR", resource(Metadata{}), "WARNING|BLACKLISTED RESOURCE: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vestamar::test::TempHome home;
    fs::path path = home.root() / c.fileName;
    vestamar::test::writeFile(path, c.bytes());
    vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
    // Each case passes the same ignored name, but only Ignored.QELHVR matches it, so the
    // comparison disregards letter case and the extension. That file has default metadata, which
    // leaves its name as the reason for the refusal.
    EXPECT_EQ(VResource::initWithPath(path.string(), {"ignored"}), nullptr);
    // The line of the message carries the level and the facility.
    const std::string text = log.text();
    // In "ERROR|VResource ..." the level is the first five characters and the message starts at
    // index 6, behind the bar.
    const std::string level = c.line.substr(0, c.line.find('|'));
    const std::size_t at = text.find(c.line.substr(level.size() + 1));
    ASSERT_NE(at, std::string::npos) << text;
    // Cuts out what stands before the message on its own line, so the level of another line cannot
    // satisfy the check. rfind gives npos when the message is on the first line, and the line then
    // starts at 0.
    const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::string prefix = text.substr(lineStart, at - lineStart);
    EXPECT_NE(prefix.find(" " + level + " "), std::string::npos) << text;
    EXPECT_NE(prefix.find(" Resource "), std::string::npos) << text;
  }
}

}  // namespace

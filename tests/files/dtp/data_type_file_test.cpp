/*
 * Builds small data files on disk, opens them through DataTypeFile or PericopeFile and checks what
 * comes back. A file here is a volume packed in zlib blocks: its header blob is XML whose ref
 * attribute names the main entry, and for pericopes the main document may in turn name a reference
 * index. The tests follow that chain from the header through the main entry to the index, and
 * break it at several links to pin which error appears and what state the handle keeps. The last
 * tests cover false size claims and the rule for entry names that come from outside.
 */
#include "files/dtp/data_type_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/dtp/pericope_file.h"
#include "files/efs/volume.h"
#include "files/input/file.h"
#include "files/input/mmap_file.h"
#include "files/io/exceptions.h"
#include "support/data_type_file_writer.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/heap_watch.h"
#include "support/temp_home.h"

namespace {

using vestamar::test::DataFileEntry;
using vestamar::test::writeDataTypeFile;

class DataFileTest : public ::testing::Test {
 protected:
  // The counter gives every call a new path, so a test can write a second file while a handle on
  // the first is still open.
  std::string write(const std::vector<std::uint8_t>& bytes) {
    std::string path = (home_.root() / ("data" + std::to_string(++count_) + ".dat")).string();
    vestamar::test::writeFile(path, bytes);
    return path;
  }
  std::string write(std::string_view header, const std::vector<DataFileEntry>& entries) {
    return write(writeDataTypeFile(header, entries));
  }

  // The seek matters because an entry keeps its position between reads, and a second request for
  // the main entry returns the same object.
  static std::string readAll(input::File& file) {
    std::string text(file.length(), '\0');
    file.seek(0);
    file.readBytes(text.data(), file.length());
    return text;
  }

  // Part of the fixture, so it outlives the file handles that are locals of a test body.
  vestamar::test::TempHome home_;
  int count_ = 0;
};

// A document longer than several zlib blocks, so reading it crosses blocks.
std::string longDocument() {
  // Comes to 8,326 bytes: 24 for the opening tag, 8,290 for the 200 books and 12 for the closing
  // tag.
  std::string doc = "<data-type name=\"bible\">";
  for (int i = 0; i < 200; ++i) doc += "<book n=\"" + std::to_string(i) + "\">Genesis to Revelation</book>";
  return doc + "</data-type>";
}

TEST_F(DataFileTest, MainEntryIsTheOneRefNamesWithoutRegardToCase) {
  const std::string document = longDocument();
  const std::string header = R"(<dtf name="Bible" ref="Main/Bible.XML" version="3"/>)";
  // The main entry stands second, so taking the first entry instead of following ref would fail.
  // Its case differs from the ref as well.
  const std::vector<DataFileEntry> entries = {{"other.xml", "<other/>"}, {"main/bible.xml", document}};
  // Without a prefix, and with the volume's header and entry lists stored
  // in the prefix.
  for (vestamar::test::VzcsLayout layout : {vestamar::test::VzcsLayout{0, 9}, vestamar::test::VzcsLayout{300, 10}}) {
    SCOPED_TRACE(layout.prefixLength);
    DataTypeFile file(write(writeDataTypeFile(header, entries, layout)).c_str());
    EXPECT_EQ(readAll(file.mainEntry()), document);
    // Comparing addresses shows that the second request hands out the entry already found rather
    // than a new one.
    EXPECT_EQ(&file.mainEntry(), &file.mainEntry());
    // The lookup ignores case, but the attributes keep the spelling of the header.
    EXPECT_EQ(file.attributes(), (std::map<std::string, std::string>{
                                     {"name", "Bible"}, {"ref", "Main/Bible.XML"}, {"version", "3"}}));
    EXPECT_EQ(readAll(file.findEntry("/OTHER.xml")), "<other/>");
    EXPECT_THROW(file.findEntry("missing.xml"), efs::EntryNotFoundError);
  }
}

// The three headers lack ref in different ways: another attribute only, text that does not parse,
// and no attributes. Opening succeeds for each, and the error comes only when the main entry is
// requested.
TEST_F(DataFileTest, HeaderWithoutRefIsAnAssertionError) {
  for (const char* header : {"<dtf name=\"x\"/>", "not xml at all", "<dtf/>"}) {
    SCOPED_TRACE(header);
    DataTypeFile file(write(header, {{"a.xml", "<a/>"}}).c_str());
    try {
      file.mainEntry();
      ADD_FAILURE() << "found a main entry";
    } catch (const util::RuntimeError& e) {
      EXPECT_STREQ(e.expression(), "ref != this->attrs_.end()");
    }
    // Still unknown, so the next request fails the same way.
    EXPECT_THROW(file.mainEntry(), util::RuntimeError);
  }
}

// Here ref exists but leads nowhere, which gives a different error type from a header without ref.
// The constructor still succeeds.
TEST_F(DataFileTest, RefNamingNoEntryIsEntryNotFound) {
  DataTypeFile file(write(R"(<dtf ref="gone.xml"/>)", {{"a.xml", "<a/>"}}).c_str());
  EXPECT_THROW(file.mainEntry(), efs::EntryNotFoundError);
}

TEST_F(DataFileTest, OpenErrorsOfTheLayersPropagate) {
  DataTypeFile unopened;
  // On a handle that was never opened, asking for the main entry throws, while the attributes are
  // simply empty.
  EXPECT_THROW(unopened.mainEntry(), util::RuntimeError);
  EXPECT_TRUE(unopened.attributes().empty());

  // A volume that is not wrapped in a zlib block file.
  const auto bare = vestamar::test::EfsWriter().headerBlob({'<', 'a', '/', '>'}).file("a", "a").build();
  EXPECT_THROW(DataTypeFile(write(bare).c_str()), io::SignatureError);
  // A zlib block file whose content is not a volume.
  const std::vector<std::uint8_t> text(300, 'x');
  // The packing itself is valid, so the outer signature passes and the error comes from the volume
  // signature inside.
  EXPECT_THROW(DataTypeFile(write(vestamar::test::writeVzcs(text)).c_str()), io::SignatureError);
  EXPECT_THROW(DataTypeFile((home_.root() / "missing.dat").string().c_str()), io::FileSysError);

  // Reopening on a bad file leaves the handle closed.
  DataTypeFile file(write(R"(<dtf ref="a.xml"/>)", {{"a.xml", "<a/>"}}).c_str());
  // The handle held a good file with a valid ref before this call. That mainEntry then throws
  // shows the old file is not kept as a fallback.
  EXPECT_THROW(file.open(write(bare).c_str()), io::SignatureError);
  EXPECT_THROW(file.mainEntry(), util::RuntimeError);
}

TEST_F(DataFileTest, PericopeReferenceIndexIsFoundThroughTheMainDocument) {
  // The path differs in case from the stored index/refs.bin, so the index lookup has to ignore
  // case just as the ref lookup does.
  const std::string main = R"(<pericopes><reference-index path="Index/Refs.bin"/><set id="1"/></pericopes>)";
  PericopeFile file(
      write(R"(<pericope-file ref="pericopes.xml"/>)", {{"pericopes.xml", main}, {"index/refs.bin", "RIDX"}})
          .c_str());
  ASSERT_NE(file.referenceIndexEntry(), nullptr);
  EXPECT_EQ(readAll(*file.referenceIndexEntry()), "RIDX");
  // Finding the index means parsing the main document, yet the entry must be left at its start, or
  // a caller reading on from the current position would miss the text.
  EXPECT_EQ(file.mainEntry().position(), 0u);
  EXPECT_EQ(readAll(file.mainEntry()), main);
  EXPECT_EQ(readAll(file.findEntry("index/REFS.bin")), "RIDX");
}

TEST_F(DataFileTest, PericopeWithoutReferenceIndex) {
  PericopeFile file(write(R"(<p ref="p.xml"/>)", {{"p.xml", "<pericopes><set/></pericopes>"}}).c_str());
  EXPECT_EQ(readAll(file.mainEntry()), "<pericopes><set/></pericopes>");
  // A null pointer says the document names no index. That is a normal result, unlike a named index
  // that is missing.
  EXPECT_EQ(file.referenceIndexEntry(), nullptr);
}

TEST_F(DataFileTest, PericopeReferenceIndexNamingAMissingEntry) {
  PericopeFile file(write(R"(<p ref="p.xml"/>)", {{"p.xml", R"(<pericopes><reference-index path="nope"/></pericopes>)"}})
                        .c_str());
  // Only the first request reports the missing entry; the one after it returns null. A caller that
  // swallows the exception can no longer tell this file from one without an index.
  EXPECT_THROW(file.referenceIndexEntry(), efs::EntryNotFoundError);
  // The main entry was kept: no second parse, and no reference index.
  EXPECT_EQ(file.referenceIndexEntry(), nullptr);
  EXPECT_EQ(readAll(file.mainEntry()).substr(0, 11), "<pericopes>");
}

}  // namespace

namespace {

// A 13 KB file whose zlib block header claims 1 GiB: neither the volume's
// header blob nor the main document may be allocated at the size claimed.
TEST_F(DataFileTest, ClaimedContentCostsOnlyWhatInflates) {
  using vestamar::test::ClaimingPart;
  using vestamar::test::HeapWatch;
  // 64 MiB is a sixteenth of the 1 GiB claimed, which leaves ample room for ordinary allocations
  // while an allocation at the claimed size would exceed it.
  constexpr std::uint64_t kPeakLimit = 64ull << 20;
  struct Case {
    const char* part;
    ClaimingPart claiming;
    // The header blob is read while the file is opened, so constructing the handle is enough to
    // fail. The main document is reached only through mainEntry.
    std::function<void(const std::string&)> open;
  } cases[] = {
      {"header blob", ClaimingPart::kHeaderBlob, [](const std::string& path) { DataTypeFile file(path.c_str()); }},
      {"main document", ClaimingPart::kMainDocument,
       [](const std::string& path) {
         PericopeFile file(path.c_str());
         file.mainEntry();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const std::vector<std::uint8_t> bytes = vestamar::test::writeClaimingDataFile(c.claiming);
    ASSERT_LT(bytes.size(), 16'000u);
    const std::string path = write(bytes);
    // Created after the file has been built and written, directly before the open it is meant to
    // measure.
    HeapWatch heap;
    EXPECT_THROW(c.open(path), io::Exception);
    // Where heap figures are not available, the test still requires the exception.
    if (HeapWatch::available()) {
      EXPECT_LT(heap.peakBytes(), kPeakLimit);
    }
  }
}

}  // namespace

namespace {

// One rule for every entry name that comes from outside: a definition's
// script path and a page's OpenStream read through it alike.
TEST_F(DataFileTest, EntriesNamedFromOutsideAreReadByOneRule) {
  using Failure = DataTypeEntryText::Failure;
  // "../x.js" exists as an entry name so that a refusal is the rule's, never
  // a missing entry.
  const std::string path = write(R"(<dtf name="T" ref="main.xml" version="1"/>)", {{"main.xml", "<t/>"},
                                                                                   {"scripts/x.js", "var x = 1;"},
                                                                                   {"../x.js", "outside"},
                                                                                   {"latin1.txt", "caf\xE9"},
                                                                                   {"big.txt", std::string(100, 'b')}});
  // Two dots are refused only as a whole path component, so a..b.js is a proper name that merely
  // has no entry. The name with a zero inside needs its explicit length of 17 (12 + 1 + 4); as a
  // plain literal it would end at the zero and read as the valid scripts/x.js.
  const struct {
    std::string name;
    Failure failure;
    const char* text;
  } cases[] = {
      {"scripts/x.js", Failure::kNone, "var x = 1;"},
      {"SCRIPTS/X.JS", Failure::kNone, "var x = 1;"},
      {"main.xml", Failure::kNone, "<t/>"},
      {"a..b.js", Failure::kNoEntry, nullptr},
      {"absent.js", Failure::kNoEntry, nullptr},
      {"../x.js", Failure::kRefusedName, nullptr},
      {"scripts/../../x.js", Failure::kRefusedName, nullptr},
      {"scripts/..", Failure::kRefusedName, nullptr},
      {"/x.js", Failure::kRefusedName, nullptr},
      {"a\\b.js", Failure::kRefusedName, nullptr},
      {std::string("scripts/x.js\0.txt", 17), Failure::kRefusedName, nullptr},
      {"", Failure::kRefusedName, nullptr},
      {"latin1.txt", Failure::kNotUtf8, nullptr},
      {"big.txt", Failure::kTooLarge, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit of 99 is one byte less than big.txt holds, while the other contents stay far below
    // it.
    const DataTypeEntryText read = ReadDataTypeEntry(path, c.name, 99);
    EXPECT_EQ(read.failure, c.failure);
    EXPECT_EQ(read.text.has_value(), c.text != nullptr);
    if (c.text && read.text) {
      EXPECT_EQ(*read.text, c.text);
    }
    // Refusal depends on the name alone: names that are absent, too large or not UTF-8 still count
    // as entry names.
    EXPECT_EQ(IsDataTypeEntryName(c.name), c.failure != Failure::kRefusedName);
  }
  // The entry name is valid in both calls, so the failure can only come from the file path.
  EXPECT_EQ(ReadDataTypeEntry(path + ".missing", "main.xml").failure, Failure::kFileUnreadable);
  EXPECT_EQ(ReadDataTypeEntry("", "main.xml").failure, Failure::kFileUnreadable);
}

}  // namespace

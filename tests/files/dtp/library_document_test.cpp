/*
 * Writes library files in packed, plain and broken forms and checks how ReadLibraryDocument and
 * ReadLibraryFileEntry report them. A result carries either the document's bytes or a failure
 * kind; an unrecognised file also gives its first word and the layer where that word was found,
 * and the other failures tested give a reason. Packed files are searched for their index entry,
 * while plain XML is returned whole if the caller accepts it.
 */
#include "files/dtp/library_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/company_file_writer.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "support/vzcs_writer.h"

namespace {

namespace fs = std::filesystem;
using dtp::LibraryDocument;
using dtp::PlainXml;
using dtp::ReadLibraryDocument;
using vestamar::test::BrokenLibraryFile;

// Packs four characters with the first in the lowest byte, as a little-endian read of a file's
// start would: "RIFF" gives 0x46464952. The array of 5 counts the terminating zero. The last byte
// is widened to an unsigned type before the shift by 24, which could otherwise reach the sign bit
// of int.
constexpr std::uint32_t Word(const char (&text)[5]) {
  return static_cast<std::uint8_t>(text[0]) | static_cast<std::uint8_t>(text[1]) << 8 |
         static_cast<std::uint8_t>(text[2]) << 16 | std::uint32_t{static_cast<std::uint8_t>(text[3])} << 24;
}

class LibraryDocumentTest : public ::testing::Test {
 protected:
  std::string write(const std::vector<std::uint8_t>& bytes) {
    const fs::path path = home_.root() / ("file" + std::to_string(++count_) + ".qelcmp");
    vestamar::test::writeFile(path, bytes);
    return path.string();
  }
  std::string write(const std::string& text) { return write(std::vector<std::uint8_t>(text.begin(), text.end())); }

  vestamar::test::TempHome home_;
  int count_ = 0;
};

TEST_F(LibraryDocumentTest, ReadsTheIndexEntryWhateverItsCase) {
  const std::string document = vestamar::test::companyDocument("acme", {{"en", "Acme", "", "", ""}});
  for (const char* name : {"Index.xml", "INDEX.XML", "/index.xml"}) {
    SCOPED_TRACE(name);
    // The index is the second entry, so it must be found by name and not by place.
    const auto file = write(vestamar::test::writeVzcs(
        vestamar::test::EfsWriter().file("other.xml", "<other/>").file(name, document).build(), {0, 6}));
    // The plain XML setting must make no difference to a packed file.
    for (PlainXml plain : {PlainXml::kAccepted, PlainXml::kRefused}) {
      const LibraryDocument read = ReadLibraryDocument(file, plain);
      ASSERT_TRUE(read.ok()) << read.reason;
      EXPECT_EQ(read.bytes, document);
    }
  }
}

TEST_F(LibraryDocumentTest, ReadsOtherEntriesOfPackedFilesOnly) {
  const auto packed = write(vestamar::test::packedLibraryFile("<qel-company name=\"a\"/>"));
  const LibraryDocument logo = dtp::ReadLibraryFileEntry(packed, "/LOGO.png");
  ASSERT_TRUE(logo.ok()) << logo.reason;
  // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
  EXPECT_EQ(logo.bytes.substr(1, 3), "PNG");
  const LibraryDocument missing = dtp::ReadLibraryFileEntry(packed, "other.png");
  // The failure kind is shared with a missing index, so the reason has to name the entry that was
  // sought.
  EXPECT_EQ(missing.failure, LibraryDocument::Failure::kNoIndex);
  EXPECT_NE(missing.reason.find("other.png"), std::string::npos);
  const auto plain = write(std::string("<?xml version=\"1.0\"?><a/>"));
  // Plain XML has no entries, so asking for Index.xml does not fall back to the text itself.
  EXPECT_EQ(dtp::ReadLibraryFileEntry(plain, "Index.xml").failure, LibraryDocument::Failure::kUnrecognised);
}

TEST_F(LibraryDocumentTest, PlainXmlOnlyWhereAccepted) {
  const std::string text = "<?xml version=\"1.0\"?><data-file name=\"a\"/>";
  const auto file = write(text);
  const LibraryDocument accepted = ReadLibraryDocument(file, PlainXml::kAccepted);
  ASSERT_TRUE(accepted.ok());
  EXPECT_EQ(accepted.bytes, text);
  const LibraryDocument refused = ReadLibraryDocument(file, PlainXml::kRefused);
  EXPECT_EQ(refused.failure, LibraryDocument::Failure::kUnrecognised);
  EXPECT_EQ(refused.signature, Word("<?xm"));
  EXPECT_TRUE(refused.bytes.empty());
}

// Each broken form fails in its own way and hands out no bytes; the word of
// a short file is read no further than its end.
TEST_F(LibraryDocumentTest, BrokenFilesFailWithTheirReason) {
  using Failure = LibraryDocument::Failure;
  struct Case {
    BrokenLibraryFile kind;
    Failure failure;
    std::uint32_t signature;  // for kUnrecognised
    LibraryDocument::Layer layer;
  };
  // Short files fill the word from the low end and leave the rest zero: three bytes V, Z, C give
  // 0x435A56, and an empty file gives 0. For a packed file that holds something else, the word
  // comes from the unpacked content, which is why its layer is kPacked.
  const Case cases[] = {
      {BrokenLibraryFile::kPackedOtherThanVolume, Failure::kUnrecognised, Word("RIFF"),
       LibraryDocument::Layer::kPacked},
      {BrokenLibraryFile::kVolumeWithoutIndex, Failure::kNoIndex, 0, {}},
      {BrokenLibraryFile::kDamagedPacking, Failure::kDamaged, 0, {}},
      {BrokenLibraryFile::kDamagedVolume, Failure::kDamaged, 0, {}},
      {BrokenLibraryFile::kEmpty, Failure::kUnrecognised, 0, LibraryDocument::Layer::kFile},
      {BrokenLibraryFile::kOneByte, Failure::kUnrecognised, 'V', LibraryDocument::Layer::kFile},
      {BrokenLibraryFile::kThreeBytes, Failure::kUnrecognised, 'V' | 'Z' << 8 | 'C' << 16,
       LibraryDocument::Layer::kFile},
      {BrokenLibraryFile::kOtherSignature, Failure::kUnrecognised, Word("JUNK"), LibraryDocument::Layer::kFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vestamar::test::describe(c.kind));
    // Plain XML is accepted here, so no failure can be blamed on that setting.
    const LibraryDocument read =
        ReadLibraryDocument(write(vestamar::test::brokenLibraryFile(c.kind)), PlainXml::kAccepted);
    EXPECT_EQ(read.failure, c.failure);
    EXPECT_TRUE(read.bytes.empty());
    // The signature and layer in the table count only for unrecognised files; in the other rows
    // they are placeholders that are not compared.
    if (c.failure == Failure::kUnrecognised) {
      EXPECT_EQ(read.signature, c.signature);
      EXPECT_EQ(read.layer, c.layer);
    } else {
      EXPECT_FALSE(read.reason.empty());
    }
  }
}

TEST_F(LibraryDocumentTest, WhatIsNoFileIsNotRead) {
  fs::create_directories(home_.root() / "folder.qelcmp");
  const fs::path missing = home_.root() / "missing.qelcmp";
  // The link's target does not exist, and creating a link does not require it to. The name is
  // present in the folder but resolves to nothing.
  fs::create_symlink(missing, home_.root() / "dangling.qelcmp");
  for (const fs::path& path : {home_.root() / "folder.qelcmp", missing, home_.root() / "dangling.qelcmp"}) {
    SCOPED_TRACE(path.filename().string());
    const LibraryDocument read = ReadLibraryDocument(path.string(), PlainXml::kAccepted);
    EXPECT_EQ(read.failure, LibraryDocument::Failure::kNotAFile);
    EXPECT_FALSE(read.reason.empty());
  }
}

TEST_F(LibraryDocumentTest, ADocumentAboveTheLimitIsNotRead) {
  // The document is 228 bytes long (21 + 3 + 200 + 4). A limit of 100 refuses it, and a limit of
  // exactly 228 reads it whole, so the limit is inclusive for packed and plain files alike.
  const std::string document = "<?xml version=\"1.0\"?><a>" + std::string(200, 'x') + "</a>";
  const auto packed = write(vestamar::test::packedLibraryFile(document));
  const auto plain = write(document);
  for (const std::string& file : {packed, plain}) {
    EXPECT_EQ(ReadLibraryDocument(file, PlainXml::kAccepted, 100).failure, LibraryDocument::Failure::kTooLarge);
    EXPECT_EQ(ReadLibraryDocument(file, PlainXml::kAccepted, document.size()).bytes, document);
  }
}

}  // namespace

/*
 * Builds resource containers with a writer, opens them with qel::ResourceFile and checks which
 * entries it hands out. Opening reads the container only; the XML metadata is parsed when an entry
 * is first requested, so faulty metadata shows up at the request and not in the constructor. The
 * manifest in that XML decides which stored entry serves as content, index and search index. Later
 * tests follow the state kept between requests: what survives a failed parse, what is tried again,
 * and what close and open do to it.
 */
#include "files/resfile/resource_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/efs/volume.h"
#include "files/input/file.h"
#include "files/io/exceptions.h"
#include "support/efs_writer.h"
#include "support/files.h"
#include "support/resource_file_writer.h"
#include "support/temp_home.h"

namespace {

using vestamar::test::EfsWriter;
using vestamar::test::ResourceFileWriter;
using vestamar::test::TempHome;
using vestamar::test::writeFile;

// Supplies fresh container files and the XML around a manifest. The containers live in a temporary
// home that the fixture owns.
class ResourceFileTest : public ::testing::Test {
 protected:
  // The counter gives each call its own path, so a test can write a second container without
  // overwriting one that is still open.
  std::string write(const std::vector<std::uint8_t>& bytes) {
    std::string path = (home_.root() / ("resource" + std::to_string(++count_) + ".vsr")).string();
    writeFile(path, bytes);
    return path;
  }
  std::string write(const ResourceFileWriter& writer) { return write(writer.build()); }

  // Reads from the current position but asks for the full length, so the entry must stand at 0; a
  // second call needs a seek first. The null check is an EXPECT with an early return because
  // ASSERT macros cannot be used in a function that returns a value.
  static std::string readAll(input::File* file) {
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    std::string text(file->length(), '\0');
    file->readBytes(text.data(), file->length());
    return text;
  }

  // The metadata argument goes in front of the manifest as a sibling element and must bring its
  // own tags.
  static std::string manifest(const std::string& items, const std::string& metadata = "") {
    return "<qel-resource>" + metadata + "<manifest>" + items + "</manifest></qel-resource>";
  }

  TempHome home_;
  int count_ = 0;
};

TEST_F(ResourceFileTest, HandsOutTheEntriesTheManifestNames) {
  qel::ResourceFile file(write(ResourceFileWriter()).c_str());
  EXPECT_EQ(readAll(file.contentEntry()), "content bytes");
  EXPECT_EQ(readAll(file.indexEntry()), "index bytes");
  EXPECT_EQ(readAll(file.searchIndexEntry()), "search index bytes");
  std::string metadata = readAll(file.metadataEntry());
  EXPECT_NE(metadata.find("<qel-resource>"), std::string::npos);
  // Entries start at position 0 after parsing.
  file.contentEntry()->seek(0);
  // The length must be unaffected by the entry having been read to its end.
  EXPECT_EQ(file.metadataEntry()->length(), metadata.size());
}

TEST_F(ResourceFileTest, ManifestNamesIgnoreCaseAndLeadingSlash) {
  ResourceFileWriter writer;
  // The stored content name and all three manifest names differ in case or by a leading slash, so
  // the lookup must level both sides and not just lower the manifest's spelling.
  writer.contentName = "Content.VSF";
  writer.metadataXml(manifest("<file type='vsf' name='/content.vsf'/><file type='vix' name='CONTENT.vix'/>"
                              "<search-index name='/CONTENT.IDX'/>"));
  qel::ResourceFile file(write(writer).c_str());
  EXPECT_EQ(readAll(file.contentEntry()), "content bytes");
  EXPECT_EQ(readAll(file.indexEntry()), "index bytes");
  EXPECT_EQ(readAll(file.searchIndexEntry()), "search index bytes");
}

TEST_F(ResourceFileTest, FirstContentFileInDocumentOrderIsUsed) {
  ResourceFileWriter writer;
  writer.extraEntry("other.vsf", ResourceFileWriter::bytesOf("other content"));
  // The index comes first and other.vsf before content.vsf, so the choice must go by type and then
  // by order, not by position alone or by the usual name.
  writer.metadataXml(manifest("<file type='vix' name='content.vix'/><file type='vsf' name='other.vsf'/>"
                              "<file type='vsf' name='content.vsf'/><search-index name='content.idx'/>"));
  qel::ResourceFile file(write(writer).c_str());
  EXPECT_EQ(readAll(file.contentEntry()), "other content");
}

TEST_F(ResourceFileTest, CoverPicture) {
  ResourceFileWriter good;
  // Names the cover in the metadata; the entry itself has to be added separately. The next case
  // leaves that second step out.
  good.coverPath = "cover.png";
  good.extraEntry("cover.png", ResourceFileWriter::bytesOf("png"));
  EXPECT_NO_THROW(qel::ResourceFile(write(good).c_str()).contentEntry());

  ResourceFileWriter missing;
  missing.coverPath = "cover.png";
  qel::ResourceFile missingFile(write(missing).c_str());
  try {
    // A missing cover fails the request for the content, although the content entry exists: the
    // whole metadata is checked before an entry is handed out.
    missingFile.contentEntry();
    FAIL() << "no error";
  } catch (const efs::EntryNotFoundError& e) {
    EXPECT_EQ(e.name(), "cover.png");
  }

  // Only the first front cover counts; other image types are ignored.
  ResourceFileWriter other;
  // An empty path is an error for a front cover, so this passes only because the type is looked at
  // before the path.
  other.metadataXml(manifest("<file type='vsf' name='content.vsf'/><file type='vix' name='content.vix'/>"
                             "<search-index name='content.idx'/>",
                             "<metadata><image type='back-cover' path=''/></metadata>"));
  EXPECT_NO_THROW(qel::ResourceFile(write(other).c_str()).contentEntry());
}

TEST_F(ResourceFileTest, MetadataErrorsNameTheirPaths) {
  // Valid manifest pieces. Most rows below leave out or damage one of them and keep the rest, so
  // the reported path can only come from that piece.
  const std::string vsf = "<file type='vsf' name='content.vsf'/>";
  const std::string vix = "<file type='vix' name='content.vix'/>";
  const std::string search = "<search-index name='content.idx'/>";
  // The path tells where the search failed. XML that cannot be parsed and a wrong root both report
  // the root's name without a slash. For the file types a missing element and a missing name give
  // the same path, while the search index has separate paths for the element and its attribute.
  struct Case {
    std::string xml;
    const char* path;
  } cases[] = {
      {"not xml at all", "qel-resource"},
      {"<qel-resource><manifest>", "qel-resource"},
      {"<other-root/>", "qel-resource"},
      {"<qel-resource/>", "/qel-resource/manifest"},
      {"<qel-resource><metadata><manifest/></metadata></qel-resource>", "/qel-resource/manifest"},
      {manifest(vix + search), "/qel-resource/manifest/file[@type='vsf']/@name"},
      {manifest("<file type='vsf'/>" + vix + search), "/qel-resource/manifest/file[@type='vsf']/@name"},
      {manifest(vsf + search), "/qel-resource/manifest/file[@type='vix']/@name"},
      {manifest(vsf + vix), "/qel-resource/manifest/search-index"},
      {manifest(vsf + vix + "<search-index name=''/>"), "/qel-resource/manifest/search-index/@name"},
      {manifest(vsf + vix + "<search-index/>"), "/qel-resource/manifest/search-index/@name"},
      {manifest(vsf + vix + search, "<metadata><image type='front-cover' path=''/></metadata>"),
       "/qel-resource/metadata/image/@path"},
      {manifest(vsf + vix + search, "<metadata><image type='front-cover'/></metadata>"),
       "/qel-resource/metadata/image/@path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ResourceFileWriter writer;
    writer.metadataXml(c.xml);
    // Stands outside the try block because opening must succeed even with unusable metadata.
    qel::ResourceFile file(write(writer).c_str());
    try {
      file.contentEntry();
      ADD_FAILURE() << "no error";
    } catch (const qel::ResourceFile::MetadataParsingError& e) {
      EXPECT_EQ(e.path(), c.path);
      EXPECT_NE(std::string(e.what()).find("Assertion"), std::string::npos);
    }
  }
}

TEST_F(ResourceFileTest, AfterAFailedParseTheEntriesFoundBeforeRemain) {
  ResourceFileWriter writer;
  // The search index is missing, so parsing finds the content and the index before it fails.
  writer.metadataXml(manifest("<file type='vsf' name='content.vsf'/><file type='vix' name='content.vix'/>"));
  qel::ResourceFile file(write(writer).c_str());
  EXPECT_THROW(file.searchIndexEntry(), qel::ResourceFile::MetadataParsingError);
  // The second request neither parses again nor throws; it returns null for the entry that was not
  // found. Callers must therefore check for null after an earlier failure.
  EXPECT_EQ(file.searchIndexEntry(), nullptr);
  EXPECT_EQ(readAll(file.contentEntry()), "content bytes");
  EXPECT_EQ(readAll(file.indexEntry()), "index bytes");
  EXPECT_NE(file.metadataEntry(), nullptr);
}

TEST_F(ResourceFileTest, MissingEntriesThrowNamingThem) {
  // Without the metadata entry there is nothing to parse, so even a request for the metadata
  // itself throws, naming the entry looked for.
  qel::ResourceFile noMetadata(write(ResourceFileWriter().withoutMetadata()).c_str());
  try {
    noMetadata.metadataEntry();
    FAIL() << "no error";
  } catch (const efs::EntryNotFoundError& e) {
    EXPECT_EQ(e.name(), "this.metadata.xml");
  }
  // Not remembered: the next request tries again.
  EXPECT_THROW(noMetadata.contentEntry(), efs::EntryNotFoundError);

  // The metadata is present here but names entries that the container lacks. Content is the first
  // one reported.
  qel::ResourceFile noContent(write(ResourceFileWriter().withoutEntries()).c_str());
  try {
    noContent.contentEntry();
    FAIL() << "no error";
  } catch (const efs::EntryNotFoundError& e) {
    EXPECT_EQ(e.name(), "content.vsf");
  }
}

TEST_F(ResourceFileTest, XhtmlInTheMetadataDoesNotHideTheManifest) {
  ResourceFileWriter writer;
  // The div sets a default namespace for itself and its children only. The manifest lies outside
  // it and must still be found by its plain name.
  writer.metadataXml(
      "<qel-resource><metadata><description><div xmlns='http://www.w3.org/1999/xhtml'>About</div>"
      "</description></metadata><manifest><file type='vsf' name='content.vsf'/>"
      "<file type='vix' name='content.vix'/><search-index name='content.idx'/></manifest></qel-resource>");
  qel::ResourceFile file(write(writer).c_str());
  EXPECT_EQ(readAll(file.contentEntry()), "content bytes");
}

TEST_F(ResourceFileTest, OpenErrors) {
  EXPECT_THROW(qel::ResourceFile((home_.root() / "missing.vsr").c_str()), io::FileSysError);
  // A well-formed container with another signature, so that the signature alone causes the
  // refusal.
  EXPECT_THROW(qel::ResourceFile(write(EfsWriter().signature("ZIP!").file("x", "1").build()).c_str()),
               io::SignatureError);
  std::vector<std::uint8_t> truncated = ResourceFileWriter().build();
  // Forty bytes keep the start of the file but cut off data that opening needs, so the overrun
  // comes from the constructor and not from a later read.
  truncated.resize(40);
  EXPECT_THROW(qel::ResourceFile(write(truncated).c_str()), io::OverrunError);
}

TEST_F(ResourceFileTest, NotOpenAndClosed) {
  qel::ResourceFile none;
  // With no container open, a request throws and does not return null.
  EXPECT_THROW(none.contentEntry(), util::RuntimeError);

  qel::ResourceFile file(write(ResourceFileWriter()).c_str());
  // The pointer is used after close(), so the entry object must outlive the closing; only its
  // reads fail. The resource file owns the entry and the caller never deletes it.
  input::File* content = file.contentEntry();
  file.close();
  char byte = 0;
  EXPECT_THROW(content->readBytes(&byte, 1), io::Exception);
}

TEST_F(ResourceFileTest, ReopeningStartsOver) {
  ResourceFileWriter broken;
  broken.metadataXml("<qel-resource/>");
  qel::ResourceFile file(write(broken).c_str());
  EXPECT_THROW(file.contentEntry(), qel::ResourceFile::MetadataParsingError);
  // Opens over the failed container without closing it first. The remembered failure has to be
  // dropped, or this request would return null as a repeated request does after a failed parse.
  file.open(write(ResourceFileWriter()).c_str());
  EXPECT_EQ(readAll(file.contentEntry()), "content bytes");
}

}  // namespace

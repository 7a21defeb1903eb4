/*
 * Builds small resource files on disk, opens them through CEfsResource and checks what the object
 * then reports about metadata, manifest entries and search-index version. The fixture tests mostly
 * fill a ResourceFileWriter, pass it to write() and hand the returned path to Open. Refusals take
 * three forms: a return of 1 for a path that is absent or a folder, a thrown long for a null or
 * empty path, and a thrown MetadataParsingError for an incomplete manifest. The last two tests
 * call the version parser and the attribute reader directly, without a file.
 */
#include "resource/efs/efs_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/com/check.h"
#include "core/com/component.h"
#include "core/unicode/utf8.h"
#include "files/resfile/resource_file.h"
#include "support/files.h"
#include "support/resource_file_writer.h"
#include "support/temp_home.h"

namespace {

using ResUtil::CEfsResource;
using vestamar::test::ResourceFileWriter;

// The container alone, with the stock answers' defaults.
class PlainEfsResource final : public Component<PlainEfsResource, IQelResource, IQelHasMetadata>,
                               public CEfsResource {};
using vestamar::test::TempHome;

std::string EfsNarrow(const unicode::ustring& text) {
  return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size());
}
unicode::ustring Widen(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// The root attributes are pasted straight after the element name, so a non-empty value must start
// with a space. The search index lands inside the manifest after both file items; passing an empty
// one would give a manifest that Open rejects.
std::string MetadataWith(const std::string& rootAttributes, const std::string& inner, const std::string& searchIndex) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><qel-resource" + rootAttributes + ">" + inner +
         "<manifest><file type=\"vsf\" name=\"content.vsf\"/><file type=\"vix\" name=\"content.vix\"/>" +
         searchIndex + "</manifest></qel-resource>";
}

class EfsResourceTest : public ::testing::Test {
 protected:
  // Unnamed files are numbered (resource1.qelres, resource2.qelres), so repeated calls in one test
  // do not overwrite each other. A name may contain folders, which are created first.
  unicode::ustring write(const ResourceFileWriter& writer, const std::string& name = "") {
    std::filesystem::path path = home_.root() / (name.empty() ? "resource" + std::to_string(++count_) + ".qelres" : name);
    std::filesystem::create_directories(path.parent_path());
    vestamar::test::writeFile(path.string(), writer.build());
    return Widen(path.string());
  }

  TempHome home_;
  int count_ = 0;
};

TEST_F(EfsResourceTest, OpensAndAnswersItsMetadata) {
  ResourceFileWriter writer;
  writer.metadataXml(MetadataWith(
      " guid=\"LLS:KJV\" version=\"2008-04-01T12:00:00Z\" name=\"KJV\" creator=\"Vestamar\" owner=\"VM\"",
      "<header><title xml:lang=\"en\">king james version</title><sort-title>KJV Bible</sort-title></header>"
      "<metadata><navigation-types/></metadata>",
      "<search-index name=\"content.idx\" version=\"3\"/>"));
  PlainEfsResource resource;
  // The temporary string from write() lives until the end of the full expression, so the pointer
  // stays valid for the whole Open call.
  ASSERT_EQ(resource.Open(write(writer).c_str()), 0);
  // The title is stored in lower case and comes back capitalised, while the sort title is returned
  // as written.
  EXPECT_EQ(EfsNarrow(resource.GetTitleText()), "King James Version");
  EXPECT_EQ(EfsNarrow(resource.GetSortTitleText()), "KJV Bible");
  EXPECT_EQ(EfsNarrow(resource.GetResourceIDText()), "LLS:KJV");
  EXPECT_EQ(EfsNarrow(resource.GetRootAttributeText(u"version")), "2008-04-01T12:00:00Z");
  EXPECT_EQ(EfsNarrow(resource.GetRootAttributeText(u"name")), "KJV");
  EXPECT_EQ(EfsNarrow(resource.GetRootAttributeText(u"creator")), "Vestamar");
  EXPECT_EQ(EfsNarrow(resource.GetRootAttributeText(u"owner")), "VM");
  EXPECT_EQ(resource.searchIndexVersion(), 3);
  EXPECT_FALSE(resource.metadataElement().IsNull());
  ASSERT_NE(resource.contentEntry(), nullptr);
  ASSERT_NE(resource.indexEntry(), nullptr);
  ASSERT_NE(resource.searchIndexEntry(), nullptr);
  ASSERT_NE(resource.metadataEntry(), nullptr);
  EXPECT_EQ(resource.metadataEntry()->position(), 0u);
  // No content was set on the writer, so the length must match its default content bytes.
  EXPECT_EQ(resource.contentEntry()->length(), ResourceFileWriter::bytesOf("content bytes").size());
}

// The writer's default file has a complete manifest, so it opens, but it has no titles, root
// attributes or metadata element. Absent texts must read as empty instead of failing.
TEST_F(EfsResourceTest, MissingItemsReadAsEmptyAndVersionStaysZero) {
  PlainEfsResource resource;
  ASSERT_EQ(resource.Open(write(ResourceFileWriter()).c_str()), 0);
  EXPECT_EQ(resource.searchIndexVersion(), 0);
  EXPECT_TRUE(resource.GetTitleText().empty());
  EXPECT_TRUE(resource.GetSortTitleText().empty());
  EXPECT_TRUE(resource.GetResourceIDText().empty());
  EXPECT_TRUE(resource.GetRootAttributeText(u"owner").empty());
  EXPECT_TRUE(resource.metadataElement().IsNull());
}

TEST_F(EfsResourceTest, SortTitleFallsBackToTheTitle) {
  ResourceFileWriter writer;
  writer.metadataXml(MetadataWith("", "<header><title>Matthew Henry</title></header>",
                                  "<search-index name=\"content.idx\"/>"));
  PlainEfsResource resource;
  ASSERT_EQ(resource.Open(write(writer).c_str()), 0);
  EXPECT_EQ(EfsNarrow(resource.GetSortTitleText()), "Matthew Henry");
}

TEST_F(EfsResourceTest, PathsBeyondAsciiOpen) {
  PlainEfsResource resource;
  EXPECT_EQ(resource.Open(write(ResourceFileWriter(), "Bibliothèque/Ελληνικά.qelres").c_str()), 0);
  EXPECT_NE(resource.contentEntry(), nullptr);
}

TEST_F(EfsResourceTest, MissingFilesAndFoldersAnswerOne) {
  PlainEfsResource resource;
  EXPECT_EQ(resource.Open(Widen((home_.root() / "absent.qelres").string()).c_str()), 1);
  // The same object is tried again after a failed open, this time with a folder that does exist;
  // neither attempt may leave a content entry behind.
  EXPECT_EQ(resource.Open(Widen(home_.root().string()).c_str()), 1);
  EXPECT_EQ(resource.contentEntry(), nullptr);
}

TEST_F(EfsResourceTest, NullOrEmptyPathIsAnInvalidArgument) {
  // The cast gives both list elements the same pointer type, without which the list's type could
  // not be deduced.
  for (const char16_t* path : {static_cast<const char16_t*>(nullptr), u""}) {
    PlainEfsResource resource;
    try {
      resource.Open(path);
      ADD_FAILURE() << "no exception";
    } catch (long code) {
      EXPECT_EQ(ResultFromThrownCode(code), E_INVALIDARG);
    }
  }
}

// Each document leaves out one item and expects the path of the lookup that failed. A missing file
// item is reported by its name attribute, but a missing search-index by the element itself; only
// an empty name there reports the attribute. A wrong root and unparsable text both report the bare
// root name.
TEST_F(EfsResourceTest, EachMissingManifestItemIsThrownWithItsPath) {
  const std::string vsf = "<file type=\"vsf\" name=\"content.vsf\"/>";
  const std::string vix = "<file type=\"vix\" name=\"content.vix\"/>";
  const std::string index = "<search-index name=\"content.idx\"/>";
  const struct {
    std::string xml;
    std::string path;
  } cases[] = {
      {"<qel-resource/>", "/qel-resource/manifest"},
      {"<qel-resource><manifest>" + vix + index + "</manifest></qel-resource>",
       "/qel-resource/manifest/file[@type='vsf']/@name"},
      {"<qel-resource><manifest>" + vsf + index + "</manifest></qel-resource>",
       "/qel-resource/manifest/file[@type='vix']/@name"},
      {"<qel-resource><manifest>" + vsf + vix + "</manifest></qel-resource>", "/qel-resource/manifest/search-index"},
      {"<qel-resource><manifest>" + vsf + vix + "<search-index name=\"\"/></manifest></qel-resource>",
       "/qel-resource/manifest/search-index/@name"},
      {"<wrong-root/>", "qel-resource"},
      {"not XML at all", "qel-resource"},
  };
  for (const auto& c : cases) {
    ResourceFileWriter writer;
    writer.metadataXml(c.xml);
    PlainEfsResource resource;
    try {
      resource.Open(write(writer).c_str());
      // Reached whenever Open returns at all, so an error code in place of the exception also
      // fails the case.
      ADD_FAILURE() << c.xml << ": opened";
    } catch (const qel::ResourceFile::MetadataParsingError& error) {
      EXPECT_EQ(error.path(), c.path) << c.xml;
    }
  }
}

// Leading spaces and one sign are accepted and reading stops at the first other character, so "
// 12abc" gives 12. Text without digits and null give 0, and values out of range are clamped to the
// 32-bit limits.
TEST(ParseSearchIndexVersion, ReadsLeadingDigits) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"3", 3}, {"  12abc", 12}, {"+7", 7}, {"-2", -2}, {"abc", 0}, {"", 0}, {nullptr, 0},
               {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(ResUtil::ParseSearchIndexVersion(c.text), c.value) << (c.text ? c.text : "null");
}

// Exactly one argument is null in each call, so every check is exercised separately.
TEST(GetAttributeText, NullArgumentsAnswerOne) {
  XmlDom::XmlElement element;
  unicode::ustring text;
  EXPECT_EQ(CEfsResource::GetAttributeText(nullptr, u"guid", &text), 1);
  EXPECT_EQ(CEfsResource::GetAttributeText(&element, nullptr, &text), 1);
  EXPECT_EQ(CEfsResource::GetAttributeText(&element, u"guid", nullptr), 1);
}

}  // namespace

#include "resource/kardo/kardo_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "layout/title/title.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"
#include "support/temp_home.h"

namespace {

using KardoRes::CKardoResource;
using vestamar::test::MinimalResourceSpec;
using vestamar::test::TempHome;

std::string ToUtf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.c_str(), text.c_str() + text.size()); }
unicode::ustring ToWide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

int CountVerseTypes(const CKardoResource& resource) {
  const XmlDom::XmlElement& metadata = resource.metadataElement();
  if (metadata.IsNull()) return -1;
  return static_cast<int>(
      metadata.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("navigation-types/navigation-type[@name='verse']"))
          .GetLength());
}

class KardoResourceTest : public ::testing::Test {
 protected:
  unicode::ustring write(const MinimalResourceSpec& spec, const std::string& name = "sample.qelres") {
    const std::filesystem::path path = home_.root() / name;
    std::filesystem::create_directories(path.parent_path());
    vestamar::test::writeFile(path.string(), vestamar::test::minimalResource(spec).build());
    return ToWide(path.string());
  }

  TempHome home_;
};

TEST_F(KardoResourceTest, OpensTheMinimalResource) {
  MinimalResourceSpec spec;
  spec.sortTitle = "Sample, the";
  CKardoResource resource;
  const unicode::ustring path = write(spec);
  ASSERT_EQ(resource.OpenByPath(path.c_str()), 0);
  ASSERT_NE(resource.title(), nullptr);
  EXPECT_EQ(ToUtf8(resource.GetTitleText()), "Sample Resource");
  EXPECT_EQ(ToUtf8(resource.GetSortTitleText()), "Sample, the");
  EXPECT_EQ(ToUtf8(resource.GetResourceIDText()), "VM:SAMPLE");
  EXPECT_EQ(ToUtf8(resource.path()), ToUtf8(path));
  EXPECT_EQ(ToUtf8(resource.title()->GetStoredResourceId()), "VM:SAMPLE");
  // Without a search-index version the title answers through the navigator.
  EXPECT_EQ(resource.searchIndexVersion(), 0);
  EXPECT_NE(resource.referenceNavigator(), nullptr);
  EXPECT_NE(resource.dataTypeNames(), nullptr);
}

TEST_F(KardoResourceTest, ManifestVersionSkipsTheNavigator) {
  MinimalResourceSpec spec;
  spec.searchIndexVersion = "3";
  CKardoResource resource;
  ASSERT_EQ(resource.OpenByPath(write(spec).c_str()), 0);
  EXPECT_EQ(resource.searchIndexVersion(), 3);
  EXPECT_EQ(resource.referenceNavigator(), nullptr);
  EXPECT_EQ(resource.dataTypeNames(), nullptr);
}

TEST_F(KardoResourceTest, Refusals) {
  const MinimalResourceSpec good;
  const struct {
    const char* what;
    unicode::ustring path;
  } cases[] = {
      {"loose file, existing", write(good, "loose.VsF")},
      {"loose file, absent", ToWide((home_.root() / "absent.vsf").string())},
      {"absent container", ToWide((home_.root() / "absent.qelres").string())},
      {"help resource", write(good, "help/addinhelp.QELHVR")},
      {"other help resource", write(good, "vzktHelp.qelhvr")},
  };
  for (const auto& c : cases) {
    CKardoResource resource;
    EXPECT_EQ(resource.OpenByPath(c.path.c_str()), 1) << c.what;
    EXPECT_EQ(resource.dataTypeNames(), nullptr) << c.what;
  }
  // A bare help name without separators is its own file name.
  CKardoResource bare;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(home_.root());
  EXPECT_EQ(bare.OpenByPath(u"vzktHelp.qelhvr"), 1);
  std::filesystem::current_path(previous);
}

TEST_F(KardoResourceTest, NonAsciiFoldersOpen) {
  CKardoResource resource;
  EXPECT_EQ(resource.OpenByPath(write(MinimalResourceSpec(), "Écritures/Ψαλμοί.qelres").c_str()), 0);
}

TEST_F(KardoResourceTest, VerseNavigationTypeAddedOnce) {
  const struct {
    const char* what;
    std::uint32_t options;
    bool types;
    bool verse;
    int expected;  // -1: no such element
  } cases[] = {
      {"option and empty list", CKardoResource::kVerseNavigationOption, true, false, 1},
      {"already there", CKardoResource::kVerseNavigationOption, true, true, 1},
      {"option off", 0, true, false, 0},
      {"no navigation-types", CKardoResource::kVerseNavigationOption, false, false, 0},
  };
  for (const auto& c : cases) {
    MinimalResourceSpec spec;
    spec.titleOptions = c.options;
    spec.navigationTypes = c.types;
    spec.verseNavigationType = c.verse;
    CKardoResource resource;
    ASSERT_EQ(resource.OpenByPath(write(spec).c_str()), 0) << c.what;
    EXPECT_EQ(CountVerseTypes(resource), c.expected) << c.what;
    if (!c.types) {
      EXPECT_TRUE(resource.metadataElement()
                      .FindChildElement(reinterpret_cast<const XmlDom::XChar*>("navigation-types"))
                      .IsNull())
          << c.what;
    }
  }
}

}  // namespace

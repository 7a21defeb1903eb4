// The import of a sample module as scripts/run calls it: every failure
// leaves no file and says why; a stamp of the package's version skips the
// second run; the four resources are catalogued, the Bibles as Bibles.
#include "swordimport/sample_import.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/xml/xml_dom.h"
#include "files/efs/volume.h"
#include "files/input/mmap_file.h"
#include "files/resfile/resource_file.h"
#include "kjvimport/kjvimport_test_data.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "reswindow/navigation/navigation_units.h"
#include "shell/resources/resource_manager.h"
#include "support/files.h"
#include "support/temp_home.h"
#include "sword_test_data.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {
namespace {

namespace fs = std::filesystem;
using kjvimport::test::ImportErrorOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs ImportSample on short saved exports in temporary folders and checks its outcome, its log,
// the files it leaves and how the catalogue reads them. Where a test needs installed packages,
// FakePackages builds a SWORD root and shell scripts that take the place of the exporter and the
// package query, and passes their paths in SampleImportOptions. Other tests set exportFile or
// coversFolder directly. The last one needs no import, as it works on the generated metadata
// alone.
void WriteScript(const fs::path& file, const std::string& body) {
  vestamar::test::writeFile(file, "#!/bin/sh\n" + body);
  // This replaces the file's mode with read, write and execute for the owner; without the execute
  // bit the script could not be started by its path.
  fs::permissions(file, fs::perms::owner_all);
}

// A SWORD root whose mods.d describes the module, an exporter that prints
// a saved export and a package query that prints the version file's text
// (or fails when there is none).
class FakePackages {
 public:
  // Lays out everything under root except the version file, so the package query fails until
  // SetVersion is called.
  FakePackages(const fs::path& root, const SampleModule& module, const fs::path& exportFile) : root_(root) {
    fs::create_directories(root / "sword" / "mods.d");
    // The section name has "Sample" put before the module's name, as in "[SampleStrongsGreek]", so
    // the module has to be recognised by its Abbreviation line.
    vestamar::test::writeFile(root / "sword" / "mods.d" / "module.conf",
                              std::string("[Sample") + module.name + "]\nAbbreviation=" + module.abbreviation + "\n");
    // The script ignores its arguments and prints the same export each time. The single quotes
    // keep a path with spaces in one piece.
    WriteScript(root / "exporter", "cat '" + exportFile.string() + "'\n");
    // The version file is looked up when the script runs, not when it is written, so a test can
    // change or remove the version between two imports.
    WriteScript(root / "dpkg-query",
                "[ -f '" + Version().string() + "' ] || exit 1\ncat '" + Version().string() + "'\n");
  }

  fs::path Version() const { return root_ / "version"; }
  void SetVersion(const std::string& text) { vestamar::test::writeFile(Version(), text); }

  SampleImportOptions Options() const {
    SampleImportOptions options;
    options.swordRoot = root_ / "sword";
    options.exporter = (root_ / "exporter").string();
    options.packageQuery = (root_ / "dpkg-query").string();
    return options;
  }

 private:
  fs::path root_;
};

TEST(SampleImport, SkipsTheWorkWhileTheStampMatches) {
  vestamar::test::TempHome home;
  const SampleModule& greek = *FindSampleModule("StrongsGreek");
  FakePackages packages(home.root(), greek, test::SwordData("strongs_greek_excerpt.imp"));
  const fs::path output = home.root() / "Resources" / "StrongsGreek.qelhvr";
  SampleImportOptions options = packages.Options();
  // Each call gets a log of its own, so a message found in it comes from that run and not from an
  // earlier one.
  auto import = [&](const SampleImportOptions& with) {
    std::ostringstream log;
    const ImportOutcome outcome = ImportSample(greek, output, with, log);
    return std::make_pair(outcome, log.str());
  };

  // This version ends in a newline, as a command's output may, and the later "3.0-4" does not. The
  // stamp expected below has a single line end after "3.0-3", so the newline must be stripped.
  packages.SetVersion("3.0-3\n");
  auto [first, firstLog] = import(options);
  EXPECT_EQ(first, ImportOutcome::kImported);
  EXPECT_THAT(firstLog, HasSubstr("StrongsGreek: 5 entries"));
  EXPECT_EQ(vestamar::test::readFileText(StampPath(output)),
            "module StrongsGreek\npackage sword-dict-strongs-greek 3.0-3\nimporter swordimport " +
                std::to_string(kImporterVersion) + "\n");
  const std::string bytes = vestamar::test::readFileText(output);

  auto [second, secondLog] = import(options);
  EXPECT_EQ(second, ImportOutcome::kUpToDate);
  EXPECT_THAT(secondLog, HasSubstr("StrongsGreek: up to date, nothing imported"));

  // A new package version, --force, a lost output file: imported again,
  // the same bytes each time.
  packages.SetVersion("3.0-4");
  // The first call sees a version that differs from the stamp and imports; the second finds the
  // stamp renewed and does nothing.
  EXPECT_EQ(import(options).first, ImportOutcome::kImported);
  EXPECT_EQ(import(options).first, ImportOutcome::kUpToDate);
  SampleImportOptions forced = options;
  forced.force = true;
  EXPECT_EQ(import(forced).first, ImportOutcome::kImported);
  // The stamp stays behind and still matches, so it is not enough by itself: the output must exist
  // as well for the work to be skipped.
  fs::remove(output);
  EXPECT_EQ(import(options).first, ImportOutcome::kImported);
  // The saved bytes were made under version 3.0-3 and the present file under 3.0-4, so the package
  // version must not find its way into the resource.
  EXPECT_EQ(vestamar::test::readFileText(output), bytes);

  // Without a package version there is no stamp: every run imports.
  fs::remove(packages.Version());
  // The stamp of the previous import is still there at this point. The check below therefore
  // demands that the import removes it, not merely that it writes none.
  EXPECT_EQ(import(options).first, ImportOutcome::kImported);
  EXPECT_FALSE(fs::exists(StampPath(output)));
  EXPECT_EQ(import(options).first, ImportOutcome::kImported);
}

// Each failure says what went wrong and writes nothing: no resource, no stamp.
TEST(SampleImport, FailuresWriteNoFile) {
  vestamar::test::TempHome home;
  const fs::path exports = home.root() / "exports";
  fs::create_directories(exports);
  const std::string web = test::WebExcerpt();
  vestamar::test::writeFile(exports / "cut.osis", web.substr(0, web.size() / 2));
  std::string unknown = web;
  // The 18 characters replaced are the whole attribute, osisID="John.3.16". Should the excerpt
  // lose this verse, find returns npos and replace throws std::out_of_range, so the case cannot
  // pass unnoticed with an unchanged export.
  unknown.replace(unknown.find("osisID=\"John.3.16\""), 18, "osisID=\"Xyz.3.16\"");
  vestamar::test::writeFile(exports / "unknown.osis", unknown);
  // In an IMP export a line starting with "$$$" gives the key of the entry after it; here an entry
  // stands before the first such line.
  vestamar::test::writeFile(exports / "nokey.imp", "<entryFree n=\"1\"/>\n" + test::GreekExcerpt());
  std::string cutImp = test::GreekExcerpt();
  // Cutting 40 characters before the key of entry 00026 takes the end off entry 00025, which is
  // the entry the message must name. The entries after it are gone too.
  vestamar::test::writeFile(exports / "cut.imp", cutImp.substr(0, cutImp.find("$$$00026") - 40));

  struct Case {
    const char* name;
    const char* module;
    std::string exportFile;  // empty: from the (fake) packages
    const char* message;
  };
  const Case cases[] = {
      {"missing module", "KJV", "", "no SWORD module KJV in"},
      {"missing package version of the module", "WEB", "", "(install the Debian package sword-text-web)"},
      {"missing export file", "WEB", (exports / "none.osis").string(), "no export file"},
      {"cut-off export", "WEB", (exports / "cut.osis").string(), "not well-formed XML (cut off?)"},
      {"unknown verse id", "WEB", (exports / "unknown.osis").string(), "unknown verse id \"Xyz.3.16\""},
      {"entry without a key", "StrongsGreek", (exports / "nokey.imp").string(), "an entry without a key"},
      {"cut-off entry", "StrongsGreek", (exports / "cut.imp").string(), "IMP entry 00025 is not well-formed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SampleModule& module = *FindSampleModule(c.module);
    SampleImportOptions options;
    // This folder is never created. The two rows without an export file fail on it, while the rows
    // with one must reach their own errors in spite of it.
    options.swordRoot = home.root() / "empty-sword-root";
    options.exportFile = c.exportFile;
    const fs::path output = home.root() / "Resources" / (std::string(c.module) + ".qelhvr");
    std::ostringstream log;
    // Only part of the message is compared, as some messages go on with a path that changes from
    // run to run.
    EXPECT_THAT(ImportErrorOf([&] { ImportSample(module, output, options, log); }), HasSubstr(c.message));
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(StampPath(output)));
  }

  // The exporter missing: its package named.
  const SampleModule& kjv = *FindSampleModule("KJV");
  // The module can be found here, so the import gets as far as the exporter. The cut export is
  // never printed, because the options are then pointed at a program that does not exist.
  FakePackages packages(home.root() / "fake", kjv, exports / "cut.osis");
  SampleImportOptions options = packages.Options();
  options.exporter = (home.root() / "no-such-mod2osis").string();
  std::ostringstream log;
  const fs::path output = home.root() / "Resources" / "KJV.qelhvr";
  EXPECT_THAT(ImportErrorOf([&] { ImportSample(kjv, output, options, log); }),
              HasSubstr("(install the Debian package libsword-utils)"));
  EXPECT_FALSE(fs::exists(output));
}

// The four sample resources in one folder, as the front end's catalogue
// lists them.
TEST(SampleImport, TheFourResourcesAreCatalogued) {
  vestamar::test::TempHome home;
  const fs::path folder = home.root() / "Resources";
  const std::pair<const char*, fs::path> sources[] = {
      {"KJV", fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml"},
      {"WEB", test::SwordData("web_excerpt.osis.xml")},
      {"StrongsGreek", test::SwordData("strongs_greek_excerpt.imp")},
      {"StrongsHebrew", test::SwordData("strongs_hebrew_excerpt.imp")},
  };
  for (const auto& [name, exportFile] : sources) {
    SampleImportOptions options;
    // With an export file named, the import needs neither an installed module nor an exporter.
    options.exportFile = exportFile;
    std::ostringstream log;
    ASSERT_EQ(ImportSample(*FindSampleModule(name), folder / (std::string(name) + ".qelhvr"), options, log),
              ImportOutcome::kImported)
        << log.str();
  }
  platform::UserDefaults defaults(home.root() / "defaults.plist");
  platform::NotificationCenter center;
  defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
  shell::VResourceManager catalogue(defaults, center, shell::ResourceConfiguration{});

  std::vector<std::string> ids;
  for (const auto& record : catalogue.installedResources()) ids.push_back(record->resourceID());
  // The ids are sorted here, so the order in which the catalogue lists its records does not
  // matter. The allOfType lists below are compared as they come, so their order does.
  std::sort(ids.begin(), ids.end());
  EXPECT_THAT(ids, ElementsAre("SAMPLE:KJV", "SAMPLE:StrongsGreek", "SAMPLE:StrongsHebrew", "SAMPLE:WEB"));
  EXPECT_THAT(catalogue.allOfType("text.monograph.bible"), ElementsAre("SAMPLE:KJV", "SAMPLE:WEB"));
  EXPECT_THAT(catalogue.allOfType("text.monograph.dictionary"),
              ElementsAre("SAMPLE:StrongsGreek", "SAMPLE:StrongsHebrew"));
  EXPECT_TRUE(catalogue.isBibleResource("SAMPLE:WEB"));
  EXPECT_FALSE(catalogue.isBibleResource("SAMPLE:StrongsGreek"));

  const auto greek = catalogue.resourceForResourceID("SAMPLE:StrongsGreek");
  ASSERT_TRUE(greek);
  EXPECT_EQ(greek->preferredTitle(), "Strong's Greek Dictionary");
  EXPECT_EQ(greek->resourceLanguage(), "en");
  // The version is a fixed text and not the time of the import, in keeping with repeated imports
  // giving equal bytes.
  EXPECT_EQ(greek->version(), "2026-01-01T00:00:00Z");
  // An assertion that ends the test, since the lines after it read element 0.
  ASSERT_EQ(greek->supportedDataTypes().size(), 1u);
  EXPECT_EQ(greek->supportedDataTypes()[0].dataTypeName, "strongs+g");
  EXPECT_TRUE(greek->supportedDataTypes()[0].isWordLinkable);
  EXPECT_EQ(greek->supportedDataTypes()[0].calculatePriority(), 9000u);
}

// Each sample resource carries its own cover: the committed picture byte for
// byte as an entry of its container, named by its metadata's front-cover
// image, which the resource file's reader accepts.
TEST(SampleImport, EachResourceCarriesItsCommittedCover) {
  vestamar::test::TempHome home;
  const std::pair<const char*, fs::path> sources[] = {
      {"KJV", fs::path(VESTAMAR_TEST_DATA_DIR) / "kjv" / "excerpt.osis.xml"},
      {"WEB", test::SwordData("web_excerpt.osis.xml")},
      {"StrongsGreek", test::SwordData("strongs_greek_excerpt.imp")},
      {"StrongsHebrew", test::SwordData("strongs_hebrew_excerpt.imp")},
  };
  std::vector<std::string> covers;
  for (const auto& [name, exportFile] : sources) {
    SCOPED_TRACE(name);
    SampleImportOptions options;
    options.exportFile = exportFile;
    const fs::path output = home.root() / (std::string(name) + ".qelhvr");
    std::ostringstream log;
    ImportSample(*FindSampleModule(name), output, options, log);

    // Declared before the volume that is loaded from it, so it is destroyed after the volume.
    input::MmapFile mapped(output.c_str());
    efs::Volume volume;
    volume.load(mapped);
    input::File& metadata = efs::findEntry(volume, "this.metadata.xml");
    std::string xml(metadata.length(), '\0');
    metadata.seek(0);
    metadata.readBytes(xml.data(), xml.size());
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 0);
    ASSERT_FALSE(document.IsNull());
    const XmlDom::XmlElement image = document.SelectSingleNode("qel-resource/metadata/image[@type='front-cover']");
    ASSERT_FALSE(image.IsNull()) << xml;
    const XmlDom::XmlString attribute = image.GetAttribute("path");
    // A missing attribute becomes an empty string here, so chars() is not called on a null value
    // and the comparison below reports the failure.
    const std::string path = attribute.IsNull() ? std::string() : std::string(attribute.chars());
    // Ends the test on a wrong path, because the path is used next to look up the entry.
    ASSERT_EQ(path, kCoverEntry);
    input::File& cover = efs::findEntry(volume, path);
    std::string bytes(cover.length(), '\0');
    cover.seek(0);
    cover.readBytes(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, vestamar::test::readFileText((DefaultCoversFolder() / (std::string(name) + ".png")).string()));
    covers.push_back(std::move(bytes));

    qel::ResourceFile resource;
    resource.open(output.string());
    EXPECT_NE(resource.metadataEntry(), nullptr);
  }
  // A cover of its own each.
  std::sort(covers.begin(), covers.end());
  // Once sorted, equal covers are neighbours, and unique returns the end only if it dropped none.
  // With two of the four alike it would return one position before the end.
  EXPECT_EQ(std::unique(covers.begin(), covers.end()), covers.end());
}

// A cover that is missing or no PNG stops the import before anything is
// written.
TEST(SampleImport, AMissingOrBrokenCoverWritesNoFile) {
  vestamar::test::TempHome home;
  const fs::path broken = home.root() / "broken-covers";
  fs::create_directories(broken);
  // The file has the right name and extension but starts like a GIF, so the refusal has to come
  // from its content.
  vestamar::test::writeFile(broken / "StrongsGreek.png", "GIF89a not a PNG");
  const std::pair<fs::path, const char*> cases[] = {
      {home.root() / "no-covers", "no cover picture"},
      {broken, "is no PNG"},
  };
  for (const auto& [folder, message] : cases) {
    SCOPED_TRACE(message);
    SampleImportOptions options;
    options.exportFile = test::SwordData("strongs_greek_excerpt.imp");
    options.coversFolder = folder;
    const fs::path output = home.root() / "Resources" / "StrongsGreek.qelhvr";
    std::ostringstream log;
    EXPECT_THAT(ImportErrorOf([&] { ImportSample(*FindSampleModule("StrongsGreek"), output, options, log); }),
                HasSubstr(message));
    EXPECT_FALSE(fs::exists(output));
  }
}

// Previous and Next as each sample resource offers them: "Article" first,
// the unit a click on the buttons steps by (a chapter, an entry), then a
// Bible's book, chapter and verse, and the "Resource" every window adds.
TEST(SampleImport, EveryResourceStepsByArticleAndABibleByBookChapterAndVerse) {
  const std::vector<std::string> bible{"Article", "Bible Book", "Bible Chapter", "Verse", "Resource"};
  const std::vector<std::string> dictionary{"Article", "Resource"};
  const std::pair<const char*, const std::vector<std::string>*> cases[] = {
      {"KJV", &bible}, {"WEB", &bible}, {"StrongsGreek", &dictionary}, {"StrongsHebrew", &dictionary}};
  // The units are worked out from the metadata text alone, so no resource is imported or opened.
  // The titles are compared in order, which makes "Article" in first place part of the check.
  for (const auto& [name, titles] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::string> shown;
    std::vector<int> tags;
    for (const reswindow::MenuEntry& item :
         reswindow::NavigationUnitItems(SampleMetadataXml(*FindSampleModule(name), "en"))) {
      shown.push_back(item.title);
      tags.push_back(item.tag);
    }
    EXPECT_EQ(shown, *titles);
    EXPECT_EQ(tags.front(), 0);  // the article unit
  }
}

}  // namespace
}  // namespace vestamar::swordimport

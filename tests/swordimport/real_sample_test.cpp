// The whole sample library from Debian's SWORD packages (entry
// sample_library_tests, label "sample"; ./scripts/test --sample): the four
// modules import, every WEB verse of the resource equals the export's, and
// the dictionaries open at their numbers, and the library tree lists them by
// title through the program's catalogue. Skipped unless
// VESTAMAR_SAMPLE_TESTS is set, or without the packages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "kjvimport/kjvimport_test_data.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "opened_sample.h"
#include "platform/notification_center.h"
#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "searchui/library/resource_outline.h"
#include "searchui/outline_records.h"
#include "shell/resources/resource_manager.h"
#include "support/temp_home.h"
#include "sword_test_data.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace vestamar::swordimport {
namespace {

namespace fs = std::filesystem;
using test::U16;
using test::U8;
using ::testing::HasSubstr;

// Imports the sample modules once for the whole suite and lets the tests read the results through
// the resource driver and the library tree. SetUpTestSuite first looks for each module and both
// export programs, and only then creates the home and imports, adding each log to logs_. What it
// finds missing is kept in missing_, which SetUp turns into a skip before a test body can use
// home_. The tests share the imported files, so they must leave them unchanged.
class RealSample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // GTEST_SKIP is left to SetUp, which tests the same variable; here the return just avoids the
    // work and leaves home_ null.
    if (std::getenv("VESTAMAR_SAMPLE_TESTS") == nullptr) return;
    for (const SampleModule& module : SampleModules()) {
      try {
        // Called for its exception only: a module that cannot be found throws ImportError, whose
        // text becomes the skip reason. The search stops at the first one.
        kjvimport::FindSwordModule(kjvimport::kSystemSwordRoot, module.abbreviation, module.package);
      } catch (const kjvimport::ImportError& error) {
        missing_ = error.what();
        return;
      }
    }
    if (!kjvimport::FindProgram("mod2osis") || !kjvimport::FindProgram("mod2imp")) {
      missing_ = "mod2osis and mod2imp (install the Debian package libsword-utils)";
      return;
    }
    home_ = new vestamar::test::TempHome();
    for (const SampleModule& module : SampleModules()) {
      std::ostringstream log;
      SampleImportOptions options;
      ImportSample(module, File(module.name), options, log);
      logs_ += log.str();
    }
  }
  static void TearDownTestSuite() {
    // Deleting null is harmless, so this also serves a suite that was skipped before the home was
    // made.
    delete home_;
    home_ = nullptr;
  }
  void SetUp() override {
    if (std::getenv("VESTAMAR_SAMPLE_TESTS") == nullptr) GTEST_SKIP() << "set by ./scripts/test --sample";
    if (!missing_.empty()) GTEST_SKIP() << missing_;
  }
  // Dereferences home_, so it may be called only once the suite's set-up has created it.
  static fs::path File(const std::string& name) { return home_->root() / "Resources" / (name + ".qelhvr"); }

  static inline vestamar::test::TempHome* home_ = nullptr;
  static inline std::string missing_;
  static inline std::string logs_;
};

// Reads the installed module's export a second time, apart from the imported file, and looks up
// each verse of it in the resource by reference.
TEST_F(RealSample, EveryWebVerseEqualsTheExport) {
  EXPECT_THAT(logs_, HasSubstr("WEB: 31100 verses"));
  std::string osis =
      kjvimport::ExportOsis(kjvimport::FindSwordModule(kjvimport::kSystemSwordRoot, "WEB", "sword-text-web"));
  // Both calls change the export in place, so they have to come before ReadOsisExport sees the
  // string.
  kjvimport::RepairDivineNameMarkers(osis);
  kjvimport::VerseElementsToMilestones(osis);
  kjvimport::OsisBookNumbers books(kjvimport::test::DefaultNames());
  kjvimport::OsisReadOptions options;
  const SampleModule& web = *FindSampleModule("WEB");
  // The reader gets the module's own settings; with others the expected verses could differ from
  // the imported ones in their books or their word breaks.
  options.leaveOutBooks.insert(web.leaveOutBooks.begin(), web.leaveOutBooks.end());
  options.notesSeparateWords = web.notesSeparateWords;
  const kjvimport::BibleText text = kjvimport::ReadOsisExport(osis, books, options);

  test::OpenedSample opened(File("WEB"));
  ASSERT_TRUE(opened.opened());
  int failures = 0;
  for (const kjvimport::Verse& verse : text.verses) {
    // Book 64, chapter 3, verse 16 gives "bible.64.3.16".
    const std::u16string reference = U16("bible." + std::to_string(verse.book) + "." + std::to_string(verse.chapter) +
                                         "." + std::to_string(verse.verse));
    const std::string found = opened.TextOf(reference);
    // Each verse opens with its number, kept from its text by a no-break
    // space.
    const std::string label = std::to_string(verse.verse) + "\u00a0";
    // A verse whose text is empty in the export needs only a range in the navigation index. The
    // others must match in full: verse 16 has to read "16", a no-break space, then the text.
    const bool same = verse.text.empty() ? found != "<no range>" : found == label + U8(verse.text);
    // The counter rises only for a mismatch, since && stops at a verse that is the same. The first
    // five are printed and the rest just counted, so a broad failure does not flood the output.
    if (!same && ++failures <= 5) ADD_FAILURE() << verse.osisId << ": \"" << found << "\"";
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(RealSample, TheKjvAndTheDictionariesOpen) {
  test::OpenedSample kjv(File("KJV"));
  ASSERT_TRUE(kjv.opened());
  EXPECT_EQ(kjv.Id(), "SAMPLE:KJV");
  EXPECT_THAT(kjv.TextOf(u"bible.64.3.16"),
              HasSubstr("For God so loved the world, that he gave his only begotten Son"));

  test::OpenedSample greek(File("StrongsGreek"));
  ASSERT_TRUE(greek.opened());
  std::uint32_t article = 0;
  // TextOf also stores the number of the article it found, which Heading needs on the next line.
  // The reference has the plain number 25, while the heading pads it to "G0025".
  EXPECT_THAT(greek.TextOf(u"strongs+g.25", &article), HasSubstr("to love (in a social or moral sense)"));
  EXPECT_EQ(greek.Heading(article), "G0025 ἀγαπάω");

  test::OpenedSample hebrew(File("StrongsHebrew"));
  ASSERT_TRUE(hebrew.opened());
  EXPECT_THAT(hebrew.TextOf(u"strongs+h.430", &article), HasSubstr("gods in the ordinary sense"));
  EXPECT_EQ(hebrew.Heading(article), "H0430 אלהים");
  EXPECT_THAT(logs_, HasSubstr("StrongsHebrew: 8674 entries (1 repeated word for word, dropped)"));
}

TEST_F(RealSample, TheLibraryTreeListsTheSampleByTitle) {
  platform::UserDefaults defaults(home_->root() / "outline-defaults.plist");
  // The folder, with its closing slash, is put into the defaults before the manager is built over
  // them.
  defaults.set(shell::kResourcePathsKey,
               platform::PropertyArray{platform::PropertyValue((home_->root() / "Resources").string() + "/")});
  defaults.set(searchui::kPrimaryTitlesOnlyDefault, platform::PropertyValue(true));
  platform::NotificationCenter center;
  shell::VResourceManager manager(defaults, center, shell::ResourceConfiguration{});
  shell::ResourceManagerFrontend catalogue(manager);
  outline_testing::OutlineCollections collections;
  searchui::VResourceOutlineViewDataSource tree({catalogue, collections, defaults, "/icons"}, searchui::kByTitle,
                                                searchui::kAllKnownResources);
  std::vector<std::string> titles;
  for (const auto& node : tree.filteredRootItems()) titles.push_back(node->displayString());
  EXPECT_EQ(titles, (std::vector<std::string>{"King James Version", "Strong's Greek Dictionary",
                                              "Strong's Hebrew Dictionary", "World English Bible"}));
  // The filter is in lower case and still has to find "Strong's", so matching must ignore case.
  // The titles are cleared first because the loop appends.
  tree.filterDataSource("strong");
  titles.clear();
  for (const auto& node : tree.filteredRootItems()) titles.push_back(node->displayString());
  EXPECT_EQ(titles, (std::vector<std::string>{"Strong's Greek Dictionary", "Strong's Hebrew Dictionary"}));
  EXPECT_EQ(tree.matchingNodeIndex(), 0);
}

}  // namespace
}  // namespace vestamar::swordimport

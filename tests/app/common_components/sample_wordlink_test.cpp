// The WordLink model over the sample library as the program sees it: the
// shared data type manager over the sample definitions, the shipped verb
// file, and the records of the KJV, the WEB and both Strong's dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/data_type_bridge.h"
#include "bridge/wordlink/wordlink_data_types.h"
#include "platform/folders.h"
#include "platform/user_defaults.h"
#include "program_fixture.h"
#include "shell/resources/resource_record.h"
#include "support/common_components_home.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"

namespace {

namespace fs = std::filesystem;

// The sample library holds three of the four; the Hebrew dictionary is
// imported beside it, out of the way of the program's other tests.
fs::path HebrewDictionary() {
  const fs::path file = vestamar::test::CommonComponentsHome() / "wordlink" / "StrongsHebrew.qelhvr";
  if (!fs::exists(file)) {
    vestamar::swordimport::SampleImportOptions options;
    options.exportFile = fs::path(VESTAMAR_TEST_DATA_DIR) / "sword" / "strongs_hebrew_excerpt.imp";
    std::ostringstream log;
    vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule("StrongsHebrew"), file, options, log);
  }
  return file;
}

std::vector<std::string> Titles(const std::vector<bridge::WordLinkVerbRef>& verbs) {
  std::vector<std::string> titles;
  for (const auto& verb : verbs) titles.push_back(verb->name() + " " + verb->title());
  return titles;
}

TEST(SampleWordLink, OrdersTheResourcesByRatingThenTitleBeforeTheGenericVerbs) {
  // The program sets the shared components up first, as it does at start.
  program_testing::ProgramInProcess program;
  const fs::path resources = platform::Folders::dataRoot() / "Resources";
  std::vector<shell::ResourceRef> records;
  for (const fs::path& file :
       {resources / "KJV.qelhvr", resources / "WEB.qelhvr", resources / "StrongsGreek.qelhvr", HebrewDictionary()}) {
    auto record = shell::VResource::initWithPath(file.string(), {});
    ASSERT_NE(record, nullptr) << file;
    records.push_back(std::move(record));
  }
  platform::UserDefaults defaults(vestamar::test::CommonComponentsHome() / "wordlink" / "defaults.plist");
  bridge::VWordLinkDataTypes model({bridge::SharedDataTypeManager(), &defaults});
  model.addResourceInfo(records);

  const auto greek = model.dataTypeForReference("strongs+g.25");
  ASSERT_NE(greek, nullptr);
  EXPECT_EQ(Titles(greek->defaultVerbOrder()),
            (std::vector<std::string>{"SAMPLE:StrongsGreek Strong's Greek Dictionary", "SAMPLE:KJV King James Version",
                                      "SAMPLE:WEB World English Bible", "SearchLibrary Search My Library"}));
  const auto hebrew = model.dataTypeForReference("strongs+h.430");
  ASSERT_NE(hebrew, nullptr);
  EXPECT_EQ(Titles(hebrew->defaultVerbOrder()).front(), "SAMPLE:StrongsHebrew Strong's Hebrew Dictionary");
  EXPECT_EQ(hebrew->verbCount(), 4u);

  const auto bible = model.dataTypeForReference("bible.43.3.16");
  ASSERT_NE(bible, nullptr);
  EXPECT_EQ(Titles(bible->defaultVerbOrder()),
            (std::vector<std::string>{"SAMPLE:KJV King James Version", "SAMPLE:WEB World English Bible",
                                      "PassageGuide Passage Guide", "SearchLibrary Search My Library"}));
  EXPECT_EQ(bible->verbForResourceID("SAMPLE:KJV")->priority(), 9000);
  EXPECT_EQ(*bible->verbNamed("PassageGuide")->command(), "macro|name=DoBibleVerbPassageGuide");

  // A word: no resource takes it, the library search does.
  const auto word = model.dataTypeForReference("text+en.love");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(Titles(word->defaultVerbOrder()), (std::vector<std::string>{"SearchLibrary Search My Library"}));
}

}  // namespace

// The catalogue as its neighbours see it: the other front-end areas through
// frontend/, the engine's system cache, and the preferences window's table
// of folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "library/systemcache/installed_resources.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/resources/installed_resource_catalogue.h"
#include "shell/resources/resource_manager.h"
#include "support/temp_home.h"
#include "resource_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Sets up two folders holding three resource files: an older SAMPLE:KJV and the notes in the
// first, a newer SAMPLE:KJV in the second. The tests can thus tell the choice by version from the
// choice by folder order.
class CatalogueFaces : public ::testing::Test {
 protected:
  CatalogueFaces() {
    fs::path first = home_.root() / "first";
    fs::path second = home_.root() / "second";
    resource_fixture::Metadata bible;
    bible.guid = "SAMPLE:KJV";
    bible.version = "2009-01-01T00:00:00Z";
    bible.alternateIDs = {"KJV", "AV"};
    bible.elements = {{"dc.title", "King James Version"}};
    bible.type("text.monograph.bible");
    kjv_ = resource_fixture::writeResource(second / "kjv.qelhvr", bible).string();
    // Only the version changes, so both files carry the same ID, alternate IDs and title and
    // compete for one catalogue entry.
    bible.version = "2008-01-01T00:00:00Z";
    olderKjv_ = resource_fixture::writeResource(first / "kjv-old.qelhvr", bible).string();
    resource_fixture::Metadata notes;
    notes.guid = "SAMPLE:NOTES";
    // Deliberately unreadable as a time, for the conversion checked in the system cache test.
    notes.version = "not a date";
    notes.elements = {{"dc.title", "Notes"}};
    notes_ = resource_fixture::writeResource(first / "notes.qelhvr", notes).string();
    // The folders must be stored before the manager is built from these defaults, because no test
    // asks for a later scan.
    defaults_.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(first.string() + "/"),
                                                                    platform::PropertyValue(second.string() + "/")});
    manager_ = std::make_unique<shell::VResourceManager>(defaults_, center_, shell::ResourceConfiguration{});
  }

  // Order matters here: the defaults file lies under the temporary home, and the manager is given
  // the defaults and the notification center. Members are destroyed in reverse, so the manager
  // goes first and the folder last.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter center_;
  std::string kjv_, olderKjv_, notes_;
  std::unique_ptr<shell::VResourceManager> manager_;
};

TEST_F(CatalogueFaces, OtherAreasReachTheCatalogueThroughItsSlot) {
  shell::ResourceManagerFrontend face(*manager_);
  frontend::Registration<shell::ResourceManager> registered(face);
  shell::ResourceManager& catalogue = frontend::implementation<shell::ResourceManager>();

  shell::ResourceRef byAlias = catalogue.resourceForResourceID("AV");
  ASSERT_NE(byAlias, nullptr);
  EXPECT_EQ(byAlias->resourceID(), "SAMPLE:KJV");
  // The alternate ID leads to the 2009 file, although the 2008 one lies in the folder listed
  // first.
  EXPECT_EQ(byAlias->fullPathToFile(), kjv_);
  EXPECT_EQ(byAlias->preferredTitle(), "King James Version");
  EXPECT_TRUE(byAlias->hasResourceTypeWithPrefix("text.monograph.bible"));
  EXPECT_EQ(catalogue.resourceForResourceID("SAMPLE:NONE"), nullptr);

  // Three files give two entries, since the two SAMPLE:KJV files share one.
  EXPECT_EQ(catalogue.installedResources().size(), 2u);
  std::vector<std::string> paths;
  for (const auto& record : catalogue.allPathsForResourceID("SAMPLE:KJV")) paths.push_back(record->fullPathToFile());
  // The older file stays reachable through the list of paths, with the newest version in front.
  EXPECT_EQ(paths, (std::vector<std::string>{kjv_, olderKjv_}));
  EXPECT_TRUE(catalogue.isBibleResource("SAMPLE:KJV"));
  EXPECT_EQ(catalogue.bibleResourceIDs(), std::vector<std::string>{"SAMPLE:KJV"});
  EXPECT_EQ(catalogue.allOfType("text.monograph.bible"), std::vector<std::string>{"SAMPLE:KJV"});
  EXPECT_TRUE(catalogue.resourcesHaveChanged());
  EXPECT_TRUE(catalogue.cachesHaveBeenCleared());
  // The older file was catalogued first, then replaced by the newer.
  EXPECT_EQ(catalogue.lastInstalledResources().size(), 3u);
  // Pages see the manager itself.
  EXPECT_EQ(catalogue.librarian().get(), manager_.get());
  EXPECT_STREQ(catalogue.librarian()->scriptClass().name, "VResourceManager");
}

TEST_F(CatalogueFaces, TheSystemCacheReadsEachEntryWithItsVersionAsATime) {
  shell::InstalledResourceCatalogue installed(*manager_);
  std::vector<InstalledResource> resources = installed.InstalledResources();
  // Sorted by ID so that the indexes below do not depend on the order in which the catalogue
  // returns its entries.
  std::sort(resources.begin(), resources.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0].id, u"SAMPLE:KJV");
  EXPECT_EQ(resources[0].title, u"King James Version");
  EXPECT_EQ(resources[0].alternateIds, (std::vector<std::u16string>{u"KJV", u"AV"}));
  // At this stage the version is still the text from the file; it becomes a number only in the
  // gathered records below.
  EXPECT_EQ(resources[0].version, "2009-01-01T00:00:00Z");
  EXPECT_EQ(resources[1].id, u"SAMPLE:NOTES");
  EXPECT_EQ(resources[1].version, "not a date");
  EXPECT_TRUE(resources[1].alternateIds.empty());

  // Installed, the engine's gathering takes the same entries.
  SystemCache::SetInstalledResourceCatalogue(&installed);
  SystemCache::InstalledResourceRecords records;
  SystemCache::CollectInstalledResources(records);
  // The engine finds a file by ID or alternate ID through the manager.
  EXPECT_EQ(SystemCache::ResourcePathForID(u"AV"), SystemCache::ResourcePathForID(u"SAMPLE:KJV"));
  // The equality above would also hold if both lookups came back empty, so this rules that out.
  EXPECT_FALSE(SystemCache::ResourcePathForID(u"SAMPLE:KJV").empty());
  EXPECT_EQ(SystemCache::ResourcePathForID(u"SAMPLE:NONE"), u"");
  // The engine holds a pointer to a local object, so it is cleared before the function ends. It
  // comes ahead of the ASSERT lines because a failing ASSERT returns at once and would leave the
  // pointer dangling for later tests.
  SystemCache::SetInstalledResourceCatalogue(nullptr);
  ASSERT_EQ(records.locations.size(), 2u);
  // The notes have no alternate IDs, so of the two resources only SAMPLE:KJV adds an alias record.
  ASSERT_EQ(records.aliases.size(), 1u);
  for (const auto& location : records.locations) {
    const std::u16string id = location.resourceId;
    // 2009-01-01T00:00:00Z in seconds since 1970; a version that is no date
    // counts as 0.
    EXPECT_EQ(location.version, id == u"SAMPLE:KJV" ? 1230768000 : 0);
  }
}

TEST_F(CatalogueFaces, ThePreferencesTableListsTheFolders) {
  ASSERT_EQ(manager_->numberOfRowsInTableView(), 2u);
  // Rows follow the order stored in the defaults, counted from 0, and keep the trailing slash. The
  // next check shows that the column name makes no difference.
  EXPECT_EQ(manager_->objectValueForTableColumn("path", 1), (home_.root() / "second").string() + "/");
  EXPECT_EQ(manager_->objectValueForTableColumn("any", 1), manager_->objectValueForTableColumn("path", 1));
  manager_->removeResourcePathAtIndex(1);
  // A table not yet reloaded asks for a row that is gone.
  EXPECT_EQ(manager_->numberOfRowsInTableView(), 1u);
  // Row 1 is now past the end, since one folder is left at row 0, and the answer is empty text
  // instead of an out-of-range read.
  EXPECT_EQ(manager_->objectValueForTableColumn("path", 1), "");
}

}  // namespace

// The installed-resource feed: the catalogue's entries as the system cache's
// four record lists, their versions as times, freeing, and the path look-up.
#include "library/systemcache/installed_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vestamar::test {
namespace {

class FeedCatalogue final : public IInstalledResourceCatalogue {
 public:
  // Returns a copy, so records collected earlier do not follow later changes to the member. A test
  // fills the member before it collects.
  std::vector<InstalledResource> InstalledResources() override { return resources; }
  std::vector<InstalledResource> resources;
};

// Installs a catalogue for one test and removes it again.
class InstalledFeed : public ::testing::Test {
 protected:
  // The feed is given a bare pointer to a member of this fixture. TearDown has to take it back
  // before the fixture is destroyed, or the next look-up would follow a dangling pointer.
  void SetUp() override { SystemCache::SetInstalledResourceCatalogue(&catalogue_); }
  void TearDown() override { SystemCache::SetInstalledResourceCatalogue(nullptr); }
  FeedCatalogue catalogue_;
};

// A null text would crash the std::u16string constructor. Shown as "<null>", it fails the
// comparison readably and stays distinct from an empty text.
std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"<null>"; }

TEST_F(InstalledFeed, RecordsFollowTheCatalogueWithAliasesNamingTheirResource) {
  // The four versions cover a full time, a month without a day, a text that is no date and an
  // empty one. Aliases are given to the second and fourth only, so positions in the alias list
  // differ from those in the resource list.
  catalogue_.resources = {
      {u"A", u"/lib/a.qelres", u"Alpha", "2005-03-01T12:30:45", {}},
      {u"B", u"/lib/b.qelres", u"Beta", "2005-03", {u"b-old", u"B2"}},
      {u"C", u"/lib/c.qelres", u"Gamma", "abcd", {}},
      {u"D", u"/lib/d.qelres", u"Delta", "", {u"delta"}},
  };
  SystemCache::InstalledResourceRecords records;
  SystemCache::CollectInstalledResources(records);

  ASSERT_EQ(records.resources.size(), 4u);
  ASSERT_EQ(records.volumes.size(), 4u);
  ASSERT_EQ(records.locations.size(), 4u);
  const char16_t* ids[] = {u"A", u"B", u"C", u"D"};
  const char16_t* paths[] = {u"/lib/a.qelres", u"/lib/b.qelres", u"/lib/c.qelres", u"/lib/d.qelres"};
  const char16_t* titles[] = {u"Alpha", u"Beta", u"Gamma", u"Delta"};
  // 2005-03-01T12:30:45Z; 2005-03-01T00:00:00Z; no year gives 0, not a time
  // before 1901.
  const std::int32_t versions[] = {1109680245, 1109635200, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(records.resources[i].driver), u"KardoRes.KardoResourceDriver");
    EXPECT_EQ(Text(records.resources[i].resourceId), ids[i]);
    EXPECT_EQ(records.resources[i].flags, 0u);
    // The file's path doubles as the volume's ID, so each resource has a volume to itself and its
    // location names the same path twice, as volume and as path.
    EXPECT_EQ(Text(records.volumes[i].volumeId), paths[i]);
    EXPECT_EQ(Text(records.volumes[i].name), titles[i]);
    EXPECT_EQ(records.volumes[i].type, 1);
    EXPECT_EQ(records.volumes[i].flags, 0u);
    EXPECT_EQ(Text(records.locations[i].resourceId), ids[i]);
    EXPECT_EQ(Text(records.locations[i].volumeId), paths[i]);
    EXPECT_EQ(Text(records.locations[i].path), paths[i]);
    EXPECT_EQ(records.locations[i].version, versions[i]);
    EXPECT_EQ(records.locations[i].flags, 0u);
  }
  // A and C have no aliases: B's record names index 1, D's index 3.
  ASSERT_EQ(records.aliases.size(), 2u);
  // The index counts in records.resources. It must not be taken for the alias record's own
  // position, which is 0 here.
  EXPECT_EQ(records.aliases[0].resourceIndex, 1u);
  ASSERT_EQ(records.aliases[0].count, 2u);
  EXPECT_EQ(Text(records.aliases[0].alternateIds[0]), u"b-old");
  EXPECT_EQ(Text(records.aliases[0].alternateIds[1]), u"B2");
  EXPECT_EQ(records.aliases[1].resourceIndex, 3u);
  ASSERT_EQ(records.aliases[1].count, 1u);
  EXPECT_EQ(Text(records.aliases[1].alternateIds[0]), u"delta");

  // Freeing answers the alias count and leaves no pointer to a freed text;
  // the sanitizers' leak check sees that every text went.
  EXPECT_EQ(SystemCache::FreeInstalledResources(records), 2u);
  EXPECT_EQ(records.resources.size(), 4u) << "the lists stay with their owner";
  // The cleared pointers are what lets the second call below run over the same records. It still
  // answers 2 because the alias records themselves remain in the list.
  for (const SystemCacheResourceItem& item : records.resources) EXPECT_EQ(item.resourceId, nullptr);
  for (const SystemCacheLocationItem& item : records.locations) EXPECT_EQ(item.path, nullptr);
  for (const SystemCacheAliasItem& item : records.aliases) EXPECT_EQ(item.alternateIds, nullptr);
  EXPECT_EQ(SystemCache::FreeInstalledResources(records), 2u) << "freeing again frees nothing twice";
}

TEST_F(InstalledFeed, AnEmptyCatalogueGivesEmptyLists) {
  SystemCache::InstalledResourceRecords records;
  SystemCache::CollectInstalledResources(records);
  EXPECT_TRUE(records.resources.empty());
  EXPECT_TRUE(records.aliases.empty());
  EXPECT_EQ(SystemCache::FreeInstalledResources(records), 0u);
}

TEST_F(InstalledFeed, PathsAreFoundByIdBeforeAlias) {
  // The first resource has the alias "B", which is also the ID of the second. A single pass that
  // took either kind of match would stop at the first and give the wrong path.
  catalogue_.resources = {
      {u"A", u"/lib/a.qelres", u"Alpha", "", {u"B"}},
      {u"B", u"/lib/b.qelres", u"Beta", "", {u"beta"}},
  };
  EXPECT_EQ(SystemCache::ResourcePathForID(u"A"), u"/lib/a.qelres");
  EXPECT_EQ(SystemCache::ResourcePathForID(u"B"), u"/lib/b.qelres") << "an ID wins over another's alias";
  EXPECT_EQ(SystemCache::ResourcePathForID(u"beta"), u"/lib/b.qelres");
  EXPECT_EQ(SystemCache::ResourcePathForID(u"b"), u"") << "letter case counts";
  EXPECT_EQ(SystemCache::ResourcePathForID(u""), u"");
  // Removed in mid-test to show that the look-up asks the current catalogue each time. TearDown
  // then merely sets null once more.
  SystemCache::SetInstalledResourceCatalogue(nullptr);
  EXPECT_EQ(SystemCache::ResourcePathForID(u"A"), u"") << "no catalogue, no path";
}

}  // namespace
}  // namespace vestamar::test

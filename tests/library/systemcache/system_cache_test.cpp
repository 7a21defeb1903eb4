// The system cache: adding resources, aliases, volumes and locations, the
// lookups, the installed resources of the application's catalogue, and the
// collections with their ranges, titles and location states.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/library.h"
#include "core/interfaces/system_cache.h"
#include "library/common_components.h"
#include "library/system/qel_library_system.h"
#include "library/systemcache/installed_resources.h"
#include "library/systemcache/qel_system_cache.h"
#include "library/systemcache/system_cache_collections.h"
#include "platform/folders.h"
#include "support/data_file_tree.h"
#include "support/files.h"
#include "support/system_cache_file_writer.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

using SystemCache::CQelSystemCache;

constexpr char16_t kDriver[] = u"KardoRes.KardoResourceDriver";

// Gives the ID under which a resource is stored, also when asked by an alias. S_FALSE and real
// failures both become "<absent>".
std::u16string StoredId(CQelSystemCache& cache, const char16_t* id) {
  WideStrArrayHolder stored;
  const HRESULT hr = cache.GetResourceId(id, stored.receive());
  return hr == S_OK ? std::u16string(stored.view()) : u"<absent>";
}

// The resources collection of the IDs, owned.
std::unique_ptr<IQelSystemCacheResources> Resources(CQelSystemCache& cache, std::vector<const char16_t*> ids) {
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
  // call the pointer may be null, and the holder is then empty.
  void* out = nullptr;
  EXPECT_EQ(cache.GetResources(static_cast<std::uint32_t>(ids.size()), ids.data(), IID_IQelSystemCacheResources, &out),
            S_OK);
  return std::unique_ptr<IQelSystemCacheResources>(static_cast<IQelSystemCacheResources*>(out));
}

// The locations collection of the first resource of a collection, owned.
std::unique_ptr<IQelSystemCacheLocations> LocationsOf(IQelSystemCacheResources& resources) {
  IUnknown* locations = nullptr;
  EXPECT_EQ(resources.GetLocations(0, 1, &locations), S_OK);
  // Holds the object until its typed interface is known. The release below then leaves the
  // returned holder as the single owner; without it the object would be deleted twice.
  std::unique_ptr<IUnknown> owned(locations);
  auto* typed = InterfaceCast<IQelSystemCacheLocations>(owned.get());
  owned.release();
  return std::unique_ptr<IQelSystemCacheLocations>(typed);
}

// Gives "volume|path" for each location and frees the three texts of every item. The resource ID
// is not used here but still belongs to the caller.
std::vector<std::u16string> Paths(IQelSystemCacheLocations& locations) {
  std::uint32_t count = 0;
  locations.GetCount(&count);
  std::vector<SystemCacheLocationTexts> texts(count);
  EXPECT_EQ(locations.GetLocationTexts(0, count, texts.data()), S_OK);
  std::vector<std::u16string> paths;
  for (SystemCacheLocationTexts& text : texts) {
    paths.push_back(text.volumeId + std::u16string(u"|") + text.path);
    delete[] text.resourceId;
    delete[] text.volumeId;
    delete[] text.path;
  }
  return paths;
}

class SystemCacheTest : public testing::Test {
 protected:
  // Adds good and bad items together. Both calls must answer S_OK, because an unusable item is
  // passed over and does not fail the batch. B sets all flag bits to show which ones are taken,
  // and the third resource has an empty ID.
  SystemCacheTest() {
    const SystemCacheResourceItem resources[] = {{kDriver, u"A", 0},
                                                 {u"Other.Driver", u"B", 0xFFFFFFFF},
                                                 {kDriver, u"", 0},
                                                 {kDriver, u"C", 1}};
    const char16_t* aliasesOfA[] = {u"a-alias", u"a-second"};
    const char16_t* aliasesOfNothing[] = {u"nothing-alias"};
    // An item holds the alias texts, the index of the resource in the same call, and the number of
    // texts. Index 2 is the resource with the empty ID and 99 is past the end, so nothing-alias
    // ends up with no resource.
    const SystemCacheAliasItem aliases[] = {{aliasesOfA, 0, 2}, {aliasesOfNothing, 2, 1}, {aliasesOfNothing, 99, 1}};
    EXPECT_EQ(cache.AddResourceInfo(4, resources, 3, aliases), S_OK);
    // The fields are ID, name, type and flags. The types 0, 7 and -1 lie outside 1 to 6.
    const SystemCacheVolumeItem volumes[] = {{u"local:1", u"Disk", 1, 0}, {u"cd:2", u"Disc", 4, 0xFFFFFFFF},
                                             {u"net:3", u"Zero", 0, 0}, {u"net:4", u"Seven", 7, 0},
                                             {u"net:5", u"Minus", -1, 0}};
    EXPECT_EQ(cache.AddVolumeInfo(5, volumes), S_OK);
  }

  // The items are resource ID or alias, volume ID, path, version and flags.
  void AddLocations(std::vector<SystemCacheLocationItem> items) {
    EXPECT_EQ(cache.AddLocationInfo(static_cast<std::uint32_t>(items.size()), items.data()), S_OK);
  }

  // Declared before the cache, so it is made first and destroyed last, and the cache lives
  // entirely inside the temporary home.
  TempHome home;
  CQelSystemCache cache;
};

TEST_F(SystemCacheTest, AddedResourcesAndAliases) {
  SystemCache::SystemCacheData& data = cache.Data();
  EXPECT_EQ(data.FindResourceRecord(u"A")->flags, 0u);
  // All 32 bits were given. Bit 0x1 is disabled and 0x00020000 is system; the rest are dropped,
  // among them the removed bit, which a caller cannot set this way.
  EXPECT_EQ(data.FindResourceRecord(u"B")->flags, 0x00020001u) << "only disabled and system are taken";
  EXPECT_EQ(data.FindResourceRecord(u"B")->externalId, u"B");
  EXPECT_EQ(data.FindResourceRecord(u""), nullptr);
  struct Case {
    const char16_t* asked;
    const char16_t* stored;
  };
  for (const Case& c : {Case{u"A", u"A"}, Case{u"a-alias", u"A"}, Case{u"a-second", u"A"}, Case{u"B", u"B"},
                        Case{u"nothing-alias", u"<absent>"}, Case{u"Z", u"<absent>"}, Case{u"", u"<absent>"}}) {
    SCOPED_TRACE(std::string(c.asked, c.asked + std::char_traits<char16_t>::length(c.asked)));
    EXPECT_EQ(StoredId(cache, c.asked), c.stored);
  }
  // A text of the test's own, so that a write to the out pointer can be seen.
  char16_t untouched[] = u"untouched";
  char16_t* given = untouched;
  EXPECT_EQ(cache.GetResourceDriverId(u"Z", &given), S_FALSE);
  EXPECT_EQ(given, untouched) << "an absent resource leaves the out text alone";
  WideStrArrayHolder driver;
  ASSERT_EQ(cache.GetResourceDriverId(u"a-alias", driver.receive()), S_OK);
  EXPECT_EQ(driver.view(), kDriver);

  // A removed resource is absent directly and through its aliases.
  data.FindResourceRecord(u"A")->flags |= kSystemCacheRemoved;
  EXPECT_EQ(StoredId(cache, u"A"), u"<absent>");
  EXPECT_EQ(StoredId(cache, u"a-alias"), u"<absent>");

  const char16_t* ids[] = {u"A", u"B", u"a-second", u"Z"};
  // The 9 is neither answer, so an entry left unwritten would show. B is disabled and still counts
  // as available: the answer tells whether the resource is known and not removed.
  std::uint8_t available[4] = {9, 9, 9, 9};
  EXPECT_EQ(cache.GetResourceAvailability(4, ids, available), S_OK);
  EXPECT_EQ(std::vector<int>(available, available + 4), (std::vector<int>{0, 1, 0, 0}));
  // With a count of zero the arrays are not needed and may be null.
  EXPECT_EQ(cache.GetResourceAvailability(0, nullptr, nullptr), S_OK);
}

// Volume types outside 1 to 6 are stored as 6, and the added time is set when the volume is added.
// Unusable volumes and locations are logged and skipped, while a null array with a nonzero count
// fails the call.
TEST_F(SystemCacheTest, VolumesAndSkippedItems) {
  SystemCache::SystemCacheData& data = cache.Data();
  EXPECT_EQ(data.FindVolumeRecord(u"local:1")->type, 1);
  EXPECT_EQ(data.FindVolumeRecord(u"cd:2")->type, 4);
  EXPECT_EQ(data.FindVolumeRecord(u"cd:2")->flags, 1u) << "only the disabled bit is taken";
  EXPECT_GT(data.FindVolumeRecord(u"cd:2")->added, 0);
  for (const char16_t* id : {u"net:3", u"net:4", u"net:5"}) EXPECT_EQ(data.FindVolumeRecord(id)->type, 6);

  testing::internal::CaptureStdout();
  const SystemCacheVolumeItem volumes[] = {{u"", u"Nameless", 1, 0}};
  EXPECT_EQ(cache.AddVolumeInfo(1, volumes), S_OK);
  // One fault each: an empty path, an empty resource ID, an unknown resource and an unknown
  // volume.
  AddLocations({{u"A", u"local:1", u"", 1, 0},
                {u"", u"local:1", u"/x", 1, 0},
                {u"Z", u"local:1", u"/x", 1, 0},
                {u"A", u"unknown:9", u"/x", 1, 0}});
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find(" SystemCache  Ignoring submitted volume with NULL volume name."), std::string::npos) << log;
  std::size_t skipped = 0;
  // Counts the messages by searching on from one character past the last hit; there must be one
  // for each of the four items.
  for (std::size_t at = log.find("Ignoring submitted location due to bad data."); at != std::string::npos;
       at = log.find("Ignoring submitted location due to bad data.", at + 1)) {
    ++skipped;
  }
  EXPECT_EQ(skipped, 4u);
  EXPECT_EQ(cache.Data().LocationCount(), 0u);
  EXPECT_EQ(cache.AddResourceInfo(1, nullptr, 0, nullptr), E_FAIL);
  EXPECT_EQ(cache.AddVolumeInfo(1, nullptr), E_FAIL);
  EXPECT_EQ(cache.AddLocationInfo(1, nullptr), E_FAIL);
}

// Two kinds of sameness are at work. The second item has the same resource, reached by its alias,
// and the same volume and path, so it updates the first record. The third differs in letter case
// alone: it gets a record of its own but takes the other's place in the resource's list. That
// makes four records and three listed locations.
TEST_F(SystemCacheTest, LocationsAreKeptOncePerPlace) {
  AddLocations({{u"A", u"local:1", u"/lib/A.res", 1, 0},
                {u"a-alias", u"local:1", u"/lib/A.res", 2, 1},  // the same location, later
                {u"A", u"local:1", u"/LIB/a.res", 3, 0},        // another entry, the same place
                {u"A", u"cd:2", u"/A.res", 4, 0},
                {u"A", u"local:1", u"/lib/0.res", 5, 0}});
  EXPECT_EQ(cache.Data().LocationCount(), 4u);
  auto resources = Resources(cache, {u"A"});
  auto locations = LocationsOf(*resources);
  // Sorted by volume ID, then by path without regard to case, not in the order of adding. With
  // case regarded, "/LIB/a.res" would come before "/lib/0.res".
  EXPECT_EQ(Paths(*locations), (std::vector<std::u16string>{u"cd:2|/A.res", u"local:1|/lib/0.res", u"local:1|/LIB/a.res"}));
  std::int32_t versions[3] = {};
  EXPECT_EQ(locations->GetLocationValues(0, 3, versions), S_OK);
  // Version 3 shows that the later of the two entries for one place is the one listed.
  EXPECT_EQ(std::vector<std::int32_t>(versions, versions + 3), (std::vector<std::int32_t>{4, 5, 3}));

  // The replaced location kept its record, with the later values.
  const auto& list = cache.Data().LocationsOf(*cache.Data().FindResource(u"A"));
  ASSERT_EQ(list.size(), 3u);
}

TEST_F(SystemCacheTest, ResourcesAskedTwiceAreListedTwice) {
  // Z is unknown and dropped without an error. The alias gives A a second time, so the order is A,
  // A, B.
  auto resources = Resources(cache, {u"A", u"Z", u"a-alias", u"B"});
  std::uint32_t count = 0;
  EXPECT_EQ(resources->GetCount(&count), S_OK);
  EXPECT_EQ(count, 3u);
  char16_t* ids[5];
  // Asks for five of three. The entries past the end are set to null, which lets the loop below
  // free the whole array, since delete[] accepts null.
  EXPECT_EQ(resources->GetResourceIds(0, 5, ids), S_OK);
  EXPECT_EQ(std::u16string(ids[0]), u"A");
  EXPECT_EQ(std::u16string(ids[1]), u"A");
  EXPECT_EQ(std::u16string(ids[2]), u"B");
  EXPECT_EQ(ids[3], nullptr);
  EXPECT_EQ(ids[4], nullptr);
  for (char16_t* id : ids) delete[] id;
  char16_t* drivers[2];
  // A range that starts at the last resource: one ID and one null.
  EXPECT_EQ(resources->GetResourceDriverIds(2, 2, drivers), S_OK);
  EXPECT_EQ(std::u16string(drivers[0]), u"Other.Driver");
  EXPECT_EQ(drivers[1], nullptr);
  delete[] drivers[0];
  // A first index past the end fills every entry with null.
  char16_t* past[2] = {reinterpret_cast<char16_t*>(&count), reinterpret_cast<char16_t*>(&count)};
  EXPECT_EQ(resources->GetResourceIds(7, 2, past), S_OK);
  EXPECT_EQ(past[0], nullptr);
  EXPECT_EQ(past[1], nullptr);
  IUnknown* locations[2] = {resources.get(), resources.get()};
  // In 32 bits 0xFFFFFFFF + 2 wraps round to 1. A range check that added the two numbers first
  // could take this for a valid range.
  EXPECT_EQ(resources->GetLocations(0xFFFFFFFF, 2, locations), S_OK);
  EXPECT_EQ(locations[0], nullptr);
  EXPECT_EQ(locations[1], nullptr);
  std::uint32_t reserved = 7;
  EXPECT_EQ(resources->GetReserved(1, 2, &reserved), S_OK);
  EXPECT_EQ(reserved, 0u);
  // This collection reports a null out pointer by throwing a long, which is turned back into a
  // result code here. The locations collection returns E_FAIL instead.
  try {
    resources->GetCount(nullptr);
    ADD_FAILURE() << "a null out pointer was accepted";
  } catch (long code) {
    EXPECT_EQ(ResultFromThrownCode(code), E_POINTER);
  }
  // GetResources marks every resource it listed with the "bible" key.
  const SystemCache::Metadata* metadata = cache.Data().FindMetadata(*cache.Data().FindResource(u"A"));
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->count(u"bible"), 1u);
  EXPECT_EQ(cache.Data().FindMetadata(*cache.Data().FindResource(u"C")), nullptr);
}

// A bar divides the title from the sort title. Without a bar the sort title is the text as stored,
// while the shown title gets capitals, as in "the book" and "The Book". A text whose language is
// German keeps its letters.
TEST_F(SystemCacheTest, TitlesFromMetadata) {
  struct Case {
    const char* name;
    // Pairs in a list keep the order of writing. The popular title wins over the abbreviation
    // whichever was set first.
    std::vector<std::pair<std::u16string, std::u16string>> metadata;
    std::u16string title;
    std::u16string sortTitle;
  };
  const std::vector<Case> cases = {
      {"no metadata", {}, u"", u""},
      {"title with sort title", {{u"dc.title", u"word|Other"}}, u"Word", u"Other"},
      {"title without bar", {{u"dc.title", u"the book"}}, u"The Book", u"the book"},
      {"abbreviation then popular", {{u"dc.title.abbrev", u"abbr"}, {u"dc.title.popular", u"popular"}}, u"Popular",
       u"popular"},
      {"popular then abbreviation", {{u"dc.title.popular", u"popular"}, {u"dc.title.abbrev", u"abbr"}}, u"Popular",
       u"popular"},
      {"another language", {{u"dc.title", u"das buch"}, {u"dc.language:iso639", u"de"}}, u"das buch", u"das buch"},
      {"first other title key", {{u"dc.title.x", u"first"}, {u"dc.title.y", u"second"}}, u"First", u"first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A cache for each case, so that metadata of one case does not reach the next.
    CQelSystemCache local;
    const SystemCacheResourceItem resources[] = {{kDriver, u"R", 0}};
    local.AddResourceInfo(1, resources, 0, nullptr);
    const SystemCache::ResourceEntry& entry = *local.Data().FindResource(u"R");
    if (!c.metadata.empty()) {
      for (const auto& [key, value] : c.metadata) local.Data().MetadataOf(entry)[key] = value;
    }
    // Built directly, because GetResources would add its own "bible" key to the metadata, and the
    // first case needs a resource without any. The collection is given the address of the data, so
    // the local cache must outlive it.
    SystemCache::CQelSystemCacheResources collection(&local.Data(), {&entry});
    char16_t* titles[2];
    char16_t* sortTitles[2];
    // Asks for two titles of one resource, which checks that both arrays get null past the end.
    ASSERT_EQ(collection.GetTitles(0, 2, titles, sortTitles), S_OK);
    EXPECT_EQ(std::u16string(titles[0]), c.title);
    EXPECT_EQ(std::u16string(sortTitles[0]), c.sortTitle);
    EXPECT_EQ(titles[1], nullptr);
    EXPECT_EQ(sortTitles[1], nullptr);
    delete[] titles[0];
    delete[] sortTitles[0];
  }
}

// A location on a removed volume is left out of the collection. One that is disabled, or lies on a
// disabled volume, is listed but has no state.
TEST_F(SystemCacheTest, RemovedVolumesAndDisabledLocations) {
  AddLocations({{u"A", u"local:1", u"/on-disk", 1, 0},
                {u"A", u"cd:2", u"/on-disabled-disc", 2, 0},
                {u"A", u"net:3", u"/disabled", 3, 1},
                {u"A", u"net:4", u"/removed-volume", 4, 0},
                {u"A", u"net:5", u"/other", 5, 0}});
  // Marked after its location was added, so the location is on record and is left out when the
  // collection is made.
  cache.Data().FindVolumeRecord(u"net:4")->flags |= kSystemCacheRemoved;
  auto resources = Resources(cache, {u"A"});
  auto locations = LocationsOf(*resources);
  EXPECT_EQ(Paths(*locations), (std::vector<std::u16string>{u"cd:2|/on-disabled-disc", u"local:1|/on-disk",
                                                            u"net:3|/disabled", u"net:5|/other"}));
  SystemCacheLocationState states[5] = {};
  // A marker value: states past the end are left alone, whereas the ID and title methods write
  // null there.
  states[4].words[0] = 0x40;  // past the end: left as given
  EXPECT_EQ(locations->GetLocationStates(0, 5, states), S_OK);
  // The states follow the sorted order of the paths above, so index 0 is the disc although it was
  // added second.
  EXPECT_EQ(states[0].words[0], 0u) << "the disc's volume is disabled";
  EXPECT_EQ(states[1].words[0], 1u);
  EXPECT_EQ(states[1].words[1], 1u);
  EXPECT_EQ(states[2].words[0], 0u) << "a disabled location adds nothing";
  // The volume net:5 was given type -1, is stored as type 6 and has the state bits 2 and 4, which
  // make 6.
  EXPECT_EQ(states[3].words[0], 6u);
  EXPECT_EQ(states[4].words[0], 0x40u);
  EXPECT_EQ(locations->GetLocationStates(0, 1, nullptr), E_FAIL);
  std::uint32_t count = 0;
  EXPECT_EQ(locations->GetCount(nullptr), E_FAIL);
  EXPECT_EQ(locations->GetCount(&count), S_OK);
  EXPECT_EQ(count, 4u);

  // A resource without locations gives an empty collection.
  auto others = Resources(cache, {u"B"});
  auto none = LocationsOf(*others);
  EXPECT_EQ(none->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(SystemCacheTest, QueryInterfaceAndNotProvidedOperations) {
  // The class has several interfaces, so the cast names the one through which its IUnknown is
  // reached.
  IUnknown* object = static_cast<IQelSystemCache*>(&cache);
  for (InterfaceId iid : {IID_IQelSystemCache, IID_IQelSystemCacheResourceInfo, IID_IQelSystemCacheLocationInfo,
                          IID_IQelSystemCacheVolumeInfo, IID_IQelCycleChild, IID_IQelCycleChildAgent}) {
    void* answer = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &answer), S_OK) << iid;
    EXPECT_NE(answer, nullptr) << iid;
  }
  // An interface the cache does not have must be refused with E_NOINTERFACE.
  void* answer = object;
  EXPECT_EQ(object->QueryInterface(IID_IQelHasParent, &answer), E_NOINTERFACE);
  IQelSystemCacheVolumeInfo* volumes = InterfaceCast<IQelSystemCacheVolumeInfo>(object);
  // These slots exist in the interfaces but have no operation here, and a call must say so with
  // E_NOTPROVIDED.
  EXPECT_EQ(volumes->Call(SlotTag<3>(), nullptr), E_NOTPROVIDED);
  EXPECT_EQ(volumes->Call(SlotTag<5>(), nullptr), E_NOTPROVIDED);
  IQelSystemCacheLocationInfo* locations = InterfaceCast<IQelSystemCacheLocationInfo>(object);
  EXPECT_EQ(locations->Call(SlotTag<4>(), nullptr), E_NOTPROVIDED);
  EXPECT_EQ(cache.GetFilteredResources(u"<resource-filter/>", IID_IQelSystemCacheResources, nullptr), E_POINTER);
}

// Collections made through the class registry are not given a cache or any entries. Their methods
// must still work and answer as for an empty list.
TEST(SystemCacheCollections, AreMadeByProgIdEmpty) {
  std::unique_ptr<IUnknown> resources(CreateObjectByName(GetClassRegistry(), CLSID_SystemCache_QelSystemCacheResources));
  std::unique_ptr<IUnknown> locations(CreateObjectByName(GetClassRegistry(), CLSID_SystemCache_QelSystemCacheLocations));
  ASSERT_NE(resources, nullptr);
  ASSERT_NE(locations, nullptr);
  // Not zero, so that the zero afterwards must have been written by GetCount.
  std::uint32_t count = 9;
  EXPECT_EQ(InterfaceCast<IQelSystemCacheResources>(resources.get())->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  count = 9;
  EXPECT_EQ(InterfaceCast<IQelSystemCacheLocations>(locations.get())->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  char16_t* ids[1] = {nullptr};
  EXPECT_EQ(InterfaceCast<IQelSystemCacheResources>(resources.get())->GetResourceIds(0, 1, ids), S_OK);
  EXPECT_EQ(ids[0], nullptr);
}

// A catalogue of two installed resources, one with alternate IDs.
class TwoInstalledResources : public IInstalledResourceCatalogue {
 public:
  // The fields are ID, path, title, modification time and alternate IDs. One time ends in Z and
  // the other does not.
  std::vector<InstalledResource> InstalledResources() override {
    return {{u"ESV", u"/res/esv.res", u"English Standard Version", "2008-01-01T00:00:00Z", {u"esv-old", u"ESV2"}},
            {u"KJV", u"/res/kjv.res", u"King James Version", "2005-03-01T12:30:45", {}}};
  }
};

// Each installed resource becomes a resource, a volume of type 1 and a location. The path serves
// as volume ID and as location path, the title as volume name, and the modification time as
// version.
TEST(SystemCacheInstalled, UpdateAddsTheApplicationsResources) {
  TempHome home;
  TwoInstalledResources catalogue;
  // The catalogue is registered for the whole process by its address. It is taken out again before
  // it goes out of scope, so later tests do not meet a dangling pointer.
  SystemCache::SetInstalledResourceCatalogue(&catalogue);
  CQelSystemCache cache;
  cache.UpdateFromInstalledResources();
  SystemCache::SetInstalledResourceCatalogue(nullptr);

  // Read after the catalogue was taken out, so the answers come from the cache itself.
  EXPECT_EQ(StoredId(cache, u"esv-old"), u"ESV");
  EXPECT_EQ(StoredId(cache, u"ESV2"), u"ESV");
  EXPECT_EQ(StoredId(cache, u"KJV"), u"KJV");
  const SystemCache::VolumeRecord* volume = cache.Data().FindVolumeRecord(u"/res/esv.res");
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->type, 1);
  EXPECT_EQ(volume->name, u"English Standard Version");
  auto resources = Resources(cache, {u"KJV"});
  auto locations = LocationsOf(*resources);
  EXPECT_EQ(Paths(*locations), std::vector<std::u16string>{u"/res/kjv.res|/res/kjv.res"});
  std::int32_t version = 0;
  EXPECT_EQ(locations->GetLocationValues(0, 1, &version), S_OK);
  // Midnight of that day is 1109635200, and 12:30:45 adds 45045 seconds. The time has no zone mark
  // and is read as UTC.
  EXPECT_EQ(version, 1109680245) << "2005-03-01T12:30:45Z in seconds since 1970";
  WideStrArrayHolder driver;
  ASSERT_EQ(cache.GetResourceDriverId(u"ESV", driver.receive()), S_OK);
  EXPECT_EQ(driver.view(), kDriver);

  // Without a catalogue nothing is listed.
  SystemCache::InstalledResourceRecords records;
  SystemCache::CollectInstalledResources(records);
  EXPECT_TRUE(records.resources.empty());
  CQelSystemCache empty;
  empty.UpdateFromInstalledResources();
  EXPECT_EQ(empty.Data().LocationCount(), 0u);
}

// The feature list and the saved catalogue must be on disk before the feature is opened, because
// opening reads them.
TEST(SystemCacheFeature, IsInitialisedByTheLibrarySystemThatOpensIt) {
  TempHome home;
  DataFileTree tree(home.dataHome() / "vestamar");
  DataFileDocument list;
  list.element = "qel-library-features";
  list.category = "LibraryFeatures/System";
  // Ties the feature name that OpenFeature is asked for to the ProgID of the class to create.
  list.content = R"(<features><feature name="SystemCache" progid="SystemCache.QelSystemCache"/></features>)";
  tree.add("system.qeladd", list);
  SystemCacheFileWriter saved;
  vestamar::test::SavedResource savedResource;
  savedResource.id = "SAVED";
  saved.resources = {savedResource};
  writeFile(platform::Folders::caches() / "SystemCache.qeldat", saved.Text());
  IUnknown* shared = GetFileManager();
  // Sets up the root folder of the shared file manager once the files are in place and before the
  // library system needs them.
  ASSERT_EQ(InterfaceCast<IQelHasRootFolderInit>(shared)->InitRootFolder(), S_OK);
  LibrarySystem::CQelLibrarySystem system;
  void* out = nullptr;
  ASSERT_EQ(system.OpenFeature(u"SystemCache", IID_IQelSystemCacheResourceInfo, &out), S_OK);
  // The void pointer must first go back to the interface that was asked for. The dynamic cast then
  // reaches the class, whose data the interface does not show.
  auto* cache = dynamic_cast<CQelSystemCache*>(static_cast<IQelSystemCacheResourceInfo*>(out));
  ASSERT_NE(cache, nullptr);
  // The library system that opened the feature must have passed itself to the cache.
  EXPECT_EQ(cache->LibrarySystem(), static_cast<IQelLibrarySystem*>(&system));
  EXPECT_TRUE(cache->Data().Loaded());
  EXPECT_NE(cache->Data().FindResource(u"SAVED"), nullptr) << "the saved catalogue is read on opening";
  EXPECT_EQ(cache->Data().CacheFolder(), LibrarySystem::FolderText(platform::Folders::caches().string()));
}

}  // namespace
}  // namespace vestamar::test

/*
 * Builds the library system the librarian tests run against and registers the fake driver under
 * its ProgID. The fixture writes a feature list into a temporary home, initialises the shared file
 * manager, and then opens a user and the system cache from a new library system. AddCatalogue
 * fills that cache with resources first, then the volume, then the locations that refer to both by
 * ID.
 */
#include "librarian_test_support.h"

#include "core/com/progids.h"

namespace vestamar::test {
namespace {

const ClassRegistration<FakeDriver> kRegisterFakeDriver("Test.FakeDriver");

}  // namespace

LibraryFixture::LibraryFixture() : tree(home.dataHome() / "vestamar") {
  DataFileDocument list;
  list.element = "qel-library-features";
  list.category = "LibraryFeatures/System";
  list.content = R"(<features><feature name="SystemCache" progid="SystemCache.QelSystemCache"/></features>)";
  tree.add("system.qeladd", list);
  tree.makeFolder("LibraryFeatures/User");
  IUnknown* shared = GetFileManager();
  EXPECT_EQ(InterfaceCast<IQelFileManagerCache>(shared)->InitCacheFolder(), S_OK);
  EXPECT_EQ(InterfaceCast<IQelHasRootFolderInit>(shared)->InitRootFolder(), S_OK);
  system = std::make_unique<LibrarySystem::CQelLibrarySystem>();
  void* out = nullptr;
  EXPECT_EQ(system->OpenUser(u"", IID_IUnknown, &out), S_OK);
  user = static_cast<IUnknown*>(out);
  void* feature = nullptr;
  EXPECT_EQ(system->OpenFeature(u"SystemCache", IID_IUnknown, &feature), S_OK);
  // The feature was asked for as IUnknown, so the void pointer must become that again before the
  // dynamic_cast. The fixture does not own the cache.
  cache = dynamic_cast<SystemCache::CQelSystemCache*>(static_cast<IUnknown*>(feature));
  EXPECT_NE(cache, nullptr);
}

void AddCatalogue(SystemCache::CQelSystemCache& cache) {
  const SystemCacheResourceItem resources[] = {
      {kFakeDriverId, u"A", 0}, {kFakeDriverId, u"B", 0}, {u"Test.NoSuchDriver", u"C", 0}};
  const char16_t* aliasesOfA[] = {u"a-alias"};
  const SystemCacheAliasItem aliases[] = {{aliasesOfA, 0, 1}};
  EXPECT_EQ(cache.AddResourceInfo(3, resources, 1, aliases), S_OK);
  const SystemCacheVolumeItem volumes[] = {{u"local:1", u"Disk", 1, 0}};
  EXPECT_EQ(cache.AddVolumeInfo(1, volumes), S_OK);
  const SystemCacheLocationItem locations[] = {{u"A", u"local:1", u"/lib/a.res", 3, 0},
                                               {u"A", u"local:1", u"/old/a.res", 2, 0}};
  EXPECT_EQ(cache.AddLocationInfo(2, locations), S_OK);
}

}  // namespace vestamar::test

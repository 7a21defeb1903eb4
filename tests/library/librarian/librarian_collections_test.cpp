// The librarian's lists: resources and the locations of each, forwarding to
// the system cache's collections they own.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "library/librarian/librarian_collections.h"
#include "library/librarian/qel_librarian.h"
#include "librarian_test_support.h"

namespace vestamar::test {
namespace {

using Librarian::CQelLibrarian;

// The catalogue is filled before the librarian is initialised with the user. `librarian` is
// declared after `library`, so it is destroyed first, while the objects it was given still exist.
class LibrarianCollectionsTest : public testing::Test {
 protected:
  LibrarianCollectionsTest() {
    AddCatalogue(library.Cache());
    EXPECT_EQ(librarian.Initialize(library.User()), S_OK);
  }

  std::unique_ptr<IQelLibrarianResources> Resources(std::vector<const char16_t*> ids) {
    void* out = nullptr;
    const char16_t* noId = nullptr;  // an empty list is still an array
    // `data()` of an empty vector may be null, so an empty list passes the address of a dummy
    // entry together with a count of zero. This keeps the tests of empty lists apart from a null
    // argument.
    EXPECT_EQ(librarian.GetResources(static_cast<std::uint32_t>(ids.size()), ids.empty() ? &noId : ids.data(),
                                     IID_IQelLibrarianResources, &out),
              S_OK);
    return std::unique_ptr<IQelLibrarianResources>(static_cast<IQelLibrarianResources*>(out));
  }

  LibraryFixture library;
  CQelLibrarian librarian;
};

std::uint32_t CountOf(IQelLibrarianLocations& locations) {
  // The start value of 99 is not a count the tests expect, so a call that returned `S_OK` without
  // writing would be noticed.
  std::uint32_t count = 99;
  EXPECT_EQ(locations.GetCount(&count), S_OK);
  return count;
}

TEST_F(LibrarianCollectionsTest, ResourcesForwardToTheCatalogue) {
  // Z is not in the catalogue and is dropped, while `a-alias` resolves to A. The list thus holds B
  // and A, in the order requested.
  std::unique_ptr<IQelLibrarianResources> resources = Resources({u"B", u"Z", u"a-alias"});
  std::uint32_t count = 0;
  EXPECT_EQ(resources->GetCount(&count), S_OK);
  EXPECT_EQ(count, 2u);
  char16_t* ids[3];
  // Three IDs are requested from a list of two. The call still succeeds and sets the third entry
  // to null, which matters because the array starts uninitialised.
  EXPECT_EQ(resources->GetResourceIds(0, 3, ids), S_OK);
  // The holders take over the arrays that the call handed out, so a failed check further down does
  // not leak them.
  WideStrArrayHolder first(ids[0]), second(ids[1]), third(ids[2]);
  EXPECT_EQ(first.view(), u"B");
  EXPECT_EQ(second.view(), u"A");
  EXPECT_EQ(third.get(), nullptr);
  char16_t* drivers[1];
  // The arguments are a first index and a count, so this reads one driver starting at index 1,
  // which is A.
  EXPECT_EQ(resources->GetResourceDriverIds(1, 1, drivers), S_OK);
  WideStrArrayHolder driver(drivers[0]);
  EXPECT_EQ(driver.view(), kFakeDriverId);

  // No handler: a null pointer is thrown.
  EXPECT_EQ(ThrownBy([&] { resources->GetCount(nullptr); }), E_POINTER);
  EXPECT_EQ(ThrownBy([&] { resources->GetResourceIds(0, 1, nullptr); }), E_POINTER);
}

TEST_F(LibrarianCollectionsTest, LocationsOfOneResource) {
  std::unique_ptr<IQelLibrarianResources> resources = Resources({u"A"});
  // Both entries start non-null, so the null expected in the second one must have been written by
  // the call.
  IUnknown* entries[2] = {resources.get(), resources.get()};
  ASSERT_EQ(resources->GetLocations(0, 2, entries), S_OK);
  EXPECT_EQ(entries[1], nullptr) << "the range reaches one resource only";
  // The locations object belongs to the caller. `locations` below is another view of the same
  // object and must not be deleted or used after `owned` is reset.
  std::unique_ptr<IUnknown> owned(entries[0]);
  IQelLibrarianLocations* locations = InterfaceCast<IQelLibrarianLocations>(owned.get());
  ASSERT_NE(locations, nullptr);
  EXPECT_EQ(CountOf(*locations), 2u);

  SystemCacheLocationTexts texts[2] = {};
  ASSERT_EQ(locations->GetLocationTexts(0, 2, texts), S_OK);
  std::vector<std::u16string> paths;
  for (SystemCacheLocationTexts& text : texts) {
    EXPECT_EQ(std::u16string(text.resourceId), u"A");
    EXPECT_EQ(std::u16string(text.volumeId), u"local:1");
    paths.emplace_back(text.path);
    // Each record carries three separate arrays that the caller must free, so the values are
    // checked and copied first.
    delete[] text.resourceId;
    delete[] text.volumeId;
    delete[] text.path;
  }
  EXPECT_EQ(paths, (std::vector<std::u16string>{u"/lib/a.res", u"/old/a.res"}));
  std::int32_t versions[2] = {};
  // The range calls share one index: entry 0 is `/lib/a.res` with version 3, and entry 1 is
  // `/old/a.res` with version 2.
  EXPECT_EQ(locations->GetLocationValues(0, 2, versions), S_OK);
  EXPECT_EQ(versions[0], 3);
  EXPECT_EQ(versions[1], 2);
  SystemCacheLocationState states[2] = {};
  EXPECT_EQ(locations->GetLocationStates(0, 2, states), S_OK);
  EXPECT_EQ(states[0].words[0], 1u);
  EXPECT_EQ(states[1].words[1], 1u);

  void* parent = nullptr;
  // The parent is requested as `IQelLibrarian`, so the `void*` is compared with the librarian cast
  // to that same interface. With multiple interfaces, another base could have a different address.
  EXPECT_EQ(InterfaceCast<IQelHasParent>(owned.get())->GetParent(IID_IQelLibrarian, &parent), S_OK);
  EXPECT_EQ(parent, static_cast<IQelLibrarian*>(&librarian)) << "the list's parent, the librarian";

  // The handler answers failures as codes.
  EXPECT_EQ(locations->GetCount(nullptr), E_FAIL);
  EXPECT_EQ(locations->GetLocationTexts(0, 1, nullptr), E_FAIL);

  // Deleting the locations leaves the resources whole.
  owned.reset();
  std::uint32_t count = 0;
  EXPECT_EQ(resources->GetCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  IUnknown* again[1] = {nullptr};
  // The resources can be asked again after the first locations object is gone, and the new object
  // has both locations.
  ASSERT_EQ(resources->GetLocations(0, 1, again), S_OK);
  std::unique_ptr<IUnknown> second(again[0]);
  EXPECT_EQ(CountOf(*InterfaceCast<IQelLibrarianLocations>(second.get())), 2u);

  // A resource without locations gives an empty list.
  std::unique_ptr<IQelLibrarianResources> others = Resources({u"B"});
  IUnknown* none[1] = {nullptr};
  ASSERT_EQ(others->GetLocations(0, 1, none), S_OK);
  std::unique_ptr<IUnknown> empty(none[0]);
  // Having no locations is not a failure: the call gives an object whose count is 0. A range that
  // reaches no resource is different and fails, as the next test shows.
  EXPECT_EQ(CountOf(*InterfaceCast<IQelLibrarianLocations>(empty.get())), 0u);
}

// A range that covers no resource fails as a whole, but the requested entries are still set to
// null, so a caller can clean up without checking the code first.
TEST_F(LibrarianCollectionsTest, RangesWithoutResourcesGiveNoLocations) {
  struct Case {
    const char* name;
    std::vector<const char16_t*> ids;
    std::uint32_t first;
    std::uint32_t count;
  };
  const Case cases[] = {
      {"an empty list", {}, 0, 1},
      {"a first index past the end", {u"A"}, 1, 2},
      {"the highest first index", {u"A"}, 0xFFFFFFFF, 2},
      {"a count of zero", {u"A"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<IQelLibrarianResources> resources = Resources(c.ids);
    IUnknown* entries[2] = {resources.get(), resources.get()};
    EXPECT_EQ(resources->GetLocations(c.first, c.count, entries), E_FAIL);
    // Just the requested entries are checked. For a count of zero the loop does nothing, and the
    // case rests on the failure code.
    for (std::uint32_t i = 0; i < c.count; ++i) EXPECT_EQ(entries[i], nullptr);
  }
}

// Objects made through the registry have no collection behind them. They act as empty lists:
// counting succeeds with 0, replacing the start value of 9, while asking for locations fails
// because no resource is in range.
TEST(LibrarianCollectionsByProgId, WrapNothing) {
  std::unique_ptr<IUnknown> resources(CreateObjectByName(GetClassRegistry(), CLSID_Librarian_QelLibrarianResources));
  std::unique_ptr<IUnknown> locations(CreateObjectByName(GetClassRegistry(), CLSID_Librarian_QelLibrarianLocations));
  ASSERT_NE(resources, nullptr);
  ASSERT_NE(locations, nullptr);
  std::uint32_t count = 9;
  EXPECT_EQ(InterfaceCast<IQelLibrarianResources>(resources.get())->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  count = 9;
  EXPECT_EQ(InterfaceCast<IQelLibrarianLocations>(locations.get())->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  IUnknown* entry = nullptr;
  EXPECT_EQ(InterfaceCast<IQelLibrarianResources>(resources.get())->GetLocations(0, 1, &entry), E_FAIL);
  for (InterfaceId id : {IID_DIQelLibrarianResources2, IID_DIQelLibrarianResources, IID_IQelHasParent,
                         IID_IQelHasApplication}) {
    void* answer = nullptr;
    // The answers are not deleted, as `resources` still owns the object behind them.
    EXPECT_EQ(resources->QueryInterface(id, &answer), S_OK) << id;
  }
  void* answer = nullptr;
  // The parent can be queried through `IQelHasParent`, accepted above, but the interface for
  // initialising it is refused.
  EXPECT_EQ(resources->QueryInterface(IID_IQelHasParentInit, &answer), E_NOINTERFACE);
  EXPECT_EQ(locations->QueryInterface(IID_DIQelLibrarianLocations, &answer), S_OK);
}

}  // namespace
}  // namespace vestamar::test

// The librarian: connecting to the library user's catalogue, resource
// drivers made once and readied, opening resources, the forwarded queries
// and the operations not provided.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/resource.h"
#include "core/interfaces/utility.h"
#include "library/librarian/qel_librarian.h"
#include "library/system/qel_library_user.h"
#include "librarian_test_support.h"

namespace vestamar::test {
namespace {

using Librarian::CQelLibrarian;

// Each test gets its own library system with the hand-filled catalogue and a librarian that is not
// yet connected. The library is declared before the librarian, so it is destroyed after it, and
// the user and system cache stay alive for as long as the librarian may refer to them.
class LibrarianTest : public testing::Test {
 protected:
  // The driver's counters and flags are static and outlive a test, so they are cleared before any
  // test makes a driver.
  LibrarianTest() {
    FakeDriver::Reset();
    AddCatalogue(library.Cache());
  }

  // Connecting is left to each test, because some need a librarian without a user. A failed
  // assertion here only leaves this helper; the calling test runs on.
  void Connect() { ASSERT_EQ(librarian.Initialize(library.User()), S_OK); }

  // The driver the librarian keeps for the fake driver's ProgID.
  FakeDriver* Driver() {
    // The void pointer holds the address of the interface asked for, so it must be cast back to
    // exactly that interface before the dynamic_cast finds the whole driver. If the call leaves it
    // null, the result is null as well.
    void* out = nullptr;
    EXPECT_EQ(librarian.GetResourceDriver(kFakeDriverId, IID_IQelResourceDriver, &out), S_OK);
    return dynamic_cast<FakeDriver*>(static_cast<IQelResourceDriver*>(out));
  }

  LibraryFixture library;
  CQelLibrarian librarian;
};

TEST_F(LibrarianTest, OpenResourceReachesTheDriverWithTheStoredId) {
  Connect();
  void* out = nullptr;
  // The caller passes the alias, but the driver must receive the stored ID: "a-alias" goes in and
  // "A" is what Open records.
  ASSERT_EQ(librarian.OpenResource(u"a-alias", IID_IQelResourceFactory, &out), S_OK);
  EXPECT_NE(out, nullptr);
  EXPECT_EQ(FakeDriver::opened, std::vector<std::u16string>{u"A"});
  EXPECT_FALSE(FakeDriver::openedWithReserved) << "the second argument is null";
  EXPECT_EQ(FakeDriver::constructed, 1);

  // A resource the catalogue does not hold makes no driver.
  FakeDriver::Reset();
  // The out pointer starts with a non-null value, so the null check below proves that the call
  // cleared it. The other tests prefill their out values for the same reason.
  out = &librarian;
  EXPECT_EQ(librarian.OpenResource(u"nothing", IID_IUnknown, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(FakeDriver::constructed, 0);
  EXPECT_TRUE(FakeDriver::opened.empty());
  // A null out pointer is not answered with a return code but with a thrown long, which ThrownBy
  // turns back into a result.
  EXPECT_EQ(ThrownBy([&] { librarian.OpenResource(u"A", IID_IUnknown, nullptr); }), E_POINTER);
}

TEST_F(LibrarianTest, AResourceTheSystemCannotReadAnswersAFailureCode) {
  Connect();
  FakeDriver::Reset();
  // With this flag set, the driver's Open records the ID and then throws a file system error. The
  // librarian has to catch it, answer E_FAIL and leave the out pointer null.
  FakeDriver::refuseWithSystemError = true;
  void* out = &librarian;
  HRESULT hr = S_OK;
  EXPECT_NO_THROW(hr = librarian.OpenResource(u"A", IID_IUnknown, &out));
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(FakeDriver::opened, std::vector<std::u16string>{u"A"});
  FakeDriver::Reset();
}

TEST_F(LibrarianTest, ADriverThatCannotBeMadeIsLoggedAndTriedAgain) {
  Connect();
  // The catalogue stores "C" with a ProgID no class is registered for. The second round must log
  // the same failure again, which shows that a failed creation is not remembered and a later call
  // makes a new attempt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    testing::internal::CaptureStdout();
    void* out = &librarian;
    const HRESULT hr = librarian.OpenResource(u"C", IID_IUnknown, &out);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(log.find("Librarian, Creation of resource driver with GUID Test.NoSuchDriver failed"), std::string::npos)
        << log;
  }
  void* out = &librarian;
  EXPECT_EQ(librarian.GetResourceDriver(u"", IID_IUnknown, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(LibrarianTest, OneDriverPerProgIdPreparedOnceAndParentedToTheLibrarian) {
  // The matching type is listed second, so the librarian has to search past the first entry.
  // Connect is not called: fetching a driver by ProgID works without a catalogue.
  FakeTypesProvider provider({"Other.Driver", "Test.FakeDriver"});
  librarian.SetServiceProvider(&provider);
  FakeDriver* first = Driver();
  FakeDriver* second = Driver();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(FakeDriver::constructed, 1);
  EXPECT_EQ(first->providersSet, 1) << "a kept driver is not readied again";
  EXPECT_EQ(first->Provider(), static_cast<IUnknown*>(&provider));
  EXPECT_EQ(first->resourceType, "Test.FakeDriver");
  // The librarian has several interface bases, each possibly with its own IUnknown address. The
  // cast names the one through IQelLibrarian, and the comparison holds only for that one.
  EXPECT_EQ(first->ParentLink(), static_cast<IUnknown*>(static_cast<IQelLibrarian*>(&librarian)));
  void* factory = nullptr;
  EXPECT_EQ(librarian.GetResourceDriver(kFakeDriverId, IID_IQelResourceFactory, &factory), S_OK);
  // The same driver is reached through another interface, so the expected address is the driver's
  // factory base and not the driver pointer itself.
  EXPECT_EQ(factory, static_cast<IQelResourceFactory*>(first));
  // The librarian owns what it made.
  EXPECT_EQ(FakeDriver::destroyed, 0);
}

TEST_F(LibrarianTest, InitializeResourceDriverHandsOverProviderAndType) {
  struct Case {
    const char* name;
    std::vector<std::string> types;  // null provider when empty
    int providersSet;
    std::string resourceType;
    bool traced;
  };
  // A provider is handed over even when it does not list the driver's type, but then the type
  // stays empty and a trace is written. Without any provider nothing is set and nothing is traced.
  // A type listed twice gives the same result as one listed once.
  const Case cases[] = {
      {"no provider", {}, 0, "", false},
      {"provider without the type", {"Other.Driver"}, 1, "", true},
      {"provider listing the type", {"Other.Driver", "Test.FakeDriver", "Test.FakeDriver"}, 1, "Test.FakeDriver",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new librarian for each case keeps the provider of one case from reaching the next.
    CQelLibrarian local;
    FakeTypesProvider provider(c.types);
    if (!c.types.empty()) local.SetServiceProvider(&provider);
    // The driver lives on the stack, so readying it must not make the librarian its owner.
    FakeDriver driver;
    testing::internal::CaptureStdout();
    EXPECT_EQ(local.InitializeResourceDriver(static_cast<IQelResourceDriver*>(&driver)), S_OK);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver.providersSet, c.providersSet);
    EXPECT_EQ(driver.resourceType, c.resourceType);
    // Comparing the search result with the expected flag catches an unexpected trace as well as a
    // missing one.
    EXPECT_EQ(log.find("could not be initialized with appropriate resource type") != std::string::npos, c.traced)
        << log;
  }
  // A provider that lists no types leaves the driver its provider only.
  CQelLibrarian plain;
  IUnknown* notAProvider = static_cast<IQelLibrarian*>(&librarian);
  plain.SetServiceProvider(notAProvider);
  FakeDriver driver;
  EXPECT_EQ(plain.InitializeResourceDriver(static_cast<IQelResourceDriver*>(&driver)), S_OK);
  EXPECT_EQ(driver.Provider(), notAProvider);
  EXPECT_EQ(ThrownBy([&] { plain.InitializeResourceDriver(nullptr); }), E_POINTER);
}

TEST_F(LibrarianTest, ForwardedQueries) {
  Connect();
  // The title is written straight into the cache's data. The queries below split it at the bar and
  // capitalise the first part: "alpha|Sort A" comes back as title "Alpha" and sort title "Sort A".
  library.Cache().Data().MetadataOf(*library.Cache().Data().FindResource(u"A"))[u"dc.title"] = u"alpha|Sort A";

  struct TextCase {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so two different queries
    // can share one table and one loop.
    HRESULT (*call)(CQelLibrarian&, const char16_t*, char16_t**);
    const char16_t* id;
    HRESULT result;
    const char16_t* text;  // null: none handed out
  };
  auto driverId = [](CQelLibrarian& l, const char16_t* id, char16_t** out) { return l.GetResourceDriverId(id, out); };
  auto resourceId = [](CQelLibrarian& l, const char16_t* id, char16_t** out) { return l.GetResourceId(id, out); };
  // The two queries treat an unknown resource differently: the driver query answers S_OK with no
  // text, the ID query S_FALSE. Callers of the first must therefore test the pointer, not the
  // result.
  const TextCase cases[] = {
      {"driver of a resource", driverId, u"a-alias", S_OK, kFakeDriverId},
      {"driver of an unknown resource", driverId, u"Z", S_OK, nullptr},
      {"stored ID of an alias", resourceId, u"a-alias", S_OK, u"A"},
      {"stored ID of an unknown resource", resourceId, u"Z", S_FALSE, nullptr},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    WideStrArrayHolder text;
    EXPECT_EQ(c.call(librarian, c.id, text.receive()), c.result);
    if (c.text == nullptr) {
      EXPECT_EQ(text.get(), nullptr);
    } else {
      EXPECT_EQ(text.view(), c.text);
    }
  }

  struct TitleCase {
    const char16_t* id;
    const char16_t* title;
    const char16_t* sortTitle;
  };
  // For the unknown "Z" both titles are empty texts and not null pointers, hence the assertions on
  // the pointers before the contents are compared.
  for (const TitleCase& c : {TitleCase{u"a-alias", u"Alpha", u"Sort A"}, TitleCase{u"Z", u"", u""}}) {
    WideStrArrayHolder title;
    WideStrArrayHolder sortTitle;
    EXPECT_EQ(librarian.GetResourceTitles(c.id, title.receive(), sortTitle.receive()), S_OK);
    ASSERT_NE(title.get(), nullptr);
    ASSERT_NE(sortTitle.get(), nullptr);
    EXPECT_EQ(title.view(), c.title);
    EXPECT_EQ(sortTitle.view(), c.sortTitle);
  }
  char16_t* title = nullptr;
  // Both out pointers are required; one missing is enough for the throw.
  EXPECT_EQ(ThrownBy([&] { librarian.GetResourceTitles(u"A", &title, nullptr); }), E_POINTER);

  const char16_t* ids[] = {u"A", u"Z", u"a-alias", u"C"};
  // The value 7 is neither of the two answers, so an element the call skipped would show.
  std::uint8_t available[4] = {7, 7, 7, 7};
  EXPECT_EQ(librarian.GetResourceAvailability(4, ids, available), S_OK);
  // "Z" is the only unknown ID. "C" counts as available although its driver cannot be made, so the
  // answer does not depend on creating a driver.
  EXPECT_EQ(std::vector<int>(available, available + 4), (std::vector<int>{1, 0, 1, 1}));

  void* out = nullptr;
  // A count of zero gives an empty list and not a failure. The caller owns the list, hence the
  // unique_ptr.
  ASSERT_EQ(librarian.GetResources(0, ids, IID_IQelLibrarianResources, &out), S_OK);
  std::unique_ptr<IQelLibrarianResources> none(static_cast<IQelLibrarianResources*>(out));
  std::uint32_t count = 9;
  EXPECT_EQ(none->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(librarian.GetResources(4, ids, IID_IQelLibrarianResources, &out), S_OK);
  std::unique_ptr<IQelLibrarianResources> some(static_cast<IQelLibrarianResources*>(out));
  EXPECT_EQ(some->GetCount(&count), S_OK);
  // Of the four IDs "Z" is left out, while "A" and its alias each keep an entry of their own: 4 -
  // 1 = 3.
  EXPECT_EQ(count, 3u);
  IQelHasParent* parent = InterfaceCast<IQelHasParent>(some.get());
  ASSERT_NE(parent, nullptr);
  void* librarianBack = nullptr;
  EXPECT_EQ(parent->GetParent(IID_IQelLibrarian, &librarianBack), S_OK);
  EXPECT_EQ(librarianBack, static_cast<IQelLibrarian*>(&librarian));
  // Success does not promise a pointer here. When the list lacks the interface asked for, the
  // result is still S_OK and only the cleared out pointer tells.
  out = &librarian;
  EXPECT_EQ(librarian.GetResources(1, ids, IID_IQelStrings, &out), S_OK) << "a list without the interface";
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ThrownBy([&] { librarian.GetResources(1, nullptr, IID_IUnknown, &out); }), E_POINTER);

  void* user = nullptr;
  EXPECT_EQ(librarian.GetLibraryUser(IID_IQelLibraryUser, &user), S_OK);
  EXPECT_EQ(user, InterfaceCast<IQelLibraryUser>(library.User()));
  user = &librarian;
  // Unlike GetResources, this query reports a missing interface as E_FAIL, and it answers a null
  // out pointer with E_FAIL too instead of throwing.
  EXPECT_EQ(librarian.GetLibraryUser(IID_IQelStrings, &user), E_FAIL);
  EXPECT_EQ(user, nullptr);
  EXPECT_EQ(librarian.GetLibraryUser(IID_IUnknown, nullptr), E_FAIL);

  // A second Initialize changes nothing.
  LibrarySystem::CQelLibraryUser other;
  // The second user has no library system and would make a first Initialize fail. S_OK here shows
  // that a connected librarian keeps its user and does not judge the new one.
  EXPECT_EQ(librarian.Initialize(static_cast<IQelLibraryUser*>(&other)), S_OK);
  EXPECT_EQ(librarian.GetLibraryUser(IID_IQelLibraryUser, &user), S_OK);
  EXPECT_EQ(user, InterfaceCast<IQelLibraryUser>(library.User()));
}

TEST_F(LibrarianTest, AnUnconnectedLibrarianAnswersEveryQueryWithFailure) {
  LibrarySystem::CQelLibraryUser orphan;  // no library system above it
  struct Case {
    const char* name;
    IUnknown* user;
    HRESULT result;
  };
  // A null or unsuitable object is an invalid argument, while a real user with no library system
  // above it is a failure. All three cases run on one librarian, which must stay unconnected after
  // each.
  for (const Case& c : {Case{"nothing", nullptr, E_INVALIDARG},
                        Case{"not a user", static_cast<IQelLibrarian*>(&librarian), E_INVALIDARG},
                        Case{"a user without library system", static_cast<IQelLibraryUser*>(&orphan), E_FAIL}}) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    EXPECT_EQ(librarian.Initialize(c.user), c.result);
    // The log text is not needed, but the capture has to end before the next round may start
    // another.
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(librarian.Connected());
  }

  const char16_t* ids[] = {u"A"};
  std::uint8_t available[1] = {7};
  void* out = &librarian;
  char16_t* text = nullptr;
  char16_t* sortTitle = nullptr;
  EXPECT_EQ(librarian.GetResourceAvailability(1, ids, available), E_FAIL);
  // The availability array keeps its old content on failure, whereas GetResources below clears its
  // out pointer.
  EXPECT_EQ(available[0], 7);
  EXPECT_EQ(librarian.GetResources(1, ids, IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(librarian.FindResources(nullptr, IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(librarian.GetResourceId(u"A", &text), E_FAIL);
  EXPECT_EQ(librarian.GetResourceDriverId(u"A", &text), E_FAIL);
  EXPECT_EQ(librarian.GetResourceTitles(u"A", &text, &sortTitle), E_FAIL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(librarian.OpenResource(u"A", IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(librarian.GetLibraryUser(IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(FakeDriver::constructed, 0);

  // A failed Initialize leaves the way open for a good one.
  Connect();
  EXPECT_EQ(librarian.GetResourceId(u"a-alias", &text), S_OK);
  // The text was handed out as a new array, and the caller has to free it.
  delete[] text;
}

TEST(LibrarianWithoutCatalogue, ALibrarySystemWithoutSystemCacheLeavesItUnconnected) {
  TempHome home;
  DataFileTree tree(home.dataHome() / "vestamar");
  // The folder exists but holds no feature list, so the library system has no "SystemCache"
  // feature to offer. LibraryFixture always writes that list, which is why this test builds its
  // own system.
  tree.makeFolder("LibraryFeatures/System");
  IUnknown* shared = GetFileManager();
  // The file manager is shared between tests, so its root folder is set up again once this test's
  // home and folders exist.
  ASSERT_EQ(InterfaceCast<IQelHasRootFolderInit>(shared)->InitRootFolder(), S_OK);
  LibrarySystem::CQelLibrarySystem system;
  void* user = nullptr;
  ASSERT_EQ(system.OpenUser(u"", IID_IUnknown, &user), S_OK);
  CQelLibrarian librarian;
  testing::internal::CaptureStdout();
  EXPECT_EQ(librarian.Initialize(static_cast<IUnknown*>(user)), E_FAIL);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("no system cache"), std::string::npos) << log;
  EXPECT_FALSE(librarian.Connected());
}

// Calls the slot operations of an interface with an out pointer holding a
// value that must stay.
template <class Interface, int... Slot>
void ExpectSlotsNotProvided(IUnknown* object) {
  // The cast yields null when the object lacks the interface, and the assertion then ends the
  // helper before any slot is called.
  Interface* self = InterfaceCast<Interface>(object);
  ASSERT_NE(self, nullptr) << InterfaceIdOf<Interface>;
  int marker = 0;
  (
      [&] {
        // The fold runs this lambda once per slot number, in the order given. Each call starts
        // with a fresh pointer to the marker, so a slot that writes to it is reported under its
        // own number.
        void* out = &marker;
        EXPECT_EQ(self->Call(SlotTag<Slot>{}, &out), E_NOTPROVIDED) << InterfaceIdOf<Interface> << " slot " << Slot;
        EXPECT_EQ(out, &marker);
      }(),
      ...);
}

TEST(LibrarianNotProvided, EveryOperationNotProvidedAnswersMinusOne) {
  CQelLibrarian librarian;
  IUnknown* self = static_cast<IQelLibrarian*>(&librarian);
  // The numbers name the slots that must answer E_NOTPROVIDED. Once an operation gets a real
  // implementation, its number has to leave the list. The librarian is not connected, so these
  // answers must not depend on a catalogue.
  ExpectSlotsNotProvided<IQelLibrarian, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21>(self);
  ExpectSlotsNotProvided<DIQelLibrarian, 3, 5>(self);
  ExpectSlotsNotProvided<DIQelLibrarian2, 3, 5, 6>(self);
  ExpectSlotsNotProvided<IQelLibrarianInformation, 3>(self);
  ExpectSlotsNotProvided<IQelLibrarianLocationInfo, 3>(self);
  ExpectSlotsNotProvided<IQelLibrarianVolumeInfo, 3>(self);
  std::uint32_t cookie = 5;
  EXPECT_EQ(InterfaceCast<IQelAdvise>(self)->Advise(IID_IUnknown, self, &cookie), E_NOTPROVIDED);
  EXPECT_EQ(cookie, 5u);
  EXPECT_EQ(InterfaceCast<IQelAdvise>(self)->Unadvise(IID_IUnknown, 1), E_NOTPROVIDED);
  // One pointer serves all the calls down to the end of the test, and it must still hold this
  // value there.
  void* out = self;
  EXPECT_EQ(InterfaceCast<IQelHasApplication>(self)->GetApplication(IID_IUnknown, &out), E_NOTPROVIDED);
  EXPECT_EQ(InterfaceCast<IQelCycleChild>(self)->GetAgent(IID_IUnknown, &out), E_NOTPROVIDED);
  EXPECT_EQ(InterfaceCast<IQelFeatureInit>(self)->InitializeFeature(self, nullptr), E_NOTPROVIDED);
  EXPECT_EQ(out, self);
  // The script side's Initialize is the librarian's own.
  EXPECT_EQ(InterfaceCast<DIQelLibrarian>(self)->Initialize(nullptr), E_INVALIDARG);

  // The lists are made bare through the class registry, without a librarian or any content.
  std::unique_ptr<IUnknown> resources(CreateObjectByName(GetClassRegistry(), CLSID_Librarian_QelLibrarianResources));
  ExpectSlotsNotProvided<IQelLibrarianResources, 4, 6, 8, 9, 10, 11, 12, 13, 15>(resources.get());
  ExpectSlotsNotProvided<DIQelLibrarianResources2, 3, 4>(resources.get());
  EXPECT_EQ(InterfaceCast<IQelHasApplication>(resources.get())->GetApplication(IID_IUnknown, &out), E_NOTPROVIDED);
  std::unique_ptr<IUnknown> locations(CreateObjectByName(GetClassRegistry(), CLSID_Librarian_QelLibrarianLocations));
  ExpectSlotsNotProvided<IQelLibrarianLocations, 4, 7, 8, 9, 10, 12>(locations.get());
  ExpectSlotsNotProvided<DIQelLibrarianLocations, 3>(locations.get());
  EXPECT_EQ(InterfaceCast<IQelHasApplication>(locations.get())->GetApplication(IID_IUnknown, &out), E_NOTPROVIDED);
  EXPECT_EQ(out, self);
}

TEST(LibrarianNotProvided, EveryLibrarianProgIdMakesAnObject) {
  int librarianIds = 0;
  for (const char* progId : KnownProgIds()) {
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    if (std::string(progId).rfind("Librarian.", 0) != 0) continue;
    ++librarianIds;
    SCOPED_TRACE(progId);
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    EXPECT_NE(object, nullptr);
  }
  // The count keeps the loop from passing when no ProgID matches. It has to change whenever a
  // ProgID with this prefix is added or removed.
  EXPECT_EQ(librarianIds, 15);
}

}  // namespace
}  // namespace vestamar::test

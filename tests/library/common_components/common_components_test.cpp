// The shared components: made once per process on the first accessor call,
// linked as the engine relies on, and handed out by the four accessors. Each
// case runs in a process of its own (see tests/CMakeLists.txt), since the
// set-up happens once.
#include <algorithm>
#include <array>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/resource.h"
#include "library/common_components.h"
#include "platform/folders.h"
#include "factory_home.h"

namespace vestamar::test {
namespace {

constexpr char kPrematureLine[] =
    "CommonCOMFactory initialized prematurely. This is an error unless you are running unit tests.\n";

// Counts without overlap, since each search resumes behind the last match. The piece must not be
// empty, or the search would never advance.
int Occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// Each CTest entry runs one case; the tests of the others skip.
#define REQUIRE_CASE(wanted) \
  if (CurrentFactoryCase() != (wanted)) GTEST_SKIP() << "another CTest entry runs this case"

// The interface `I` of the parent that `child` links to; null without one.
template <class I>
I* ParentOf(IUnknown* child) {
  // A child that offers no parent link counts as having no parent, the same answer as a failed
  // GetParent call.
  auto* link = InterfaceCast<IQelHasParent>(child);
  if (link == nullptr) return nullptr;
  void* parent = nullptr;
  if (link->GetParent(InterfaceIdOf<I>, &parent) < 0) return nullptr;
  // The cast from void is valid because the pointer was requested under the id of this same
  // interface.
  return static_cast<I*>(parent);
}

// No accessor hands out the library system, so it is reached through the file manager's parent
// link.
IQelLibraryFeatures* SharedLibrarySystem() { return ParentOf<IQelLibraryFeatures>(GetFileManager()); }

// Follows the link without checking it, so it may be used only where the file manager has a
// parent. The result code is dropped; callers judge by the pointer.
IUnknown* OpenSystemFeature(const char16_t* name) {
  void* feature = nullptr;
  SharedLibrarySystem()->OpenFeature(name, IID_IUnknown, &feature);
  return static_cast<IUnknown*>(feature);
}

std::uint32_t CataloguedFiles(const char16_t* category) {
  FileQueryRecord criteria;
  criteria.setText(kFileQueryCategory, WideStrDupOrThrow(category));
  FileQueryResults files;
  std::int32_t date = 0;
  // Only the path is requested for each match, as nothing but the number of files matters here.
  const HRESULT hr = GetFileManager()->GetFiles(FileQueryBit(kFileQueryCategory), &criteria, 0,
                                                FileQueryBit(kFileQueryPath), files.countSlot(), files.recordsSlot(),
                                                &date);
  criteria.clearTexts();
  // A fatal assertion would not compile here, since those need a function that returns void.
  EXPECT_EQ(hr, S_OK);
  return files.size();
}

// A fatal failure in here leaves this function only; the calling test carries on.
void ExpectFixtureDefinitionsLoaded() {
  IQelDataTypeManager* manager = GetDataTypeManager();
  ASSERT_NE(manager, nullptr);
  std::uint32_t count = 0;
  ASSERT_EQ(manager->GetDataTypeCount(&count), S_OK);
  // One entry for fixture-a and one for each of fixture-b's two subtypes, which are named with a
  // plus sign between the type and the subtype.
  EXPECT_EQ(count, kFixtureDataTypeEntries);
  for (const char16_t* name : {u"fixture-a", u"fixture-b+x", u"fixture-b+y"}) {
    void* definition = nullptr;
    EXPECT_EQ(manager->GetDataType(name, IID_IQelDataType, &definition), S_OK);
    EXPECT_NE(definition, nullptr);
    // The definition handed out belongs to the caller, and deleting null does no harm if the
    // lookup failed.
    delete static_cast<IQelDataType*>(definition);
  }
  EXPECT_TRUE(std::filesystem::exists(platform::Folders::caches() / "DataTypeManagerCache.txt"));
}

// The set-up's own line is a trace entry, and tracing is off.
TEST(SharedComponents, TheFirstCallSetsUpWithoutATraceLine) {
  // Has to come first in the body: a skip returns from the test at once, before anything below
  // touches components set up for another case.
  REQUIRE_CASE(FactoryCase::kInstalled);
  EXPECT_EQ(Occurrences(FirstCall().firstOutput, kPrematureLine), 0) << FirstCall().firstOutput;
  EXPECT_EQ(FirstCall().secondOutput, "");
  EXPECT_EQ(FirstCall().firstEngineLog, "") << "nothing is missing";
  // The set-up already ran for the first accessor call, so asking for it again answers false.
  EXPECT_FALSE(InitializeCommonCOMFactory());
}

TEST(SharedComponents, AccessorsHandOutTheSameObjectsEveryTime) {
  REQUIRE_CASE(FactoryCase::kInstalled);
  // Null is ruled out first; otherwise two null answers would pass as the same object below.
  ASSERT_NE(GetFileManager(), nullptr);
  ASSERT_NE(GetDataTypeManager(), nullptr);
  ASSERT_NE(GetUsableDataTypesImpl(), nullptr);
  ASSERT_NE(GetLibrarian(), nullptr);
  EXPECT_EQ(GetLibrarian(), GetLibrarian());
  EXPECT_EQ(GetFileManager(), GetFileManager());
  EXPECT_EQ(GetDataTypeManager(), GetDataTypeManager());
  EXPECT_EQ(GetUsableDataTypesImpl(), GetUsableDataTypesImpl());
  EXPECT_NE(InterfaceCast<IQelDataTypeManagerProvider>(GetUsableDataTypesImpl()), nullptr);
}

TEST(SharedComponents, TheLibrarySystemIsTheFileManagersParentAndKeepsItsSystemCache) {
  REQUIRE_CASE(FactoryCase::kInstalled);
  IQelLibraryFeatures* system = SharedLibrarySystem();
  // Fatal because OpenSystemFeature below goes through this pointer.
  ASSERT_NE(system, nullptr);
  EXPECT_NE(InterfaceCast<IQelLibrarySystem>(system), nullptr);
  IUnknown* cache = OpenSystemFeature(u"SystemCache");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(OpenSystemFeature(u"SystemCache"), cache) << "opened again, the same object";
  EXPECT_NE(OpenSystemFeature(u"VolumeManager"), nullptr) << "the shipped list names it too";
  EXPECT_TRUE(std::filesystem::exists(platform::Folders::preferences() / "LibrarySystemSettings.qelprf"));
}

TEST(SharedComponents, TheLibrarianServesTheSharedUserThroughTheSystemCache) {
  REQUIRE_CASE(FactoryCase::kInstalled);
  IQelLibrarian* librarian = GetLibrarian();
  ASSERT_NE(librarian, nullptr);
  IUnknown* cache = OpenSystemFeature(u"SystemCache");
  ASSERT_NE(cache, nullptr);
  // The librarian hangs below the very cache object the library system opens, not below a second
  // one of the same class.
  EXPECT_EQ(ParentOf<IUnknown>(librarian), cache);
  // The catalogue's driver name makes the registered resource driver.
  void* driver = nullptr;
  ASSERT_EQ(librarian->GetResourceDriver(u"KardoRes.KardoResourceDriver", IID_IQelResourceDriver, &driver), S_OK);
  ASSERT_NE(driver, nullptr);
  const char* madeDriverId = nullptr;
  EXPECT_EQ(static_cast<IQelResourceDriver*>(driver)->GetDriverID(&madeDriverId), S_OK);
  // Compares the text of the id, as the two pointers need not be equal.
  EXPECT_STREQ(madeDriverId, CLSID_KardoRes_KardoResourceDriver);

  void* user = nullptr;
  ASSERT_EQ(librarian->GetLibraryUser(IID_IQelLibraryUser, &user), S_OK) << "initialised";
  auto* libraryUser = static_cast<IQelLibraryUser*>(user);
  // Both sides are brought to the same interface before comparing, because one object can have
  // different addresses for different interfaces.
  EXPECT_EQ(ParentOf<IQelLibrarySystem>(libraryUser), InterfaceCast<IQelLibrarySystem>(SharedLibrarySystem()));

  char16_t* driverId = nullptr;
  // An unknown resource is no error: success with a null id. The librarian that was never
  // connected answers E_FAIL to the same question.
  EXPECT_EQ(librarian->GetResourceDriverId(u"NOT-INSTALLED", &driverId), S_OK);
  EXPECT_EQ(driverId, nullptr);
}

TEST(SharedComponents, TheDataTypeManagerLoadedTheDefinitionsThroughTheFileManager) {
  REQUIRE_CASE(FactoryCase::kInstalled);
  ExpectFixtureDefinitionsLoaded();
  // The usable data types reach the shared manager.
  auto* provider = InterfaceCast<IQelDataTypeManagerProvider>(GetUsableDataTypesImpl());
  ASSERT_NE(provider, nullptr);
  void* manager = nullptr;
  // The data types have to lead to the shared manager itself, which the pointer comparison shows.
  ASSERT_EQ(provider->QueryDataTypeManager(IID_IQelDataTypeManager, &manager), S_OK);
  EXPECT_EQ(manager, GetDataTypeManager());
}

TEST(SharedComponents, EveryClassOfTheLibraryFloorIsRegistered) {
  REQUIRE_CASE(FactoryCase::kInstalled);
  const std::vector<const char*> progIds = {
      CLSID_FileManager_QelFileManager, CLSID_FileManager_QelFileManagerEventsBridge,
      CLSID_FileManager_QelFileManagerQuery, CLSID_FileManager_QelFileManagerQueryResult,
      CLSID_FileManager_QelFileManagerQueryResults, CLSID_FileManager_QelFileManagerMonitor,
      CLSID_Preferences_QelPersistPreferencesBridge, CLSID_Preferences_QelPreferences,
      CLSID_Preferences_QelPreferencesEventsBridge, CLSID_Preferences_QelPreferencesManager,
      CLSID_SystemCache_QelSystemCacheLocations, CLSID_SystemCache_QelSystemCacheResources,
      CLSID_SystemCache_QelSystemCache, CLSID_LibrarySystem_QelLibrarySystemFactory,
      CLSID_LibrarySystem_QelLibrarySystem, CLSID_LibrarySystem_QelLibraryUser,
      CLSID_VolumeManager_QelVolumeManagerSplitPath, CLSID_VolumeManager_QelVolumeManager,
      CLSID_VolumeManager_QelVolumeManagerEventsBridge, CLSID_VolumeManager_QelVolumeManagerVolume,
      CLSID_VolumeManager_QelVolumeManagerVolumes,
      CLSID_Librarian_QelLibrarian, CLSID_Librarian_QelLibrarianInformation,
      CLSID_Librarian_QelLibrarianKeyValuePair, CLSID_Librarian_QelLibrarianKeyValuePairs,
      CLSID_Librarian_QelLibrarianLocation, CLSID_Librarian_QelLibrarianLocationEventsBridge,
      CLSID_Librarian_QelLibrarianLocations, CLSID_Librarian_QelLibrarianResource,
      CLSID_Librarian_QelLibrarianResourceEventsBridge, CLSID_Librarian_QelLibrarianResourceLocationState,
      CLSID_Librarian_QelLibrarianResources, CLSID_Librarian_QelLibrarianSortableResourceTitle,
      CLSID_Librarian_QelLibrarianVolume, CLSID_Librarian_QelLibrarianVolumeEventsBridge,
      CLSID_Librarian_QelLibrarianVolumes,
  };
  // Fixes the length of the list, so an entry lost in editing is noticed.
  ASSERT_EQ(progIds.size(), 36u);
  const std::vector<std::string> registered = RegisteredProgIds(GetClassRegistry());
  for (const char* progId : progIds) {
    SCOPED_TRACE(progId);
    EXPECT_NE(std::find(registered.begin(), registered.end(), progId), registered.end());
    // Being listed is not enough: each class also has to be created by name. The object is owned
    // here and deleted at the end of the pass.
    std::unique_ptr<IUnknown> object(CreateObjectByName(GetClassRegistry(), progId));
    EXPECT_NE(object, nullptr);
  }
}

TEST(SharedComponentsFirstCalls, EightThreadsAtOnceShareOneSetUp) {
  REQUIRE_CASE(FactoryCase::kFirstCallsFromThreads);
  // Eight threads over four accessors means each accessor is asked twice, by threads 0 and 4 for
  // the file manager, for example.
  constexpr int kThreads = 8;
  // Each thread asks one of the four accessors.
  const auto ask = [](int accessor) -> IUnknown* {
    switch (accessor % 4) {
      case 0: return GetFileManager();
      case 1: return GetDataTypeManager();
      case 2: return GetLibrarian();
      default: return GetUsableDataTypesImpl();
    }
  };
  std::array<IUnknown*, kThreads> answers{};
  // Holds the threads until the last has arrived, so the first calls really compete for the
  // set-up.
  std::latch start(kThreads);
  testing::internal::CaptureStdout();
  {
    // The threads join when this vector goes out of scope, so the answers are complete and the
    // output is finished before either is read.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        // Each thread writes a slot of its own, so the array needs no lock.
        answers[i] = ask(i);
      });
    }
  }
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Occurrences(output, kPrematureLine), 0) << output;
  for (int i = 0; i < kThreads; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(answers[i], nullptr);
    // A later call gives the same object, so no thread was handed one from a set-up that was then
    // replaced.
    EXPECT_EQ(answers[i], ask(i));
  }
  ExpectFixtureDefinitionsLoaded();
}

TEST(SharedComponentsWithoutFeatureList, TheErrorIsLoggedAndTheManagersWork) {
  REQUIRE_CASE(FactoryCase::kWithoutFeatureList);
  EXPECT_NE(FirstCall().firstEngineLog.find("\"SystemCache\" cannot be opened"), std::string::npos)
      << FirstCall().firstEngineLog;
  EXPECT_EQ(Occurrences(FirstCall().firstOutput, kPrematureLine), 0);
  EXPECT_EQ(Occurrences(FirstCall().firstEngineLog, CLSID_KardoRes_KardoResourceDriver), 0)
      << "the driver is registered and made";
  // The two fixture definition files are catalogued, while the system feature category is empty
  // because this case installs no feature list.
  EXPECT_EQ(CataloguedFiles(u"DataTypes"), 2u);
  EXPECT_EQ(CataloguedFiles(u"LibraryFeatures/System"), 0u);
  ExpectFixtureDefinitionsLoaded();
  ASSERT_NE(SharedLibrarySystem(), nullptr) << "the file manager is linked all the same";

  // The librarian exists but was never connected: its queries fail cleanly.
  IQelLibrarian* librarian = GetLibrarian();
  ASSERT_NE(librarian, nullptr);
  // The cache that would be its parent could not be opened, so the librarian stays unlinked.
  EXPECT_EQ(ParentOf<IUnknown>(librarian), nullptr);
  // Starts out as a non-null value, here and for the two outputs below, so a null afterwards
  // proves that the failing call cleared it.
  void* user = reinterpret_cast<void*>(1);
  EXPECT_EQ(librarian->GetLibraryUser(IID_IQelLibraryUser, &user), E_FAIL);
  EXPECT_EQ(user, nullptr);
  char16_t* driverId = reinterpret_cast<char16_t*>(1);
  EXPECT_EQ(librarian->GetResourceDriverId(u"ANY", &driverId), E_FAIL);
  EXPECT_EQ(driverId, nullptr);
  void* opened = reinterpret_cast<void*>(1);
  EXPECT_EQ(librarian->OpenResource(u"ANY", IID_IUnknown, &opened), E_FAIL);
  EXPECT_EQ(opened, nullptr);
}

}  // namespace
}  // namespace vestamar::test

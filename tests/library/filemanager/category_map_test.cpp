// Category maps over the file manager, and its event registrations, bridge
// and monitor.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "file_manager_test_support.h"
#include "library/filemanager/category_map.h"
#include "library/filemanager/file_manager_events.h"
#include "library/filemanager/qel_file_manager.h"
#include "support/fake_file_manager.h"

namespace vestamar::test {
namespace {

using FileManager::CFileManagerNameToPathMap;

// Adds a path conversion to the catalogue fixture. The file managers in these tests are given no
// path, yet they read the tree that the fixture places in its temporary data home.
class CategoryMapTest : public CatalogueTest {
 protected:
  // Widens byte by byte, so it is correct for ASCII paths only; a UTF-8 letter of two bytes would
  // become two characters.
  std::u16string Wide(const std::string& path) const { return std::u16string(path.begin(), path.end()); }
};

TEST_F(CategoryMapTest, NamesToPaths) {
  // b is written before a and still wins, so the winner follows from guid order and not from the
  // order of creation.
  tree.add("b.qelcol", DocumentIn("Sets", "G2", "", "Same"));
  tree.add("a.qelcol", DocumentIn("Sets", "G1", "", "Same"));
  tree.add("old.qelcol", DocumentIn("Sets", "G3", "2006-01-01", "Old"));
  tree.add("new.qelcol", DocumentIn("Sets", "G3", "2007-01-01", "New"));
  tree.add("bare.qelcol", DocumentIn("Sets", "G4"));
  tree.makeFolder("Empty");
  FileManager::CQelFileManager fileManager;

  // A folder without files still counts as loaded, so an empty list of names cannot stand for "not
  // loaded yet".
  CFileManagerNameToPathMap empty(u"Empty");
  empty.EnsureLoaded(&fileManager);
  EXPECT_TRUE(empty.Loaded());
  EXPECT_TRUE(empty.Names().empty());

  CFileManagerNameToPathMap sets(u"Sets");
  sets.EnsureLoaded(&fileManager);
  // Files come in guid order: G2 (b) after G1 (a), so b wins the name.
  ASSERT_NE(sets.PathOf(u"Same"), nullptr);
  EXPECT_EQ(*sets.PathOf(u"Same"), Wide(PathOf("Sets", "b.qelcol")));
  ASSERT_NE(sets.PathOf(u"Old"), nullptr) << "the smallest version of a guid";
  EXPECT_EQ(sets.PathOf(u"New"), nullptr);
  ASSERT_NE(sets.PathOf(u""), nullptr) << "a file without a name is entered under the empty name";

  // The map is already loaded here, and a null manager is refused all the same. The error arrives
  // as a thrown long, which ResultFromThrownCode turns back into a result code.
  try {
    sets.EnsureLoaded(nullptr);
    ADD_FAILURE() << "a null file manager was accepted";
  } catch (long code) {
    EXPECT_EQ(ResultFromThrownCode(code), E_INVALIDARG);
  }
}

TEST_F(CategoryMapTest, RefreshesOnceAfterAChangingUpdate) {
  tree.add("a.qelcol", DocumentIn("Sets", "G1", "", "A"), std::nullopt, kFixtureTime);
  FakeFileManager counting;  // counts the queries of a fixed catalogue
  counting.addFile(u"Sets", u"A", "/a");
  counting.setStamp(u"Sets", 100);
  CFileManagerNameToPathMap map(u"Sets");
  map.EnsureLoaded(&counting);
  // The stamp is still 100, as it was at loading, so the only query counted is the one made by
  // EnsureLoaded.
  map.RefreshIfChanged(counting);
  EXPECT_EQ(counting.getFilesCalls(), 1) << "no reload before a change";
  counting.setStamp(u"Sets", 101);
  counting.addFile(u"Sets", u"B", "/b");
  // The first call sees 101 instead of 100 and queries again; the second finds the stamp it has
  // just remembered and does nothing.
  map.RefreshIfChanged(counting);
  map.RefreshIfChanged(counting);
  EXPECT_EQ(counting.getFilesCalls(), 2) << "one reload after it";
  EXPECT_NE(map.PathOf(u"B"), nullptr);

  counting.failGetFiles(E_FAIL);
  // Without a new stamp the refresh would return before the failing query. This failure is thrown
  // as a text, not as a long, so a handler for one does not catch the other.
  counting.setStamp(u"Sets", 102);
  try {
    map.RefreshIfChanged(counting);
    ADD_FAILURE() << "a failed query was accepted";
  } catch (const char* text) {
    EXPECT_STREQ(text, kSeeLogFileMessage);
  }
  EXPECT_TRUE(map.Names().empty()) << "cleared before the failed query";

  // With the real file manager: a touched file moves the category's time.
  FileManager::CQelFileManager fileManager;
  fileManager.Catalogue().SetClock([this] { return now; });
  CFileManagerNameToPathMap real(u"Sets");
  real.EnsureLoaded(&fileManager);
  // The file is on disk, but the manager's catalogue learns of it only through Update, so the next
  // refresh still sees the old change time.
  tree.add("b.qelcol", DocumentIn("Sets", "G2", "", "B"), std::nullopt, kFixtureTime);
  real.RefreshIfChanged(fileManager);
  EXPECT_EQ(real.PathOf(u"B"), nullptr) << "not before the update";
  // Change times are taken from the clock at the update, so it has to move for the map to notice.
  // The value still fits the signed 32-bit time that GetLastChangeTime returns.
  now = 2000000000;
  ASSERT_EQ(fileManager.Update(kFileManagerUpdateNormal), S_OK);
  real.RefreshIfChanged(fileManager);
  EXPECT_NE(real.PathOf(u"B"), nullptr);
}

TEST_F(CategoryMapTest, AdviseCookiesAndCategories) {
  FileManager::CQelFileManager fileManager;
  FileManager::CQelFileManagerEventsBridge sink;
  IUnknown* sinkObject = static_cast<IQelFileManagerEvents*>(&sink);
  std::uint32_t cookies[3] = {};
  ASSERT_EQ(fileManager.Advise(IID_IQelFileManagerEvents, sinkObject, u"", &cookies[0]), S_OK);
  ASSERT_EQ(fileManager.Advise(IID_IQelFileManagerEvents, sinkObject, u"DataFiles/RelatedResources", &cookies[1]),
            S_OK);
  // A null category is accepted like an empty one. Cookies count up from 1.
  ASSERT_EQ(fileManager.Advise(IID_IQelFileManagerEvents, sinkObject, nullptr, &cookies[2]), S_OK);
  EXPECT_EQ(std::vector<std::uint32_t>(cookies, cookies + 3), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(fileManager.AdvisedCategory(1), u"");
  EXPECT_EQ(fileManager.AdvisedCategory(2), u"DataFiles/RelatedResources");

  EXPECT_EQ(fileManager.Unadvise(IID_IQelFileManagerEvents, 2), S_OK);
  EXPECT_EQ(fileManager.AdvisedCategory(2), u"");
  EXPECT_EQ(fileManager.Unadvise(IID_IQelFileManagerEvents, 99), S_OK) << "a cookie never handed out changes nothing";
  std::uint32_t again = 0;
  // Cookie 2 was given back above, so it is handed out again before 4 would be, now with the
  // category X.
  ASSERT_EQ(fileManager.Advise(IID_IQelFileManagerEvents, sinkObject, u"X", &again), S_OK);
  EXPECT_EQ(again, 2u);
  EXPECT_EQ(fileManager.AdvisedCategory(2), u"X");
  EXPECT_EQ(fileManager.AdvisedCategory(3), u"");

  // Starts at 7 to show that a refused Advise also writes 0 to the cookie.
  std::uint32_t refused = 7;
  EXPECT_EQ(fileManager.Advise(IID_IQelPreferencesEvents, sinkObject, u"Y", &refused), E_NOEVENTINTERFACE);
  EXPECT_EQ(refused, 0u);
  EXPECT_EQ(fileManager.Unadvise(IID_IQelPreferencesEvents, 1), E_FAIL);
  // Cookie 2 still carries X at this point, so the empty text below can only come from this call.
  IQelAdvise* plain = InterfaceCast<IQelAdvise>(static_cast<IUnknown*>(static_cast<IQelFileManager*>(&fileManager)));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Unadvise(IID_IQelFileManagerEvents, 2), S_OK);
  EXPECT_EQ(fileManager.AdvisedCategory(2), u"") << "the plain interface removes the category too";
}

TEST_F(CategoryMapTest, TheBridgeRegistersWithAFileManager) {
  FileManager::CQelFileManager fileManager;
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_FileManager_QelFileManagerEventsBridge));
  auto* bridge = InterfaceCast<DIQelFileManagerEventsBridge>(made.get());
  ASSERT_NE(bridge, nullptr);
  std::uint32_t cookie = 0;
  EXPECT_EQ(bridge->AdviseFileManager(static_cast<IQelFileManager*>(&fileManager), u"Sets", &cookie), S_OK);
  EXPECT_EQ(cookie, 1u);
  EXPECT_EQ(fileManager.AdvisedCategory(1), u"Sets");
  EXPECT_EQ(bridge->AdviseFileManager(nullptr, u"Sets", &cookie), E_FAIL);
  // The bridge itself is passed as the manager: a valid object, but one without the interface
  // needed.
  EXPECT_EQ(bridge->AdviseFileManager(made.get(), u"Sets", &cookie), E_FAIL) << "not a file manager";
  EXPECT_EQ(bridge->UnadviseFileManager(), E_NOTPROVIDED);
  EXPECT_EQ(bridge->FileManagerChanged(), S_OK);
  void* other = nullptr;
  // The class derives from IQelFileManagerEvents, yet QueryInterface does not offer it; the
  // registration above succeeds regardless.
  EXPECT_EQ(made->QueryInterface(IID_IQelFileManagerEvents, &other), E_NOINTERFACE);
}

TEST_F(CategoryMapTest, AMonitorPassesOnOrFails) {
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_FileManager_QelFileManagerMonitor));
  // Made through the registry, the monitor has no manager to pass calls to, so each of the five
  // calls below fails with E_FAIL.
  auto* unwatched = InterfaceCast<IQelFileManager>(made.get());
  ASSERT_NE(unwatched, nullptr);
  std::uint32_t count = 0;
  FileQueryRecord* records = nullptr;
  std::int32_t date = 0;
  std::int32_t time = 0;
  EXPECT_EQ(unwatched->GetFiles(0, nullptr, 0, 0, &count, &records, &date), E_FAIL);
  EXPECT_EQ(unwatched->GetLastChangeTime(nullptr, &time), E_FAIL);
  EXPECT_EQ(unwatched->Update(0), E_FAIL);
  char16_t* path = nullptr;
  EXPECT_EQ(unwatched->MakeNewFilePath(u"A", u"b", &path), E_FAIL);
  EXPECT_EQ(unwatched->ReleaseNewFilePath(u"x"), E_FAIL);

  // Declared before the monitor, which is given its address, and therefore destroyed after it.
  FakeFileManager watched;
  watched.setStamp(u"A", 42);
  FileManager::CQelFileManagerMonitor monitor(&watched);
  EXPECT_EQ(monitor.GetLastChangeTime(u"A", &time), S_OK);
  EXPECT_EQ(time, 42);
}

}  // namespace
}  // namespace vestamar::test

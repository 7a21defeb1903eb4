// The file manager component: construction over the data root, its
// interfaces, and the path operations across 16-bit text.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/component_links.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "library/filemanager/file_catalogue.h"
#include "library/filemanager/qel_file_manager.h"
#include "support/data_file_tree.h"
#include "support/temp_home.h"

namespace vestamar::test {
namespace {

// The result is a copy because the view belongs to a local holder and would dangle once the
// function returns.
std::u16string Wide(const std::string& utf8) {
  WideStrArrayHolder text(ConvertUtf8ToNewWideString(utf8.c_str()));
  return std::u16string(text.view());
}

// The member order matters: `tree` is built from `home.dataHome()`, so `home` must be declared
// first, and it is destroyed last. The one document added here is the single file that the tests
// below expect in the catalogue.
class FileManagerComponentTest : public testing::Test {
 protected:
  FileManagerComponentTest() : tree(home.dataHome() / "vestamar") {
    DataFileDocument document;
    document.category = "LibraryFeatures/System";
    document.guid = "F";
    tree.add("features.qeladd", document);
  }

  TempHome home;
  DataFileTree tree;
};

// There is no `Update` call before the size check, so the count of 1 shows that the constructor
// itself reads the data root.
TEST_F(FileManagerComponentTest, ReadsTheDataRootWhenMade) {
  FileManager::CQelFileManager fileManager;
  EXPECT_EQ(fileManager.Catalogue().Files().size(), 1u);
  WideStrArrayHolder root;
  ASSERT_EQ(fileManager.GetRootFolder(root.receive()), S_OK);
  EXPECT_EQ(root.view(), Wide(tree.root().string()));
  EXPECT_EQ(fileManager.Catalogue().CacheFolder(), (home.cacheHome() / "vestamar").string());
  EXPECT_TRUE(std::filesystem::is_directory(home.cacheHome() / "vestamar"));
}

TEST_F(FileManagerComponentTest, AMissingRootIsLoggedAndGivesAnEmptyCatalogue) {
  // The variable must be set before the file manager is made, because the root is read during
  // construction. It takes precedence over the fixture's own tree, which would otherwise give a
  // category.
  home.setVariable("VESTAMAR_DATA", (home.root() / "missing").string());
  // Capture starts before construction and ends right after it, so the log holds what the
  // constructor printed. The check searches for a substring, which leaves room for other output.
  testing::internal::CaptureStdout();
  FileManager::CQelFileManager fileManager;
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Please give correct path for RootFolder : " + (home.root() / "missing").string() + " : [0]"),
            std::string::npos)
      << log;
  EXPECT_TRUE(fileManager.Catalogue().Categories().empty());
}

TEST_F(FileManagerComponentTest, AnswersItsInterfaces) {
  FileManager::CQelFileManager fileManager;
  IUnknown* object = static_cast<IUnknown*>(&fileManager);
  EXPECT_NE(InterfaceCast<DIQelFileManager>(object), nullptr);
  EXPECT_NE(InterfaceCast<IQelFileManager>(object), nullptr);
  EXPECT_NE(InterfaceCast<IQelFileManagerCache>(object), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasRootFolder>(object), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasRootFolderInit>(object), nullptr);
  EXPECT_NE(InterfaceCast<IQelHasParent>(object), nullptr);
  EXPECT_NE(InterfaceCast<IQelCycleChild>(object), nullptr);
  // The out pointer starts non-null so that the null found afterwards must have been written by
  // the call. This ID is accepted with `S_OK` although the answer is null, so a caller has to test
  // the pointer as well as the code.
  void* agent = object;
  EXPECT_EQ(object->QueryInterface(IID_IQelCycleChildAgent, &agent), S_OK);
  EXPECT_EQ(agent, nullptr);
  // A refused ID gives `E_NOINTERFACE` and also clears the out pointer, replacing the non-null
  // start value.
  void* other = object;
  EXPECT_EQ(object->QueryInterface(IID_IQelPreferences, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  DIQelFileManager* constants = nullptr;
  EXPECT_EQ(fileManager.GetConstants(&constants), S_OK);
  EXPECT_EQ(constants, static_cast<DIQelFileManager*>(&fileManager));
  // Without a parent the call fails and overwrites the start value with null. After `SetParent`
  // the same call succeeds and gives back the outer object.
  IUnknown* parent = object;
  EXPECT_EQ(fileManager.GetParentObject(&parent), E_GENERALFAILURE);
  EXPECT_EQ(parent, nullptr);
  FileManager::CQelFileManager outer;
  fileManager.SetParent(static_cast<IUnknown*>(&outer));
  EXPECT_EQ(fileManager.GetParentObject(&parent), S_OK);
  EXPECT_EQ(parent, static_cast<DIQelFileManager*>(&outer));
}

TEST_F(FileManagerComponentTest, ChangeTimes) {
  FileManager::CQelFileManager fileManager;
  // The clock is fixed before `Update`, so the time recorded by the refresh is known: 1136073600
  // seconds is 2006-01-01T00:00:00Z, the text expected below.
  fileManager.Catalogue().SetClock([] { return 1136073600; });
  ASSERT_EQ(fileManager.Update(kFileManagerUpdateRefresh), S_OK);
  std::int32_t time = -1;
  // An unknown category is not an error. It answers `S_OK` with time 0, and the start value of -1
  // shows that the 0 was written.
  EXPECT_EQ(fileManager.GetLastChangeTime(u"Unknown", &time), S_OK);
  EXPECT_EQ(time, 0);
  // A null category is valid too, but unlike an unknown name it gives the time of the refresh.
  EXPECT_EQ(fileManager.GetLastChangeTime(nullptr, &time), S_OK);
  EXPECT_EQ(time, 1136073600);
  WideStrArrayHolder text;
  EXPECT_EQ(fileManager.GetLastChangeTimeText(u"LibraryFeatures/System", text.receive()), S_OK);
  EXPECT_EQ(text.view(), u"2006-01-01T00:00:00Z");
  EXPECT_EQ(fileManager.GetLastChangeTime(u"", nullptr), E_FAIL);
}

TEST_F(FileManagerComponentTest, UpdateReportsAFileThatCouldNotBeRead) {
  FileManager::CQelFileManager fileManager;
  // The bad file is added after construction, so `Update` is the first call to meet it. Its
  // failure code does not mean an empty catalogue: the good file is still listed.
  tree.addRaw("LibraryFeatures/System", "broken.qeladd", "not a container at all");
  EXPECT_EQ(fileManager.Update(kFileManagerUpdateNormal), E_FAIL);
  EXPECT_EQ(fileManager.Catalogue().Files().size(), 1u);
}

TEST_F(FileManagerComponentTest, NewFilePathsAcrossSixteenBitText) {
  FileManager::CQelFileManager fileManager;
  WideStrArrayHolder path;
  // The expected path spells é as the UTF-8 bytes C3 A9, while the arguments hold the single unit
  // U+00E9, so a lossy conversion in either direction would show. The call also creates the
  // category's folder.
  ASSERT_EQ(fileManager.MakeNewFilePath(u"Caf\u00E9", u"\u00E9t\u00E9.qeladd", path.receive()), S_OK);
  EXPECT_EQ(path.view(), Wide(tree.root().string() + "/Caf\xC3\xA9/\xC3\xA9t\xC3\xA9.qeladd"));
  EXPECT_TRUE(std::filesystem::is_directory(tree.root() / "Caf\xC3\xA9"));
  EXPECT_EQ(fileManager.ReleaseNewFilePath(path.get()), S_OK);
  // Releasing a path that was not handed out also gives `S_OK`, so the return value cannot tell a
  // caller whether the path was known.
  EXPECT_EQ(fileManager.ReleaseNewFilePath(u"never handed out"), S_OK);

  // A null category succeeds with a null path, so `S_OK` alone does not promise a usable string.
  EXPECT_EQ(fileManager.MakeNewFilePath(nullptr, u"x.qeladd", path.receive()), S_OK);
  EXPECT_EQ(path.get(), nullptr);
  // A blank file name and a category of `..` are both refused, the second of which would step out
  // of the data root. The path stays null after these failures.
  EXPECT_EQ(fileManager.MakeNewFilePath(u"Notes", u" ", path.receive()), E_FAIL);
  EXPECT_EQ(fileManager.MakeNewFilePath(u"..", u"x.qeladd", path.receive()), E_FAIL);
  EXPECT_EQ(path.get(), nullptr);
  EXPECT_EQ(fileManager.MakeNewFilePath(u"Notes", u"x", nullptr), E_FAIL);
}

TEST_F(FileManagerComponentTest, IsMadeByProgIdAndSharedThroughGetFileManager) {
  // The object made by ProgID belongs to the test and is deleted by the `unique_ptr`. The shared
  // one is held as a raw pointer and must not be deleted here.
  std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_FileManager_QelFileManager));
  ASSERT_NE(made, nullptr);
  IQelFileManager* shared = GetFileManager();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(GetFileManager(), shared);
  // Both sides are compared as `IUnknown*`, so the check is about object identity: creating by
  // ProgID gives a separate instance, not the shared one.
  EXPECT_NE(static_cast<IUnknown*>(shared), made.get());
}

}  // namespace
}  // namespace vestamar::test

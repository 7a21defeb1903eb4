// The preferences manager over a fresh home folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/library.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "library/preferences/preference_paths.h"
#include "library/preferences/qel_preferences_manager.h"
#include "preferences_test_support.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using Preferences::CQelPreferencesManager;
using vestamar::test::CapturedLog;
using vestamar::test::readFileText;
using vestamar::test::TempHome;
using vestamar::test::ValueOf;
using vestamar::test::writeFile;

// Each test has its own home folder. It is built before the test body runs and removed after it,
// so managers made in the body are gone before their files are.
class PreferencesManagerTest : public ::testing::Test {
 protected:
  // This must be the folder the manager picks by itself; the last test checks that the two agree.
  fs::path Folder() const { return home_.configHome() / "vestamar"; }

  // The document of `name`, as the interface callers use.
  IQelPreferences* Open(CQelPreferencesManager& manager, const char16_t* name) {
    // The manager fills the void pointer with the requested interface, so it must be cast to
    // exactly that type. The document stays with the manager's cache, and the tests do not delete
    // it. A failed open is recorded here and returns null to the caller.
    void* object = nullptr;
    EXPECT_EQ(manager.OpenPreferences(name, IID_IQelPreferences, &object), S_OK);
    return static_cast<IQelPreferences*>(object);
  }

  TempHome home_;
};

TEST_F(PreferencesManagerTest, OneDocumentPerNameReadOnce) {
  writeFile(Folder() / "Librarian/HiddenResources.qelprf",
            "<preferences><key name=\"ResourceIDs\"><value name=\"A\">1</value></key></preferences>");
  CQelPreferencesManager manager;
  IQelPreferences* first = Open(manager, u"Librarian/HiddenResources");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ValueOf(*first, u"ResourceIDs", u"A"), u"1");

  // With the file gone, a second read could not find A any more, so its value below proves that
  // the cached document was used.
  fs::remove(Folder() / "Librarian/HiddenResources.qelprf");
  IQelPreferences* second = Open(manager, u"Librarian/HiddenResources");
  EXPECT_EQ(second, first);
  ASSERT_EQ(first->SetValue(u"RelatedResources", u"HideSame", u"1"), S_OK);
  EXPECT_EQ(ValueOf(*second, u"RelatedResources", u"HideSame"), u"1");
  EXPECT_EQ(ValueOf(*second, u"ResourceIDs", u"A"), u"1") << "the file is not read again";
}

TEST_F(PreferencesManagerTest, NamesMapToFilesInsideTheFolder) {
  struct Case {
    const char16_t* name;
    const char* file;  // relative to the folder; null when refused
  };
  // Backslashes are dropped, not turned into separators, and the checks must see the name after
  // that: a dot, a backslash and a dot become the refused two dots, and a backslash before /etc
  // leaves an absolute path. A piece of two dots is refused even where the path would stay inside
  // the folder, as in a/.. here.
  const Case cases[] = {
      {u"a\\b", "ab.qelprf"},
      {u"", ".qelprf"},
      {u"LibrarySystem/Settings", "LibrarySystem/Settings.qelprf"},
      {u"x\\/y", "x/y.qelprf"},
      {u"../x", nullptr},
      {u"/tmp/x", nullptr},
      {u"a/../../x", nullptr},
      {u"a/..", nullptr},
      {u"\\/etc/passwd", nullptr},
      {u".\\./x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file != nullptr ? c.file : "refused");
    const std::optional<std::string> path = Preferences::PreferenceFilePath(Folder().string(), c.name);
    if (c.file == nullptr) {
      // The message is evaluated only when the check fails, which is when the path does have a
      // value.
      EXPECT_FALSE(path.has_value()) << *path;
      CQelPreferencesManager manager;
      // The pointer starts as its own address to show that the refusal clears it.
      void* object = &object;
      EXPECT_EQ(manager.OpenPreferences(c.name, IID_IQelPreferences, &object), E_FAIL);
      EXPECT_EQ(object, nullptr);
      // The script form turns the same refusal into S_FALSE.
      EXPECT_EQ(manager.OpenPreferences(c.name, &object), S_FALSE);
      continue;
    }
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, (Folder() / c.file).string());

    CQelPreferencesManager manager;
    IQelPreferences* document = Open(manager, c.name);
    ASSERT_NE(document, nullptr);
    // The edit is needed for the file to appear, since a document without changes is not written.
    // Saving also creates the subfolder that the name asks for.
    ASSERT_EQ(document->SetValue(u"", u"v", u"1"), S_OK);
    ASSERT_EQ(manager.SavePreferences(), S_OK);
    EXPECT_TRUE(fs::is_regular_file(Folder() / c.file));
    EXPECT_EQ(Open(manager, c.name), document) << "the cache keeps the name as given";
  }
}

TEST_F(PreferencesManagerTest, SavesOnlyChangedDocuments) {
  CQelPreferencesManager manager;
  EXPECT_EQ(manager.SavePreferences(), S_OK) << "nothing to save";

  IQelPreferences* changed = Open(manager, u"Plain");
  // Opening alone must not create a file; the check below relies on this document staying
  // unedited.
  Open(manager, u"Untouched");
  ASSERT_EQ(changed->SetValue(u"k", u"v", u"1"), S_OK);
  ASSERT_EQ(manager.SavePreferences(), S_OK);
  EXPECT_EQ(readFileText(Folder() / "Plain.qelprf"),
            "<preferences>\n\t<key name=\"k\">\n\t\t<value name=\"v\">1</value></key></preferences>");
  EXPECT_FALSE(fs::exists(Folder() / "Untouched.qelprf"));
  EXPECT_EQ(InterfaceCast<IPersistStreamInit>(changed)->IsDirty(), S_FALSE);

  // Removing the file makes a needless second write visible, as it would bring the file back.
  fs::remove(Folder() / "Plain.qelprf");
  ASSERT_EQ(manager.SavePreferences(), S_OK);
  EXPECT_FALSE(fs::exists(Folder() / "Plain.qelprf")) << "a clean document is not written again";
}

// A folder in the target's place fails that document only; the others are
// written and the failed one keeps its changes for a later save.
TEST_F(PreferencesManagerTest, AFailedWriteFailsOnlyItsDocument) {
  CQelPreferencesManager manager;
  IQelPreferences* blocked = Open(manager, u"A");
  IQelPreferences* fine = Open(manager, u"B");
  ASSERT_EQ(blocked->SetValue(u"", u"v", u"1"), S_OK);
  ASSERT_EQ(fine->SetValue(u"", u"v", u"2"), S_OK);
  // The folder is made only after the document is open, because in that place it would have failed
  // the open itself.
  fs::create_directories(Folder() / "A.qelprf");

  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  // S_FALSE reports that at least one document was not written, while the others were still saved.
  EXPECT_EQ(manager.SavePreferences(), S_FALSE);
  EXPECT_NE(log.text().find("Unable to open file "), std::string::npos) << log.text();
  EXPECT_TRUE(fs::is_regular_file(Folder() / "B.qelprf"));
  EXPECT_EQ(InterfaceCast<IPersistStreamInit>(blocked)->IsDirty(), S_OK);
  EXPECT_EQ(ValueOf(*blocked, u"", u"v"), u"1");

  // Once the obstacle is gone the next save writes A from the changes it kept, without a new edit.
  fs::remove(Folder() / "A.qelprf");
  EXPECT_EQ(manager.SavePreferences(), S_OK);
  EXPECT_TRUE(fs::is_regular_file(Folder() / "A.qelprf"));
}

TEST_F(PreferencesManagerTest, AFailedWriteKeepsTheOldFileWhole) {
  writeFile(Folder() / "Keep.qelprf", "<preferences><value name=\"v\">old</value></preferences>");
  CQelPreferencesManager manager;
  IQelPreferences* document = Open(manager, u"Keep");
  ASSERT_EQ(document->SetValue(u"", u"v", u"new"), S_OK);
  // For the superuser the save would succeed in spite of the permissions, so the test could not
  // produce the failure it needs.
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  // A read-only folder refuses the temporary file beside the target.
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  // The result is stored and the permissions are put back before any check runs, so a failing
  // check cannot leave a folder that the clean-up is unable to empty.
  const HRESULT saved = manager.SavePreferences();
  fs::permissions(Folder(), fs::perms::owner_all);
  EXPECT_EQ(saved, S_FALSE);
  // The file itself is still writable, so writing in place would have worked and changed it. The
  // new text goes to another file first, and the target is replaced only when that is complete.
  EXPECT_EQ(readFileText(Folder() / "Keep.qelprf"),
            "<preferences><value name=\"v\">old</value></preferences>");
  EXPECT_EQ(InterfaceCast<IPersistStreamInit>(document)->IsDirty(), S_OK);
}

TEST_F(PreferencesManagerTest, UnexpectedContentStillOpens) {
  writeFile(Folder() / "Odd.qelprf", "<settings><value name=\"v\">1</value></settings>");
  writeFile(Folder() / "Broken.qelprf", "<preferences>");
  CQelPreferencesManager manager;
  // Load answers E_FAIL for both files, but the manager still hands out the documents, and Open
  // expects S_OK for them. Content that is wrong is treated differently from a file that cannot be
  // read.
  IQelPreferences* odd = Open(manager, u"Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(ValueOf(*odd, u"", u"v"), u"1");
  IQelPreferences* broken = Open(manager, u"Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(fs::exists(Folder() / "Broken.qelprf.error"));
}

TEST_F(PreferencesManagerTest, AnUnreadableFileFailsTheOpenAndIsNotCached) {
  fs::create_directories(Folder() / "Folder.qelprf");
  CQelPreferencesManager manager;
  CapturedLog log(kLogError, CapturedLog::StandardError::kSwallow);
  void* object = &object;
  EXPECT_EQ(manager.OpenPreferences(u"Folder", IID_IQelPreferences, &object), E_FAIL);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(manager.SavePreferences(), S_OK) << "nothing was cached";
  fs::remove(Folder() / "Folder.qelprf");
  // The same name opens now that nothing is in the way. A cached failure would have been returned
  // again, and a missing file is no error.
  EXPECT_EQ(manager.OpenPreferences(u"Folder", IID_IQelPreferences, &object), S_OK);
}

TEST_F(PreferencesManagerTest, ScriptFormsAnswerZeroOrOne) {
  CQelPreferencesManager manager;
  DIQelPreferencesManager& script = manager;
  void* object = nullptr;
  EXPECT_EQ(script.OpenPreferences(u"S", &object), S_OK);
  // A void pointer carries no type, so it is first cast to the interface the call stored and only
  // then asked for others.
  EXPECT_NE(InterfaceCast<DIQelPreferences>(static_cast<DIQelPreferences*>(object)), nullptr);
  // A null output is S_FALSE in these forms, not E_POINTER.
  EXPECT_EQ(script.OpenPreferences(u"S", nullptr), S_FALSE);
  IUnknown* link = nullptr;
  EXPECT_EQ(script.GetParent(&link), S_FALSE);
  EXPECT_EQ(script.GetParent(nullptr), S_FALSE);
  // Without an application the answer is S_OK, while the missing parent above is S_FALSE.
  EXPECT_EQ(script.GetApplication(&link), S_OK);
  EXPECT_EQ(script.GetApplication(nullptr), S_FALSE);
  EXPECT_EQ(manager.InitializeFeature(nullptr, nullptr), E_NOTPROVIDED);
}

TEST_F(PreferencesManagerTest, RootFolderIsThePreferencesFolderMadeWhenMissing) {
  // The folder must be absent at first, so that finding it afterwards shows that creating the
  // manager made it.
  ASSERT_FALSE(fs::exists(Folder()));
  std::unique_ptr<IUnknown> object(
      CreateObjectByName(GetClassRegistry(), CLSID_Preferences_QelPreferencesManager));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(fs::is_directory(Folder()));
  // This is another view of the object that the unique_ptr owns, so it is not deleted separately.
  auto* root = InterfaceCast<IQelHasRootFolder>(object.get());
  ASSERT_NE(root, nullptr);
  WideStrArrayHolder folder;
  ASSERT_EQ(root->GetRootFolder(folder.receive()), S_OK);
  const std::u16string view(folder.view());
  EXPECT_EQ(UnicodeRangeToUTF8(view.data(), view.data() + view.size()), Folder().string());
  for (InterfaceId iid :
       {IID_DIQelPreferencesManager, IID_IQelPreferencesManager, IID_IQelPreferencesManagerPersist,
        IID_IQelFeatureInit, IID_IQelHasRootFolderInit, IID_IQelHasParent, IID_IQelCycleChild}) {
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << iid;
  }
}

}  // namespace

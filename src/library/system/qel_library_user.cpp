/*
 * Represents the account running the program and gives out its folders and its own features.
 * Feature requests follow the same table steps as in the library system, but failures come back as
 * result codes instead of exceptions. Before a file manager is prepared, the stored root folder in
 * the preferences is checked. Reading the user's feature lists depends on the parent, so the
 * parent has to be set before the first feature is requested.
 */
#include "library/system/qel_library_user.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"
#include "core/fs/file_system.h"
#include "core/interfaces/file_manager.h"
#include "core/log/loglib.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "library/system/qel_library_system.h"
#include "platform/folders.h"
#include "platform/login.h"

namespace LibrarySystem {
namespace {

constexpr char kQelLibraryUserLogCategory[] = "LibrarySystem";

// Same field order as FeatureMessages; the texts name the user, so log lines can be told apart
// from those of the system, which share the log category.
const FeatureMessages kUserMessages = {
    "Invalid Feature for LibrarySystem User",
    "Cannot Create LibrarySystem Feature",
    "UserOpenFeature New library user feature doesn't implement IQelFeatureInit.",
};

}  // namespace

CQelLibraryUser::CQelLibraryUser() { SetUpFolders(); }

CQelLibraryUser::~CQelLibraryUser() = default;

// Can be called again at any time to refresh the texts; each call overwrites all three members.
// The folders are made before their texts are stored, but the texts are stored whether or not that
// worked.
void CQelLibraryUser::SetUpFolders() {
  const std::string cache = platform::Folders::caches().string();
  const std::string preferences = platform::Folders::preferences().string();
  // Failures show when files are written there.
  EnsureDirectoryExists(cache.c_str());
  EnsureDirectoryExists(preferences.c_str());
  m_loginName = FolderText(platform::loginName());
  m_cacheFolder = FolderText(cache);
  m_preferencesFolder = FolderText(preferences);
}

HRESULT CQelLibraryUser::GetParentObject(IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  return GetParent(IID_IUnknown, reinterpret_cast<void**>(parent));
}

HRESULT CQelLibraryUser::CreateFeatures(IUnknown** features) { return CreateFeaturesObject(Self(), features); }

HRESULT CQelLibraryUser::GetLoginName(char16_t** name) { return HandOutText(m_loginName, name); }

HRESULT CQelLibraryUser::GetCacheFolder(char16_t** folder) { return HandOutText(m_cacheFolder, folder); }

HRESULT CQelLibraryUser::GetSystemText(char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    if (m_loginName.empty()) {
      *text = WideStrDupOrThrow(FolderText(platform::loginName()).c_str());
      return;
    }
    IQelLibrarySystem* system = nullptr;
    ThrowIfFailed(GetParent(IID_IQelLibrarySystem, reinterpret_cast<void**>(&system)));
    // A successful GetParent may still leave the pointer null, so both the result and the pointer
    // are tested before the call below.
    if (system == nullptr) ThrowResult(E_FAIL);
    ThrowIfFailedSeeLog(system->GetReservedFolder(text));
  });
}

HRESULT CQelLibraryUser::Validate() { return S_OK; }

// Accepts a null out pointer, and clears a given one so that the caller never reads an old value
// beside the failure code.
HRESULT CQelLibraryUser::GetRootFolder(char16_t** folder) {
  if (folder != nullptr) *folder = nullptr;
  return E_NOTPROVIDED;
}

void CQelLibraryUser::InitializeFeatureInfo() {
  m_features.EnterBuiltIns();
  IQelLibraryFeatures* parentFeatures = nullptr;
  // Only the pointer is tested, not the result. It merely shows that a parent with features
  // exists; the lists themselves are read through the file manager.
  GetParent(IID_IQelLibraryFeatures, reinterpret_cast<void**>(&parentFeatures));
  if (parentFeatures == nullptr) {
    LOGLIB_TRACE(kQelLibraryUserLogCategory,
                 "InitializeFeatureInfo Could not get library system interface from parent.");
  } else if (IQelFileManager* fileManager = GetFileManager()) {
    // A failed query leaves the table unread, so the next request tries again.
    ThrowIfFailedSeeLog(m_features.ReadFeatureLists(*fileManager, u"LibraryFeatures/User"));
  } else {
    LOGLIB_TRACE(kQelLibraryUserLogCategory,
                 "InitializeFeatureInfoCould not open file manager; no user features detected.");
  }
  // Also reached without a parent or file manager, and then the table holds just the built-ins
  // from here on, since a table marked read is not filled again.
  m_features.SetInfoRead();
}

// Works in two steps: a stored root folder is deleted from the preferences unless it names an
// existing folder, then the remaining candidate is tested and a miss is only logged. If
// "/old/root" is gone or is a plain file, its value is deleted and the cache folder is tested in
// its place. A preferences manager without the expected interface ends the check quietly.
void CQelLibraryUser::CheckStoredRootFolder(IUnknown& preferencesManager) {
  IQelPreferencesManager* manager = nullptr;
  if (QueryInterfaceAs(&preferencesManager, &manager) < 0 || manager == nullptr) return;
  void* object = nullptr;
  ThrowIfFailedSeeLog(manager->OpenPreferences(u"LibrarySystem/Settings", IID_IQelPreferences, &object));
  IQelPreferences* settings = static_cast<IQelPreferences*>(object);
  if (settings == nullptr) return;
  WideStrArrayHolder stored;
  const HRESULT read = settings->GetValue(u"", u"RootFolder", stored.receive());
  ThrowIfFailedSeeLog(read);
  // Only S_OK counts as a stored value; another success code passes the test above but leaves the
  // candidate empty, which leads to the cache folder.
  std::u16string candidate = read == S_OK ? std::u16string(stored.view()) : std::u16string();
  if (!candidate.empty() && FileOrFolderExists(UnicodeRangeToUTF8(candidate).c_str()) != kPathFolder) {
    candidate.clear();
    ThrowIfFailedSeeLog(settings->DeleteValue(u"", u"RootFolder"));
  }
  if (candidate.empty()) candidate = m_cacheFolder;
  if (FileOrFolderExists(UnicodeRangeToUTF8(candidate).c_str()) != kPathFolder) {
    LOGLIB_TRACE(kQelLibraryUserLogCategory,
                 " UserOpenFeature  Unable to create library user file manager folder; creating feature anyway.");
  }
}

HRESULT CQelLibraryUser::OpenFeature(const char16_t* name, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    const std::lock_guard<std::recursive_mutex> lock(m_features.Mutex());
    if (!m_features.InfoRead()) InitializeFeatureInfo();
    const std::u16string key(WideStrView(name));
    if (m_features.HandOut(key, Self(), iid, out)) return;

    std::unique_ptr<IUnknown> object = m_features.Create(key, kUserMessages);
    if (key == kFileManagerFeature) {
      void* preferences = nullptr;
      // The nested call reports failure by its result, so no handler is needed, and without a
      // preferences manager the check is skipped. A failure thrown by the check itself does end
      // the request, and the new file manager is freed. The check has to run before Prepare, which
      // sets up the file manager's cache folder.
      if (OpenFeature(kPreferencesManagerFeature, IID_IQelPreferencesManager, &preferences) >= 0 &&
          preferences != nullptr) {
        CheckStoredRootFolder(*static_cast<IQelPreferencesManager*>(preferences));
      }
    }
    m_features.Prepare(key, *object, Self(), kUserMessages);
    m_features.Keep(key, std::move(object), Self(), iid, out, kUserMessages);
  });
}

const ClassRegistration<CQelLibraryUser> kRegisterLibraryUser(CLSID_LibrarySystem_QelLibraryUser);

}  // namespace LibrarySystem

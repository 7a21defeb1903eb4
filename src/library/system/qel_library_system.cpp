/*
 * Serves as the root object from which callers reach folders, features and users. Construction
 * reads the folder texts and writes a settings file; features and users are made on request. A
 * feature request takes the table's lock, fills the table once, then hands out a feature already
 * made or creates, prepares and keeps a new one, in that order. Users are reached through their
 * agents, with the system passed as parent. The text and folder helpers also serve the other
 * library objects.
 */
#include "library/system/qel_library_system.h"

#include <exception>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/file_manager.h"
#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "core/util/describe_thrown.h"
#include "library/common_components.h"
#include "library/preferences/preference_file.h"
#include "library/preferences/qel_preferences.h"
#include "library/system/qel_library_user.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/login.h"

namespace LibrarySystem {
namespace {

constexpr char kQelLibrarySystemLogCategory[] = "LibrarySystem";
// The leading slash is needed because the name is appended straight to the folder text.
constexpr char kSettingsFileName[] = "/LibrarySystemSettings.qelprf";

// Filled by position: invalidFeature, cannotAttach, noFeatureInit. All three are plain texts, so a
// swapped pair would still compile and log the wrong reason.
const FeatureMessages kSystemMessages = {
    "Invalid Feature Name for Library System",
    "CANNOT_ATTACH_FEATURE for Library System",
    "SystemOpenFeature New library system feature doesn't implement IQelFeatureInit.",
};

std::u16string NameOf(const char16_t* name) { return std::u16string(WideStrView(name)); }

}  // namespace

// Copying goes by c_str(), so it ends at the first zero character even if the string holds more.
HRESULT HandOutText(const std::u16string& text, char16_t** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    *out = WideStrDupOrThrow(text.c_str());
  });
}

HRESULT CreateFeaturesObject(IUnknown* parent, IUnknown** features) {
  return MethodFrame([&] {
    InitOutPointer(features);
    // Held by the unique_ptr until the parent is set, so a throw on the way frees the object;
    // release() then passes ownership to the caller.
    auto created = std::make_unique<CQelLibraryFeatures>();
    created->SetParent(parent);
    *features = created.release();
  });
}

std::u16string FolderText(const std::string& utf8) {
  // Sizes are passed both ways because they can differ: "é" takes two bytes in UTF-8 and one
  // char16_t in the result.
  const unicode::ustring wide = UTF8ToUString(utf8.data(), utf8.size());
  return std::u16string(wide.c_str(), wide.size());
}

CQelLibrarySystem::CQelLibrarySystem()
    : m_systemFolder(FolderText(platform::Folders::systemData().string())),
      m_cacheFolder(FolderText(platform::Folders::caches().string())) {
  WriteSettingsFile();
}

// Defaulted here, where CQelLibraryUser is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete a user.
CQelLibrarySystem::~CQelLibrarySystem() = default;

// Runs from the constructor, so both handlers swallow what is thrown: a settings file that cannot
// be written must not stop the system from being made. A std::exception is logged with its
// description; a failure code, thrown as a long, reaches the second handler and only the path is
// logged.
void CQelLibrarySystem::WriteSettingsFile() const {
  const std::string path = platform::Folders::preferences().string() + kSettingsFileName;
  try {
    Preferences::CQelPreferences settings;
    settings.InitNew();
    const std::u16string root = FolderText(platform::Folders::dataRoot().string());
    ThrowIfFailed(static_cast<IQelPreferences&>(settings).SetValue(u"", u"RootFolder", root.c_str()));
    if (!Preferences::SavePreferenceFile(settings, path, true)) ThrowResult(E_FAIL);
  } catch (const std::exception&) {
    LOGLIB_EVENT(kQelLibrarySystemLogCategory,
                 "Unable to write the settings file " << path << " : " << util::DescribeCurrentException());
  } catch (...) {
    LOGLIB_EVENT(kQelLibrarySystemLogCategory, "Unable to write the settings file " << path);
  }
}

HRESULT CQelLibrarySystem::GetParentObject(IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  return GetParent(IID_IUnknown, reinterpret_cast<void**>(parent));
}

HRESULT CQelLibrarySystem::GetSystemFolder(char16_t** folder) { return HandOutText(m_systemFolder, folder); }

HRESULT CQelLibrarySystem::GetCacheFolder(char16_t** folder) { return HandOutText(m_cacheFolder, folder); }

HRESULT CQelLibrarySystem::GetReservedFolder(char16_t** folder) { return HandOutText(m_reservedFolder, folder); }

HRESULT CQelLibrarySystem::CreateFeatures(IUnknown** features) { return CreateFeaturesObject(Self(), features); }

HRESULT CQelLibrarySystem::OpenUser(const char16_t* name, void** out) {
  return OpenUser(name, IID_DIQelLibraryUser, out);
}

HRESULT CQelLibrarySystem::OpenUser(const char16_t* name, InterfaceId iid, void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    // The look-up uses the name asked for, while new users are entered below under the login name.
    // With the login "admin", a second request for "admin" finds the first user; a request for
    // "guest" misses and makes another.
    if (const auto found = m_users.find(NameOf(name)); found != m_users.end()) {
      ThrowIfFailed(found->second->GetChild(Self(), iid, out));
      return;
    }
    // Whatever name was asked for, the user is the account's.
    const std::u16string login = FolderText(platform::loginName());
    UserEntry entry;
    entry.user = std::make_unique<CQelLibraryUser>();
    entry.user->SetUpFolders();
    void* agent = nullptr;
    ThrowIfFailed(static_cast<IQelCycleChild*>(entry.user.get())->GetAgent(IID_IQelCycleChildAgent, &agent));
    CheckArgument(agent != nullptr);
    entry.agent.reset(static_cast<IQelCycleChildAgent*>(agent));
    // This pointer stays valid after the move below: when the vector grows it moves the owning
    // pointers, not the agent they point to.
    IQelCycleChildAgent* handOut = entry.agent.get();
    m_madeUsers.push_back(std::move(entry));
    m_users.emplace(login, handOut);  // the first user of a login name stays
    ThrowIfFailed(handOut->GetChild(Self(), iid, out));
  });
}

// The built-ins go in first, so they can be made even without a file manager. The table is marked
// read in that case too, so the lists are not looked for again.
void CQelLibrarySystem::InitializeFeatureInfo() {
  m_features.EnterBuiltIns();
  if (IQelFileManager* fileManager = GetFileManager()) {
    m_features.ReadFeatureLists(*fileManager, u"LibraryFeatures/System");
  } else {
    LOGLIB_TRACE(kQelLibrarySystemLogCategory,
                 "InitializeFeatureInfoCould not open file manager; no system features detected.");
  }
  m_features.SetInfoRead();
}

HRESULT CQelLibrarySystem::OpenFeature(const char16_t* name, InterfaceId iid, void** out) {
  return WithoutMethodFrame([&]() -> HRESULT {
    InitOutPointer(out);
    const std::lock_guard<std::recursive_mutex> lock(m_features.Mutex());
    if (!m_features.InfoRead()) InitializeFeatureInfo();
    const std::u16string key = NameOf(name);
    if (m_features.HandOut(key, Self(), iid, out)) return S_OK;

    std::unique_ptr<IUnknown> object = m_features.Create(key, kSystemMessages);
    if (key == kFileManagerFeature) {
      // The preferences manager always exists before a file manager feature.
      void* preferences = nullptr;
      // The nested request enters this method again under the same lock, which works only with a
      // recursive mutex, and finds the table already read. A refusal thrown as a long is dropped
      // and the file manager is still made; exceptions of other types pass through.
      try {
        OpenFeature(kPreferencesManagerFeature, IID_IQelPreferencesManager, &preferences);
      } catch (long) {
      }
    }
    // Prepare must come before Keep: if it throws, the object is freed here and was never entered
    // as made, so the next request starts afresh.
    m_features.Prepare(key, *object, Self(), kSystemMessages);
    m_features.Keep(key, std::move(object), Self(), iid, out, kSystemMessages);
    return S_OK;
  });
}

HRESULT CQelLibrarySystem::GetChild(IUnknown* parent, InterfaceId iid, void** out) {
  return HandOutSelfAsChild(*this, parent, iid, out);
}

const ClassRegistration<CQelLibrarySystem> kRegisterLibrarySystem(CLSID_LibrarySystem_QelLibrarySystem);

}  // namespace LibrarySystem

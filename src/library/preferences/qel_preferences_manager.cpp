/*
 * Opens preference documents by name, keeps them in a map and writes the changed ones back. The
 * first request for a name turns it into a path, creates a document object, loads the file or
 * starts empty, and stores the object with its cycle agent. Later requests go straight from the
 * map to HandOut, which passes the document out through that agent. SavePreferences visits the
 * same map and leaves unchanged documents alone. The script forms at the end reduce failures to
 * S_FALSE.
 */
#include "library/preferences/qel_preferences_manager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/fs/file_system.h"
#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "library/preferences/preference_file.h"
#include "library/preferences/preference_paths.h"
#include "platform/error.h"
#include "platform/folders.h"

namespace Preferences {
namespace {

constexpr char kLogFacility[] = "Preferences";
// Appended to the full path: "Settings.qelprf" is kept aside as "Settings.qelprf.error".
constexpr char kErrorSuffix[] = ".error";

// Reads the whole stream; false on a read error.
bool ReadsCleanly(std::FILE* stream) {
  char chunk[8192];
  // A short read ends the loop, either at the end of the file or on an error, and ferror tells
  // which. The bytes are dropped and the position is left behind them, so the caller has to seek
  // back before loading.
  while (std::fread(chunk, 1, sizeof chunk, stream) == sizeof chunk) {
  }
  return std::ferror(stream) == 0;
}

}  // namespace

// The result of InitRootFolder is not looked at, so a failed result does not stop the
// construction.
CQelPreferencesManager::CQelPreferencesManager() { InitRootFolder(); }

CQelPreferencesManager::~CQelPreferencesManager() = default;

HRESULT CQelPreferencesManager::InitRootFolder() {
  return MethodFrame([&] {
    m_rootFolder = platform::Folders::preferences().string();
    // A folder that cannot be made shows later, when files are opened.
    EnsureDirectoryExists(m_rootFolder.c_str());
  });
}

HRESULT CQelPreferencesManager::GetRootFolder(char16_t** folder) {
  return MethodFrame([&] {
    InitOutPointer(folder);
    *folder = ConvertUtf8ToNewWideString(m_rootFolder.c_str());
  });
}

HRESULT CQelPreferencesManager::InitializeFeature(IUnknown* /*parent*/,
                                                  XmlDom::XmlElement* /*feature*/) {
  return E_NOTPROVIDED;
}

void CQelPreferencesManager::HandOut(Entry& entry, InterfaceId iid, void** out) {
  if (entry.agent->GetChild(static_cast<IQelPreferencesManager*>(this), iid, out) < 0)
    ThrowResult(E_FAIL);
}

HRESULT CQelPreferencesManager::OpenPreferences(const char16_t* name, InterfaceId iid,
                                                void** out) {
  return MethodFrame([&] {
    InitOutPointer(out);
    const std::u16string key(WideStrView(name));
    // A name that is already open is not read from disk again, so callers share one document and
    // see each other's unsaved edits. The comparison is exact, including upper and lower case.
    if (auto cached = m_documents.find(key); cached != m_documents.end()) {
      HandOut(cached->second, iid, out);
      return;
    }
    const std::optional<std::string> path = PreferenceFilePath(m_rootFolder, key);
    if (!path) {
      LogMessage(kLogError, kLogFacility, "Refused preference name \"%s\"", UnicodeRangeToUTF8(key).c_str());
      ThrowResult(E_FAIL);
    }

    Entry entry;
    entry.path = *path;
    entry.document.reset(CreateObjectByName(GetClassRegistry(), CLSID_Preferences_QelPreferences));
    IPersistStreamInit* persist = InterfaceCast<IPersistStreamInit>(entry.document.get());
    if (persist == nullptr) ThrowResult(E_FAIL);

    std::FILE* stream = std::fopen(entry.path.c_str(), "r");
    // Any failure to open counts as having no file yet. The new document is not dirty, so
    // SavePreferences writes no file for it until something is edited.
    if (stream == nullptr) {
      ThrowIfFailed(persist->InitNew());
    } else {
      // A file that cannot be read (a folder in its place, an I/O error) is
      // kept aside for inspection and fails the open; content that is merely
      // unexpected is the document's to judge.
      const bool readable = ReadsCleanly(stream) && std::fseek(stream, 0, SEEK_SET) == 0;
      if (!readable) {
        std::fclose(stream);
        CopyFileCreatingFolder(entry.path.c_str(), (entry.path + kErrorSuffix).c_str());
        LogMessage(kLogError, kLogFacility, "Unable to read preference file %s",
                   entry.path.c_str());
        ThrowResult(E_FAIL);
      }
      const HRESULT loaded = persist->Load(stream);  // closes the stream
      // Other failed results are let through, and the document is kept as Load left it. If the
      // text gave no tree, the open can still succeed, but the document's own operations then
      // answer E_FAIL.
      if (loaded == E_OUTOFMEMORY) ThrowResult(E_OUTOFMEMORY);
    }

    IQelCycleChild* child = InterfaceCast<IQelCycleChild>(entry.document.get());
    if (child == nullptr) ThrowResult(E_FAIL);
    void* agent = nullptr;
    if (child->GetAgent(IID_IQelCycleChildAgent, &agent) < 0 || agent == nullptr)
      ThrowResult(E_FAIL);
    entry.agent.reset(static_cast<IQelCycleChildAgent*>(agent));

    // The entry enters the map once its document and agent are complete. A throw before this point
    // leaves the name unknown, and the next request tries the file again. The reference stays
    // valid because a std::map does not move its elements.
    Entry& stored = m_documents.emplace(key, std::move(entry)).first->second;
    HandOut(stored, iid, out);
  });
}

bool CQelPreferencesManager::SaveEntry(Entry& entry) {
  void* object = nullptr;
  if (entry.agent->GetChild(static_cast<IQelPreferencesManager*>(this), IID_IPersistStreamInit,
                            &object) < 0 ||
      object == nullptr)
    return false;
  IPersistStreamInit& document = *static_cast<IPersistStreamInit*>(object);
  // An unchanged document counts as saved, so it does not show up among the failed names.
  if (document.IsDirty() != S_OK) return true;

  // Folders of names such as "Librarian/HiddenResources" may not exist yet:
  // the save makes them.
  try {
    if (!SavePreferenceFile(document, entry.path, true)) return false;
  } catch (const platform::Error&) {
    LogMessage(kLogError, kLogFacility, "Unable to open file %s", entry.path.c_str());
    // The file on disk is unchanged, so the document still has changes to
    // write: creating the top-level key marks it changed and edits nothing.
    if (auto* preferences = InterfaceCast<IQelPreferences>(entry.document.get()))
      preferences->CreateKey(nullptr);
    return false;
  }
  return true;
}

HRESULT CQelPreferencesManager::SavePreferences() {
  return MethodFrame([&]() -> HRESULT {
    std::string failedNames;
    // One failure does not stop the rest: if the second of three documents cannot be written, the
    // third is still tried, and the result is S_FALSE with the second name in the log. Running out
    // of memory is the exception and ends the loop.
    for (auto& [name, entry] : m_documents) {
      bool saved = false;
      try {
        saved = SaveEntry(entry);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (...) {
        saved = false;
      }
      if (saved) continue;
      if (!failedNames.empty()) failedNames += ", ";
      failedNames += UnicodeRangeToUTF8(name);
    }
    if (failedNames.empty()) return S_OK;
    LogMessage(kLogError, kLogFacility, "Preferences not saved: %s", failedNames.c_str());
    return S_FALSE;
  });
}

HRESULT CQelPreferencesManager::GetApplication(IUnknown** application) {
  const HRESULT hr = MethodFrame([&] {
    return IQelHasApplicationImplT<CQelPreferencesManager>::GetApplication(
        IID_IUnknown, reinterpret_cast<void**>(application));
  });
  // The script side gets S_FALSE in place of a failure code, so it has to test for S_OK and not
  // merely for success.
  return hr == S_OK ? S_OK : S_FALSE;
}

HRESULT CQelPreferencesManager::GetParent(IUnknown** parent) {
  if (parent == nullptr) return S_FALSE;
  return IQelHasParentImpl::GetParent(IID_IUnknown, reinterpret_cast<void**>(parent)) == S_OK
             ? S_OK
             : S_FALSE;
}

HRESULT CQelPreferencesManager::OpenPreferences(const char16_t* name, void** out) {
  // The reason for a failed open is dropped here. Callers that need the code use the form with an
  // interface id.
  return OpenPreferences(name, IID_DIQelPreferences, out) == S_OK ? S_OK : S_FALSE;
}

const ClassRegistration<CQelPreferencesManager> kRegisterPreferencesManager(
    CLSID_Preferences_QelPreferencesManager);

}  // namespace Preferences

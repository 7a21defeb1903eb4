/*
 * Puts the file catalogue behind component interfaces: construction prepares the folders and loads
 * the catalogue, and the methods then translate between UTF-16 arguments and the catalogue's UTF-8
 * strings. Queries made here have this object as parent and come back through GetFiles when
 * executed. Nearly all the work is left to the catalogue object; this code adds out-parameter
 * handling, result codes and a table of categories kept by advise cookie.
 */
#include "library/filemanager/qel_file_manager.h"

#include <ctime>
#include <new>
#include <string>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/fs/file_system.h"
#include "core/log/loglib.h"
#include "core/time/iso8601.h"
#include "core/port/utf16_text.h"
#include "core/unicode/utf8.h"
#include "core/unicode/wide_text.h"
#include "library/filemanager/file_catalogue.h"
#include "library/filemanager/file_manager_query.h"
#include "library/filemanager/file_query.h"
#include "platform/folders.h"

namespace FileManager {
namespace {

// Seconds since the epoch, narrowed to the 32-bit form that the query date uses.
std::int32_t QueryTime() { return static_cast<std::int32_t>(std::time(nullptr)); }

}  // namespace

CQelFileManager::CQelFileManager() : m_data(std::make_unique<FileManagerData>()) {
  AddEventInterface(IID_IQelFileManagerEvents);
  // The cache folder must be known before InitRootFolder runs, because that call reads the cache.
  InitCacheFolder();
  InitRootFolder();
}

// Defined here because the header only declares FileManagerData, and the unique_ptr needs the
// complete type to delete it.
CQelFileManager::~CQelFileManager() = default;

HRESULT CQelFileManager::InitCacheFolder() {
  return MethodFrame([&] {
    const std::string folder = platform::Folders::caches().string();
    // A folder that cannot be made shows when the cache is written.
    EnsureDirectoryExists(folder.c_str());
    m_data->SetCacheFolder(folder);
  });
}

HRESULT CQelFileManager::InitRootFolder() {
  return MethodFrame([&] {
    const std::string root = platform::Folders::dataRoot().string();
    const int kind = FileOrFolderExists(root.c_str());
    // A wrong root is only logged; the path is still set and the update still runs.
    if (kind != kPathFolder) {
      LOGLIB_EVENT("FileManager", "Please give correct path for RootFolder : " << root << " : [" << kind << "]");
    }
    m_data->SetRootFolder(root);
    // Decides how much work follows: a cache that was read needs only a normal update, otherwise
    // the catalogue is built by a refresh. The root is set first, so both steps work on the new
    // folder.
    const bool cached = m_data->ReadCache();
    // A file that could not be read is logged; the catalogue holds the rest.
    Update(cached ? kFileManagerUpdateNormal : kFileManagerUpdateRefresh);
  });
}

HRESULT CQelFileManager::GetParentObject(IUnknown** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  // GetParent writes a DIQelFileManager pointer through a void**, so it needs a variable of that
  // exact type. The assignment below then converts it properly to IUnknown, which casting the
  // caller's pointer would not do.
  DIQelFileManager* fileManager = nullptr;
  const HRESULT hr = GetParent(IID_DIQelFileManager, reinterpret_cast<void**>(&fileManager));
  if (fileManager != nullptr) *parent = fileManager;
  return hr;
}

HRESULT CQelFileManager::GetRootFolder(char16_t** folder) {
  return MethodFrame([&] {
    InitOutPointer(folder);
    *folder = NewWideText(m_data->RootFolder());
  });
}

HRESULT CQelFileManager::GetLastChangeTimeText(const char16_t* category, char16_t** text) {
  return MethodFrame([&] {
    InitOutPointer(text);
    std::int32_t time = 0;
    // Reuses the numeric method; a failure there is thrown, so no text is made from the initial 0.
    ThrowIfFailed(GetLastChangeTime(category, &time));
    *text = WideStrDupOrThrow(FormatW3CDateTime(time, 5).c_str());
  });
}

HRESULT CQelFileManager::GetConstants(DIQelFileManager** constants) {
  if (constants == nullptr) return E_POINTER;
  // The constants are answered by this same object, through its DIQelFileManager interface.
  return QueryInterfaceAs(static_cast<IUnknown*>(this), constants);
}

HRESULT CQelFileManager::CreateQuery(DIQelFileManagerQuery** query) {
  return MethodFrame([&] {
    InitOutPointer(query);
    auto created = std::make_unique<CQelFileManagerQuery>();
    // Without this parent the query could not find the GetFiles it has to call. If setting it
    // fails, the unique_ptr destroys the new query.
    ThrowIfFailed(created->SetParent(static_cast<IUnknown*>(this)));
    *query = created.release();
  });
}

HRESULT CQelFileManager::GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria,
                                  std::uint32_t reserved, std::uint32_t fieldMask, std::uint32_t* count,
                                  FileQueryRecord** records, std::int32_t* date) {
  // Every out value that was given is cleared before the null test, so a caller who passes one
  // null pointer still finds 0 or null in the others.
  if (count != nullptr) *count = 0;
  if (records != nullptr) *records = nullptr;
  if (date != nullptr) *date = 0;
  if (count == nullptr || records == nullptr || date == nullptr) return E_POINTER;
  try {
    // The time is taken before the search starts, and RunFileQuery reports it as the query date.
    return RunFileQuery(*m_data, criteriaMask, criteria, reserved, fieldMask, count, records, date, QueryTime());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CQelFileManager::GetLastChangeTime(const char16_t* category, std::int32_t* time) {
  return MethodFrame([&] {
    InitOutSigned(time);
    *time = static_cast<std::int32_t>(m_data->LastChangeTime(Utf16TextToUtf8(category)));
  });
}

HRESULT CQelFileManager::Update(std::int32_t mode) {
  // Only the refresh value asks for a full refresh; any other mode counts as a normal update. A
  // false from the catalogue becomes E_FAIL.
  return MethodFrame([&] { return m_data->Update(mode == kFileManagerUpdateRefresh) ? S_OK : E_FAIL; });
}

HRESULT CQelFileManager::MakeNewFilePath(const char16_t* category, const char16_t* name, char16_t** path) {
  return MethodFrame([&] {
    InitOutPointer(path);
    const std::optional<std::string> proposed = m_data->MakeNewFilePath(Utf16TextToUtf8(category), Utf16TextToUtf8(name));
    // When the catalogue proposes no path, nothing is thrown and the caller's pointer stays as
    // initialized.
    if (proposed) *path = NewWideText(*proposed);
  });
}

HRESULT CQelFileManager::ReleaseNewFilePath(const char16_t* path) {
  return MethodFrame([&] { m_data->ReleaseNewFilePath(Utf16TextToUtf8(path)); });
}

HRESULT CQelFileManager::Advise(InterfaceId eventInterface, IUnknown* sink, const char16_t* category,
                                std::uint32_t* cookie) {
  return MethodFrame([&] {
    // The base class issues the cookie, so it has to succeed before the category can be stored
    // under it. A failed call leaves the table untouched.
    const HRESULT hr = IQelAdviseImpl::Advise(eventInterface, sink, cookie);
    if (hr < 0) return hr;
    const std::u16string_view text = WideStrView(category);
    // An empty category gets no entry, which AdvisedCategory reports as an empty string.
    if (!text.empty()) m_adviseCategories[*cookie] = std::u16string(text);
    return S_OK;
  });
}

HRESULT CQelFileManager::Unadvise(InterfaceId eventInterface, std::uint32_t cookie) {
  return MethodFrame([&] {
    // A failure throws before the erase, so the category is kept when the base class refuses the
    // cookie.
    ThrowIfFailed(IQelAdviseImpl::Unadvise(eventInterface, cookie));
    m_adviseCategories.erase(cookie);
  });
}

// An unknown cookie and one advised without a category give the same empty answer. The text is
// returned as a copy, so a later Unadvise does not affect it.
std::u16string CQelFileManager::AdvisedCategory(std::uint32_t cookie) const {
  const auto found = m_adviseCategories.find(cookie);
  return found == m_adviseCategories.end() ? std::u16string() : found->second;
}

// Creating the class through this id runs the full constructor, including the load of the
// catalogue, so each new instance has that cost.
const ClassRegistration<CQelFileManager> kRegisterFileManager(CLSID_FileManager_QelFileManager);

}  // namespace FileManager

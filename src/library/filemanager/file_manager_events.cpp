/*
 * Lets a script subscribe an event object to a file manager, and offers a second object that
 * answers the file manager interface by handing calls on to another one. The bridge looks for the
 * advise interface on the object it is given and registers itself there under a category. The
 * monitor keeps a plain pointer to its target, tests it before use and returns the target's result
 * unchanged.
 */
#include "library/filemanager/file_manager_events.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"

namespace FileManager {

HRESULT CQelFileManagerEventsBridge::AdviseFileManager(IUnknown* fileManager, const char16_t* category,
                                                       std::uint32_t* cookie) {
  return MethodFrame([&] {
    InitOutValue(cookie);
    CheckArgument(fileManager != nullptr);
    IQelFileManagerAdvise* advise = InterfaceCast<IQelFileManagerAdvise>(fileManager);
    // An object that does not offer IQelFileManagerAdvise is refused here, before anything is
    // registered.
    CheckArgument(advise != nullptr);
    // The cast picks the bridge's IQelFileManagerEvents base, the part of the object that the
    // interface id names.
    ThrowIfFailed(advise->Advise(IID_IQelFileManagerEvents, &static_cast<IQelFileManagerEvents&>(*this), category,
                                 cookie));
  });
}

HRESULT CQelFileManagerMonitor::GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria,
                                         std::uint32_t reserved, std::uint32_t fieldMask, std::uint32_t* count,
                                         FileQueryRecord** records, std::int32_t* date) {
  // With no target the out parameters stay unwritten, so a caller must look at the result before
  // reading them.
  if (m_watched == nullptr) return E_FAIL;
  return m_watched->GetFiles(criteriaMask, criteria, reserved, fieldMask, count, records, date);
}

HRESULT CQelFileManagerMonitor::GetLastChangeTime(const char16_t* category, std::int32_t* time) {
  return m_watched == nullptr ? E_FAIL : m_watched->GetLastChangeTime(category, time);
}

HRESULT CQelFileManagerMonitor::Update(std::int32_t mode) {
  return m_watched == nullptr ? E_FAIL : m_watched->Update(mode);
}

HRESULT CQelFileManagerMonitor::MakeNewFilePath(const char16_t* category, const char16_t* name, char16_t** path) {
  return m_watched == nullptr ? E_FAIL : m_watched->MakeNewFilePath(category, name, path);
}

HRESULT CQelFileManagerMonitor::ReleaseNewFilePath(const char16_t* path) {
  return m_watched == nullptr ? E_FAIL : m_watched->ReleaseNewFilePath(path);
}

const ClassRegistration<CQelFileManagerEventsBridge> kRegisterEventsBridge(
    CLSID_FileManager_QelFileManagerEventsBridge);
const ClassRegistration<CQelFileManagerMonitor> kRegisterMonitor(CLSID_FileManager_QelFileManagerMonitor);

}  // namespace FileManager

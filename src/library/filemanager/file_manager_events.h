// The file manager's event bridge of scripts
// ("FileManager.QelFileManagerEventsBridge") and its change monitor
// ("FileManager.QelFileManagerMonitor"). No event is ever sent: the bridge
// only registers itself, and the monitor has no watcher behind it.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/interfaces/file_manager.h"

namespace FileManager {

class CQelFileManagerEventsBridge final
    : public Component<CQelFileManagerEventsBridge, DIQelFileManagerEventsBridge>,
      public IQelFileManagerEvents {
 public:
  // Registers the bridge's IQelFileManagerEvents with the file manager (its
  // IQelFileManagerAdvise) for the category.
  HRESULT AdviseFileManager(IUnknown* fileManager, const char16_t* category, std::uint32_t* cookie) override;
  HRESULT UnadviseFileManager() override { return E_NOTPROVIDED; }
  // Both the script operation and the event: nothing to do.
  HRESULT FileManagerChanged() override { return S_OK; }
};

// Stands for a watched file manager and passes every operation on to it;
// E_FAIL while it watches none (as when made by ProgID).
class CQelFileManagerMonitor final : public Component<CQelFileManagerMonitor, IQelFileManager> {
 public:
  CQelFileManagerMonitor() = default;
  explicit CQelFileManagerMonitor(IQelFileManager* watched) : m_watched(watched) {}

  HRESULT GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria, std::uint32_t reserved,
                   std::uint32_t fieldMask, std::uint32_t* count, FileQueryRecord** records,
                   std::int32_t* date) override;
  HRESULT GetLastChangeTime(const char16_t* category, std::int32_t* time) override;
  HRESULT Update(std::int32_t mode) override;
  HRESULT MakeNewFilePath(const char16_t* category, const char16_t* name, char16_t** path) override;
  HRESULT ReleaseNewFilePath(const char16_t* path) override;

 private:
  IQelFileManager* m_watched = nullptr;  // not owned
};

}  // namespace FileManager

// "FileManager.QelFileManager": the catalogue of the library's data files
// (file_catalogue.h) as a component. Constructing it sets the cache folder
// (the caches folder) and the root folder (the data root) and reads the
// whole catalogue, from the cache where it can.
#pragma once

#include <memory>

#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/library.h"

namespace FileManager {

class FileManagerData;

class CQelFileManager final
    : public Component<CQelFileManager, DIQelFileManager, IQelFileManager, IQelFileManagerCache,
                       IQelHasRootFolder, IQelHasRootFolderInit, IQelHasParent, IQelHasParentInit,
                       IQelCycleChild>,
      public IQelHasParentImpl,
      public CObjectRootCycleChild<CQelFileManager> {
 public:
  // The file manager is no agent: asked for one it answers null.
  using AnsweredByCast = InterfaceList<IQelCycleChildAgent>;

  CQelFileManager();
  ~CQelFileManager() override;

  // DIQelFileManager
  HRESULT GetParentObject(IUnknown** parent) override;
  HRESULT GetRootFolder(char16_t** folder) override;  // also IQelHasRootFolder
  HRESULT GetLastChangeTimeText(const char16_t* category, char16_t** text) override;
  HRESULT GetConstants(DIQelFileManager** constants) override;
  HRESULT CreateQuery(DIQelFileManagerQuery** query) override;

  // IQelFileManager
  HRESULT GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria, std::uint32_t reserved,
                   std::uint32_t fieldMask, std::uint32_t* count, FileQueryRecord** records,
                   std::int32_t* date) override;
  HRESULT GetLastChangeTime(const char16_t* category, std::int32_t* time) override;
  HRESULT Update(std::int32_t mode) override;
  HRESULT MakeNewFilePath(const char16_t* category, const char16_t* name, char16_t** path) override;
  HRESULT ReleaseNewFilePath(const char16_t* path) override;

  // IQelFileManagerCache
  HRESULT InitCacheFolder() override;

  // IQelHasRootFolderInit: takes the data root and reads the catalogue again.
  HRESULT InitRootFolder() override;

  using IQelHasParentImpl::GetParent;

  // The catalogue itself, for tests and benchmarks.
  FileManagerData& Catalogue() { return *m_data; }

 private:
  std::unique_ptr<FileManagerData> m_data;
};

}  // namespace FileManager

#include "library/common_components.h"

#include "library/filemanager/qel_file_manager.h"

IQelFileManager* GetFileManager() {
  static FileManager::CQelFileManager fileManager;
  return &fileManager;
}

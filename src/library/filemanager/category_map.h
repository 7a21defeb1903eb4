// In-memory indexes over one file manager category, kept up to date against
// the category's last change time. CFileManagerCategoryMap asks the file
// manager for the category's files (one per guid, the oldest version) and
// hands each to its subclass; CFileManagerNameToPathMap maps each file's
// name to its path. Failures of the file manager throw kSeeLogFileMessage.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/interfaces/file_manager.h"

namespace FileManager {

class CFileManagerCategoryMap {
 public:
  explicit CFileManagerCategoryMap(std::u16string category) : m_category(std::move(category)) {}
  virtual ~CFileManagerCategoryMap() = default;
  CFileManagerCategoryMap(const CFileManagerCategoryMap&) = delete;
  CFileManagerCategoryMap& operator=(const CFileManagerCategoryMap&) = delete;

  // Rebuilds the index from the category's current files.
  virtual void Load(IQelFileManager& fileManager);
  // Loads once; a null file manager throws E_INVALIDARG.
  void EnsureLoaded(IQelFileManager* fileManager);
  // Loads again when the category changed since the last load.
  void RefreshIfChanged(IQelFileManager& fileManager);

  const std::u16string& Category() const { return m_category; }
  bool Loaded() const { return m_loaded; }
  // The category's change time as of the last load (0 before it).
  std::int32_t LastLoad() const { return m_lastLoad; }

 protected:
  virtual void Clear() = 0;
  // One file of the category, with its name and path filled.
  virtual void Add(const FileQueryRecord& record) = 0;

 private:
  std::u16string m_category;
  std::int32_t m_lastLoad = 0;
  bool m_loaded = false;
};

class CFileManagerNameToPathMap final : public CFileManagerCategoryMap {
 public:
  explicit CFileManagerNameToPathMap(std::u16string category) : CFileManagerCategoryMap(std::move(category)) {}

  // The path of the file of that name; null when there is none.
  const std::u16string* PathOf(const std::u16string& name) const;
  const std::map<std::u16string, std::u16string>& Names() const { return m_names; }

 protected:
  void Clear() override { m_names.clear(); }
  // A later file of the same name replaces an earlier one.
  void Add(const FileQueryRecord& record) override;

 private:
  std::map<std::u16string, std::u16string> m_names;
};

}  // namespace FileManager

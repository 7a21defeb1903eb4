/*
 * Builds an index of one category's files from a file manager query and rebuilds it when the
 * category's change time moves forward. The base class runs the query and keeps the time and the
 * loaded flag, while the subclass stores the entries through Clear and Add.
 */
#include "library/filemanager/category_map.h"

#include "core/com/check.h"
#include "core/com/wide_str.h"
#include "core/unicode/wide_text.h"

namespace FileManager {

void CFileManagerCategoryMap::Load(IQelFileManager& fileManager) {
  Clear();
  FileQueryRecord criteria;
  criteria.setText(kFileQueryCategory, WideStrDupOrThrow(m_category.c_str()));
  FileQueryResults files;
  std::int32_t date = 0;
  const HRESULT hr = fileManager.GetFiles(FileQueryBit(kFileQueryCategory), &criteria, 0,
                                          FileQueryBit(kFileQueryName) | FileQueryBit(kFileQueryPath),
                                          files.countSlot(), files.recordsSlot(), &date);
  // Cleared before the result is checked, so a failed query drops the duplicated category text
  // too.
  criteria.clearTexts();
  ThrowIfFailedSeeLog(hr);
  for (std::uint32_t i = 0; i < files.size(); ++i) Add(files[i]);
}

void CFileManagerCategoryMap::EnsureLoaded(IQelFileManager* fileManager) {
  if (fileManager == nullptr) ThrowResult(E_INVALIDARG);
  if (m_loaded) return;
  std::int32_t time = 0;
  // Read before the files: taken afterwards, the time could cover a change the query had missed,
  // and RefreshIfChanged would pass it over.
  ThrowIfFailedSeeLog(fileManager->GetLastChangeTime(m_category.c_str(), &time));
  m_lastLoad = time;
  Load(*fileManager);
  // Set last, so a load that throws leaves the flag down and the next call tries again.
  m_loaded = true;
}

void CFileManagerCategoryMap::RefreshIfChanged(IQelFileManager& fileManager) {
  std::int32_t time = 0;
  ThrowIfFailedSeeLog(fileManager.GetLastChangeTime(m_category.c_str(), &time));
  if (time <= m_lastLoad) return;
  m_lastLoad = time;
  Load(fileManager);
}

// The pointer leads into m_names and goes stale at the next Load, which clears the map.
const std::u16string* CFileManagerNameToPathMap::PathOf(const std::u16string& name) const {
  const auto found = m_names.find(name);
  return found == m_names.end() ? nullptr : &found->second;
}

void CFileManagerNameToPathMap::Add(const FileQueryRecord& record) {
  m_names[std::u16string(WideStrView(record.text(kFileQueryName)))] =
      std::u16string(WideStrView(record.text(kFileQueryPath)));
}

}  // namespace FileManager

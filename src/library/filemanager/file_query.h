// Queries over the file catalogue: which files match a criteria record and
// how a matching file fills a result record. Criteria and result texts are
// UTF-16; the catalogue holds UTF-8, so a text taken from a result matches
// again as a criterion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/interfaces/file_manager.h"
#include "library/filemanager/file_catalogue.h"

namespace FileManager {

// A criteria record in the catalogue's terms: the text fields 0 to 6 as
// UTF-8 (none for a null text), and the version.
struct FileCriteria {
  std::optional<std::string> texts[kFileQueryOwner + 1];
  std::int32_t version = 0;

  // A null record gives no texts and version 0.
  static FileCriteria From(const FileQueryRecord* record);
};

// Whether the file passes every criterion named by the mask; a named text
// criterion that is none imposes nothing. A version criterion admits files
// versioned at or before it. Comparisons are exact.
bool MatchesCriteria(std::uint32_t mask, const FileCriteria& criteria, const FileRecord& file);

// Fills the fields of the field mask with new copies of the file's values;
// the others stay 0.
void FillFileQueryRecord(std::uint32_t fieldMask, FileQueryRecord& record, const FileRecord& file);

// The files of a query in CompareFileRecords order: mask 0x1 alone finds one
// file by guid, 0x4 alone the files of one category, any other mask tests
// every file. Unless the mask holds the version bit, only the first (the
// oldest) file of each guid is kept; files without a guid are all kept.
std::vector<const FileRecord*> SelectFiles(const FileManagerData& catalogue, std::uint32_t mask,
                                           const FileCriteria& criteria);

// The whole query as IQelFileManager::GetFiles answers it, on valid out
// pointers: the query time to `date`, then the records. 1 and no records for
// a reserved value other than 0.
HRESULT RunFileQuery(const FileManagerData& catalogue, std::uint32_t criteriaMask, const FileQueryRecord* criteria,
                     std::uint32_t reserved, std::uint32_t fieldMask, std::uint32_t* count,
                     FileQueryRecord** records, std::int32_t* date, std::int32_t now);

}  // namespace FileManager

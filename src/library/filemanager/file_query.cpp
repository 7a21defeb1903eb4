/*
 * Answers a file query against the catalogue. The criteria record is first converted to UTF-8,
 * then the files are selected by the cheapest route the mask allows, and last the chosen files are
 * copied into a new array of records. The selection holds pointers into the catalogue, so the
 * catalogue must not change until the copying is done. The mask decides which criteria count, and
 * a separate field mask decides which values are copied out.
 */
#include "library/filemanager/file_query.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"

namespace FileManager {
namespace {

// SelectFiles compares the whole mask with the guid and category bits, so its short routes are
// taken only when that criterion stands alone.
constexpr std::uint32_t kGuidBit = FileQueryBit(kFileQueryGuid);
constexpr std::uint32_t kVersionBit = FileQueryBit(kFileQueryVersion);
constexpr std::uint32_t kCategoryBit = FileQueryBit(kFileQueryCategory);

// The file's text of a text criterion field (0 and 2 to 6).
const std::string& FileText(const FileRecord& file, FileQueryField field) {
  // Any field without a case falls to the owner, so callers must deal with version, path, size,
  // modified and status before coming here. Category, language, creator and owner are pointers and
  // must not be null.
  switch (field) {
    case kFileQueryGuid: return file.guid;
    case kFileQueryCategory: return *file.category;
    case kFileQueryName: return file.name;
    case kFileQueryLanguage: return *file.language;
    case kFileQueryCreator: return *file.creator;
    default: return *file.owner;
  }
}

}  // namespace

FileCriteria FileCriteria::From(const FileQueryRecord* record) {
  FileCriteria criteria;
  if (record == nullptr) return criteria;
  for (std::uint32_t field = 0; field <= kFileQueryOwner; ++field) {
    // The version is a number and is taken after the loop; its slot in the text array stays empty.
    if (field == kFileQueryVersion) continue;
    const char16_t* text = record->text(static_cast<FileQueryField>(field));
    // Null and empty differ: null leaves no criterion, while an empty text is stored and matches
    // only files whose value is empty.
    if (text != nullptr) {
      criteria.texts[field] = UnicodeRangeToUTF8(text, text + std::char_traits<char16_t>::length(text));
    }
  }
  criteria.version = record->number(kFileQueryVersion);
  return criteria;
}

bool MatchesCriteria(std::uint32_t mask, const FileCriteria& criteria, const FileRecord& file) {
  // Stops at the owner field, so mask bits above it are ignored.
  for (std::uint32_t field = 0; field <= kFileQueryOwner; ++field) {
    if ((mask & (1u << field)) == 0) continue;
    if (field == kFileQueryVersion) {
      // An upper limit, not an exact match: a criterion of 100 admits versions 90 and 100 and
      // refuses 101.
      if (file.version > criteria.version) return false;
      continue;
    }
    const std::optional<std::string>& wanted = criteria.texts[field];
    if (wanted && *wanted != FileText(file, static_cast<FileQueryField>(field))) return false;
  }
  return true;
}

void FillFileQueryRecord(std::uint32_t fieldMask, FileQueryRecord& record, const FileRecord& file) {
  const PathRecord& pathRecord = *file.pathRecord;
  for (std::uint32_t field = 0; field < kFileQueryFieldCount; ++field) {
    if ((fieldMask & (1u << field)) == 0) continue;
    const auto which = static_cast<FileQueryField>(field);
    switch (which) {
      case kFileQueryVersion: record.setNumber(which, file.version); break;
      case kFileQueryPath: record.setText(which, NewWideText(*file.path)); break;
      case kFileQuerySize:
        // Sizes are 64-bit in the catalogue and 32-bit in the record. The minimum is taken before
        // the cast, so 3221225472 bytes becomes 2147483647 and does not turn negative.
        record.setNumber(which, static_cast<std::int32_t>(
                                    std::min<std::int64_t>(pathRecord.size, std::numeric_limits<std::int32_t>::max())));
        break;
      case kFileQueryModified: record.setNumber(which, pathRecord.modified); break;
      case kFileQueryStatus: record.setNumber(which, kFileManagerStatusNone); break;
      default: record.setText(which, NewWideText(FileText(file, which))); break;
    }
  }
}

std::vector<const FileRecord*> SelectFiles(const FileManagerData& catalogue, std::uint32_t mask,
                                           const FileCriteria& criteria) {
  std::vector<const FileRecord*> selected;
  const FileList& files = catalogue.Files();
  if (mask == kGuidBit) {
    // The lowest possible version makes the probe sort ahead of the real files of its guid. With
    // versions 10 and 20 under one guid, lower_bound lands on 10, the oldest. The path points at
    // an empty string that outlives the probe, so a comparison that reads it finds a valid one.
    FileRecord probe;
    const std::string noPath;
    probe.guid = criteria.texts[kFileQueryGuid].value_or(std::string());
    probe.version = std::numeric_limits<std::int32_t>::min();
    probe.path = &noPath;
    const auto first = files.lower_bound(probe);
    // When the guid is absent, lower_bound stops at the next greater one, so equality has to be
    // tested.
    if (first != files.end() && first->guid == probe.guid && MatchesCriteria(mask, criteria, *first)) {
      selected.push_back(&*first);
    }
    return selected;
  }
  if (mask == kCategoryBit) {
    const auto category = catalogue.Categories().find(criteria.texts[kFileQueryCategory].value_or(std::string()));
    if (category == catalogue.Categories().end()) return selected;
    for (const auto& [path, record] : category->second.paths) {
      // A path may have no file record, and such entries are passed over.
      if (record.file && MatchesCriteria(mask, criteria, **record.file)) selected.push_back(&**record.file);
    }
    // The category is walked by path. Sorting restores the catalogue's order, which the step below
    // relies on because it compares only neighbours.
    std::stable_sort(selected.begin(), selected.end(),
                     [](const FileRecord* a, const FileRecord* b) { return CompareFileRecords()(*a, *b); });
  } else {
    for (const FileRecord& file : files) {
      if (MatchesCriteria(mask, criteria, file)) selected.push_back(&file);
    }
  }
  if ((mask & kVersionBit) == 0) {
    // The list is in guid order, oldest first: keep the first of each guid.
    std::vector<const FileRecord*> kept;
    kept.reserve(selected.size());
    for (const FileRecord* file : selected) {
      // Runs after the filter, so the oldest matching file is kept, not the oldest of all. Guids
      // "", "", A, A, B leave "", "", A, B.
      if (!file->guid.empty() && !kept.empty() && kept.back()->guid == file->guid) continue;
      kept.push_back(file);
    }
    selected = std::move(kept);
  }
  return selected;
}

HRESULT RunFileQuery(const FileManagerData& catalogue, std::uint32_t criteriaMask, const FileQueryRecord* criteria,
                     std::uint32_t reserved, std::uint32_t fieldMask, std::uint32_t* count,
                     FileQueryRecord** records, std::int32_t* date, std::int32_t now) {
  *count = 0;
  *records = nullptr;
  *date = now;
  if (reserved != 0) return S_FALSE;
  const std::vector<const FileRecord*> selected =
      SelectFiles(catalogue, criteriaMask, FileCriteria::From(criteria));
  // Owns the array while it is being filled. The caller's count and records are set only once
  // every copy has succeeded; until then they hold 0 and null.
  FileQueryResults results;
  FileQueryRecord* array = *results.recordsSlot() = new FileQueryRecord[selected.size()];
  for (const FileRecord* file : selected) {
    // Counted one by one, so that a failed copy frees what was filled.
    FillFileQueryRecord(fieldMask, array[*results.countSlot()], *file);
    // The count doubles as the index of the next record to fill, so it rises only after the
    // current one is complete.
    ++*results.countSlot();
  }
  *count = results.size();
  *records = results.release();
  return S_OK;
}

}  // namespace FileManager

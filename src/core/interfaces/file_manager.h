// The file manager's interface: what other floors ask of the library's
// catalogue of data files.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

// ---------------------------------------------------------------------------
// The file manager: the catalogue of the library's data files by category.
// ---------------------------------------------------------------------------

// One file of a catalogue query, and the criteria of a query. Every slot is
// pointer-sized: text fields hold a NUL-terminated 16-bit text made with array
// new (or null), number fields a signed 32-bit value (seconds since
// 1970-01-01 UTC for times).
enum FileQueryField : std::uint32_t {
  kFileQueryGuid = 0,
  kFileQueryVersion = 1,
  kFileQueryCategory = 2,
  kFileQueryName = 3,
  kFileQueryLanguage = 4,
  kFileQueryCreator = 5,
  kFileQueryOwner = 6,
  kFileQueryPath = 7,
  kFileQuerySize = 8,
  kFileQueryModified = 9,
  kFileQueryStatus = 10,
};
inline constexpr std::uint32_t kFileQueryFieldCount = 11;

// The bit of a field in criteria and field masks.
constexpr std::uint32_t FileQueryBit(FileQueryField field) { return 1u << field; }

struct FileQueryRecord {
  std::uintptr_t slots[kFileQueryFieldCount] = {};

  static constexpr bool IsText(FileQueryField field) {
    return field <= kFileQueryOwner ? field != kFileQueryVersion : field == kFileQueryPath;
  }
  const char16_t* text(FileQueryField field) const { return reinterpret_cast<const char16_t*>(slots[field]); }
  // Takes over `text` (array new); any text held before is freed.
  void setText(FileQueryField field, char16_t* text) {
    delete[] reinterpret_cast<char16_t*>(slots[field]);
    slots[field] = reinterpret_cast<std::uintptr_t>(text);
  }
  std::int32_t number(FileQueryField field) const { return static_cast<std::int32_t>(slots[field]); }
  void setNumber(FileQueryField field, std::int32_t value) {
    slots[field] = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value));
  }
  // Frees the texts; the record is then empty.
  void clearTexts() {
    for (std::uint32_t i = 0; i < kFileQueryFieldCount; ++i) {
      if (IsText(static_cast<FileQueryField>(i))) setText(static_cast<FileQueryField>(i), nullptr);
    }
  }
};

// Owns the array a query hands out and the texts in it.
class FileQueryResults {
 public:
  FileQueryResults() = default;
  FileQueryResults(const FileQueryResults&) = delete;
  FileQueryResults& operator=(const FileQueryResults&) = delete;
  ~FileQueryResults() { reset(); }

  void reset() {
    for (std::uint32_t i = 0; records_ != nullptr && i < count_; ++i) records_[i].clearTexts();
    delete[] records_;
    records_ = nullptr;
    count_ = 0;
  }
  std::uint32_t* countSlot() { return &count_; }
  FileQueryRecord** recordsSlot() {
    reset();
    return &records_;
  }
  std::uint32_t size() const { return count_; }
  const FileQueryRecord& operator[](std::uint32_t index) const { return records_[index]; }

 private:
  FileQueryRecord* records_ = nullptr;
  std::uint32_t count_ = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelFileManager);
class IQelFileManager : public virtual IUnknown {
 public:
  // The files that match the criteria fields named by `criteriaMask`, with
  // the fields of `fieldMask` filled. `reserved` must be 0 (else 1 and no
  // records). The array always exists on success, also for no files; the
  // caller frees it and its texts (FileQueryResults). `date` receives the
  // query time.
  virtual HRESULT GetFiles(std::uint32_t criteriaMask, const FileQueryRecord* criteria,
                           std::uint32_t reserved, std::uint32_t fieldMask, std::uint32_t* count,
                           FileQueryRecord** records, std::int32_t* date) = 0;
  // The time of the last change to a category (seconds since 1970-01-01
  // UTC); a null or empty category gives that of the whole catalogue, an
  // unknown one 0.
  virtual HRESULT GetLastChangeTime(const char16_t* category, std::int32_t* time) = 0;
};

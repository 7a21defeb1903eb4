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
  // Hands the array (and its texts) over to the caller, leaving this empty.
  FileQueryRecord* release() {
    FileQueryRecord* records = records_;
    records_ = nullptr;
    count_ = 0;
    return records;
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
  // Brings the catalogue up to date: kFileManagerUpdateRefresh rebuilds it
  // from the folders, any other mode re-reads only changed files. 0, or a
  // failure when some file could not be read (the others are catalogued).
  virtual HRESULT Update(std::int32_t mode) = 0;
  // Proposes and reserves a full path for a new data file of the category,
  // making its folder; the file name is made safe for the file system and
  // numbered ("Notes-2.qeladd") when taken. Null and 0 for an empty category.
  virtual HRESULT MakeNewFilePath(const char16_t* category, const char16_t* name, char16_t** path) = 0;
  // Ends the reservation of a path from MakeNewFilePath; 0 either way.
  virtual HRESULT ReleaseNewFilePath(const char16_t* path) = 0;
};

// Update modes and file statuses, also the named values of DIQelFileManager.
inline constexpr std::int32_t kFileManagerUpdateNormal = 0;   // fmUpdateNormal
inline constexpr std::int32_t kFileManagerUpdateRefresh = 1;  // fmUpdateRefresh
inline constexpr std::int32_t kFileManagerStatusNone = 0;     // fmStatusNone
inline constexpr std::int32_t kFileManagerStatusAdded = 1;    // fmStatusAdded
inline constexpr std::int32_t kFileManagerStatusModified = 2; // fmStatusModified
inline constexpr std::int32_t kFileManagerStatusDeleted = 3;  // fmStatusDeleted

// The catalogue's cache file, kept in the caches folder.
VESTAMAR_DECLARE_INTERFACE(IQelFileManagerCache);
class IQelFileManagerCache : public virtual IUnknown {
 public:
  // Sets the cache folder (the caches folder), creating it when missing.
  virtual HRESULT InitCacheFolder() = 0;
};

class DIQelFileManagerQuery;
class DIQelFileManagerQueryResults;
class DIQelFileManagerQueryResult;

// The script side of the file manager.
VESTAMAR_DECLARE_INTERFACE(DIQelFileManager);
class DIQelFileManager : public virtual IUnknown {
 public:
  // The parent's DIQelFileManager; E_GENERALFAILURE and null without one.
  virtual HRESULT GetParentObject(IUnknown** parent) = 0;
  virtual HRESULT GetRootFolder(char16_t** folder) = 0;
  // GetLastChangeTime as W3C date-time text to the second.
  virtual HRESULT GetLastChangeTimeText(const char16_t* category, char16_t** text) = 0;
  // The object that carries the named values (the file manager itself).
  virtual HRESULT GetConstants(DIQelFileManager** constants) = 0;
  // A new, empty query over this file manager; the caller deletes it.
  virtual HRESULT CreateQuery(DIQelFileManagerQuery** query) = 0;
};

// A query of scripts: criteria set one by one, then Execute runs GetFiles
// for every field. Dates are ISO 8601 text.
VESTAMAR_DECLARE_INTERFACE(DIQelFileManagerQuery);
class DIQelFileManagerQuery : public virtual IUnknown {
 public:
  virtual HRESULT GetParentObject(IUnknown** parent) = 0;
  virtual HRESULT GetGuid(char16_t** text) = 0;
  virtual HRESULT SetGuid(const char16_t* text) = 0;
  virtual HRESULT GetVersion(char16_t** text) = 0;
  virtual HRESULT SetVersion(const char16_t* text) = 0;
  virtual HRESULT GetCategory(char16_t** text) = 0;
  virtual HRESULT SetCategory(const char16_t* text) = 0;
  virtual HRESULT GetName(char16_t** text) = 0;
  virtual HRESULT SetName(const char16_t* text) = 0;
  virtual HRESULT GetLanguage(char16_t** text) = 0;
  virtual HRESULT SetLanguage(const char16_t* text) = 0;
  virtual HRESULT GetCreator(char16_t** text) = 0;
  virtual HRESULT SetCreator(const char16_t* text) = 0;
  virtual HRESULT GetOwner(char16_t** text) = 0;
  virtual HRESULT SetOwner(const char16_t* text) = 0;
  virtual HRESULT GetDate(char16_t** text) = 0;
  virtual HRESULT SetDate(const char16_t* text) = 0;
  // A new result list that the caller deletes.
  virtual HRESULT Execute(DIQelFileManagerQueryResults** results) = 0;
  virtual HRESULT Reset() = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelFileManagerQueryResults);
class DIQelFileManagerQueryResults : public virtual IUnknown {
 public:
  virtual HRESULT GetParentObject(IUnknown** parent) = 0;
  virtual HRESULT GetCount(std::uint32_t* count) = 0;
  // A new result that the caller deletes; null (and 0) past the end.
  virtual HRESULT GetItem(std::uint32_t index, DIQelFileManagerQueryResult** result) = 0;
  // No enumeration is offered: 0 and null.
  virtual HRESULT GetEnumerator(IUnknown** enumerator) = 0;
  virtual HRESULT GetDate(char16_t** text) = 0;
};

VESTAMAR_DECLARE_INTERFACE(DIQelFileManagerQueryResult);
class DIQelFileManagerQueryResult : public virtual IUnknown {
 public:
  virtual HRESULT GetParentObject(IUnknown** parent) = 0;
  virtual HRESULT GetGuid(char16_t** text) = 0;
  virtual HRESULT GetVersion(char16_t** text) = 0;
  virtual HRESULT GetCategory(char16_t** text) = 0;
  virtual HRESULT GetName(char16_t** text) = 0;
  virtual HRESULT GetLanguage(char16_t** text) = 0;
  virtual HRESULT GetCreator(char16_t** text) = 0;
  virtual HRESULT GetOwner(char16_t** text) = 0;
  virtual HRESULT GetPath(char16_t** text) = 0;
  // The size in bytes, 0x7FFFFFFF for 2 GiB and more.
  virtual HRESULT GetSize(std::uint32_t* size) = 0;
  virtual HRESULT GetModified(char16_t** text) = 0;
  virtual HRESULT GetStatus(std::int32_t* status) = 0;
};

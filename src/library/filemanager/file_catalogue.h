// The file manager's catalogue: every folder below the data root is a
// category, every admitted data file of a category folder one file record
// described by the attributes of its document element. Plain C++, used by
// the "FileManager.QelFileManager" component and directly by tests.
//
// Records link to one another by pointer; map and set nodes never move, and a
// path record and its file record are made and removed together.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FileManager {

struct PathRecord;

struct FileRecord {
  const std::string* category = nullptr;  // the key of its category
  const std::string* path = nullptr;      // the key of its path record
  const PathRecord* pathRecord = nullptr;
  std::string guid;                       // empty when the document has none
  std::int32_t version = 0;               // seconds since 1970 UTC; 0 without a version
  std::string name;
  const std::string* language = nullptr;  // pooled texts, never null once admitted
  const std::string* creator = nullptr;
  const std::string* owner = nullptr;
};

// The order of files and of query results: guid, then version, then path,
// each bytewise.
struct CompareFileRecords {
  bool operator()(const FileRecord& a, const FileRecord& b) const;
};

using FileList = std::multiset<FileRecord, CompareFileRecords>;

// One regular file of a category folder.
struct PathRecord {
  std::int64_t size = 0;      // bytes
  std::int32_t modified = 0;  // seconds since 1970 UTC
  // Its file record; none when the file was not admitted (wrong category).
  std::optional<FileList::iterator> file;
};

struct CategoryEntry {
  std::string root;              // the folder is root + "/" + name
  std::uint32_t lastChange = 0;  // seconds since 1970 UTC
  std::map<std::string, PathRecord> paths;  // by full path
};

class FileManagerData {
 public:
  using Clock = std::function<std::int64_t()>;

  FileManagerData();
  FileManagerData(const FileManagerData&) = delete;
  FileManagerData& operator=(const FileManagerData&) = delete;

  // Sets the root folder (UTF-8, no trailing "/") without reading anything.
  void SetRootFolder(std::string root);
  const std::string& RootFolder() const { return rootFolder_; }
  void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
  const std::string& CacheFolder() const { return cacheFolder_; }
  // Seconds since 1970 for "now"; the system clock unless a test sets one.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Reads the catalogue's cache; false when there is none to use (the next
  // Update must then be a refresh).
  bool ReadCache();
  // Writes the catalogue's cache; false when nothing was written.
  bool SaveCache();

  // Brings the catalogue up to date with the folders; `refresh` rebuilds it
  // and reads every file. False when some file could not be read: it is
  // logged and left out (and read again next time), everything else is
  // catalogued.
  bool Update(bool refresh);

  // The catalogue's last change for an empty category, a category's own
  // otherwise; 0 for an unknown category.
  std::uint32_t LastChangeTime(std::string_view category) const;

  // A free path for a new file `name` of `category` (both UTF-8), reserved
  // until released; its folder is made. None for an empty category. Throws
  // E_INVALIDARG for a name without a base, or a category that would lead
  // out of the root.
  std::optional<std::string> MakeNewFilePath(std::string_view category, std::string_view name);
  void ReleaseNewFilePath(const std::string& path) { reservedPaths_.erase(path); }

  const std::map<std::string, CategoryEntry, std::less<>>& Categories() const { return categories_; }
  const FileList& Files() const { return files_; }
  std::uint32_t LastChange() const { return lastChange_; }
  // Data files parsed since construction (re-reads included).
  std::uint64_t FilesParsed() const { return filesParsed_; }

 private:
  enum class Admission { kAdmitted, kRejected, kUnreadable };

  std::uint32_t Now() const;
  void ListCategoryFolders(const std::string& root);
  // Drops the categories whose folder is gone and adds the new ones; true
  // when a category was dropped.
  bool RebuildCategories(bool refresh, std::uint32_t now);
  bool UpdateFiles(bool refresh, bool categoriesDropped, std::uint32_t now);
  Admission AddFileData(const std::string& path, const std::string& categoryName, PathRecord& record);
  void RemoveFile(PathRecord& record);
  const std::string* Pooled(std::set<std::string>& pool, std::string text);
  void LogDuplicateGuids() const;
  void Clear();

  std::string rootFolder_;
  std::map<std::string, CategoryEntry, std::less<>> categories_;
  FileList files_;
  std::uint32_t lastChange_ = 0;
  std::set<std::string> languages_, creators_, owners_;
  std::set<std::string> reservedPaths_;
  std::string cacheFolder_;
  std::vector<std::pair<std::string, std::string>> categoryFolders_;  // (category, root)
  Clock clock_;
  std::uint64_t filesParsed_ = 0;
};

}  // namespace FileManager

/*
 * Keeps a catalogue of the data files in the folders below a root, comparing each folder's listing
 * with the known paths and parsing just the files that are new or differ in size or time. Update
 * first lets RebuildCategories match the categories to the folders, then has UpdateFiles walk
 * their files and save the cache. File records and path records point at each other, so the two
 * must go together. MakeNewFilePath works beside this, choosing names for new files and holding
 * them in reservedPaths_ until they are released.
 */
#include "library/filemanager/file_catalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "core/com/check.h"
#include "core/fs/file_system.h"
#include "core/log/log.h"
#include "core/log/loglib.h"
#include "core/time/iso8601.h"
#include "core/unicode/utf8.h"
#include "files/io/describe_load_error.h"
#include "library/filemanager/data_file_reader.h"

namespace FileManager {
namespace {

constexpr char kLogCategory[] = "FileManager";

// Folders below the root that are never categories themselves (their
// subfolders still are).
constexpr std::array<std::string_view, 3> kExcludedFolders = {"Components", "DataFiles/Timelines", "Resources"};

struct ListedFile {
  std::int64_t size = 0;
  std::int32_t modified = 0;
};

// A value outside the 32-bit range stops at the limit: 2147483648 becomes 2147483647 instead of
// wrapping to a negative time.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The files of a folder that may be data files, by full path; none when the
// folder cannot be listed. Only regular files count (no folders, links or
// devices); names holding ".DS_Store" and names of unknown extension are
// passed over without being examined.
std::optional<std::map<std::string, ListedFile>> ListDataFiles(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  if (error) return std::nullopt;
  std::map<std::string, ListedFile> listing;
  // Stepped with an error code: a folder that fails midway counts as one
  // that cannot be listed, so that no file is taken for gone.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.find(".DS_Store") != std::string::npos) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (DataFileKindOfName(name) == DataFileKind::kUnknown) {
      LOGLIB_TRACE(kLogCategory, " Rejecting file - unknown extension: " << path);
      continue;
    }
    listing.emplace(path, ListedFile{static_cast<std::int64_t>(info.st_size), ClampToInt32(info.st_mtim.tv_sec)});
  }
  // A failing step also ends the loop, so the error is checked again here and the partial listing
  // is thrown away.
  if (error) return std::nullopt;
  return listing;
}

// Sizes are compared on their low 32 bits, all that the cache file keeps.
bool SameFile(const PathRecord& known, const ListedFile& listed) {
  // Sizes of 5 and 4294967301 bytes count as equal here, and then only the time can tell the files
  // apart.
  return static_cast<std::uint32_t>(known.size) == static_cast<std::uint32_t>(listed.size) &&
         known.modified == listed.modified;
}

// Links are not followed, so a link whose target is gone still counts as existing and its name as
// taken.
bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Bytes from 128 up are kept, so multi-byte UTF-8 characters pass through whole.
bool IsReplacedInFileName(unsigned char byte) {
  if (byte >= 1 && byte <= 31) return true;
  return std::string_view("\\/?*\":<>|").find(static_cast<char>(byte)) != std::string_view::npos;
}

// The non-empty "/"-separated parts of a category.
std::vector<std::string_view> CategoryParts(std::string_view category) {
  // Empty parts are skipped: "a//b/" gives "a" and "b". The loop also runs with start equal to the
  // size, where it finds an empty part and ends.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= category.size()) {
    const std::size_t end = std::min(category.find('/', start), category.size());
    if (end > start) parts.push_back(category.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void MakeFolder(const std::string& folder) {
  if (!EnsureDirectoryExists(folder.c_str())) {
    LOGLIB_EVENT(kLogCategory, "Can't create such directory : " << folder);
  }
}

// What a file of `kind` was read as, for the log line of one that failed.
const char* ExpectedForm(DataFileKind kind) {
  return kind == DataFileKind::kDataTypeFile ? "expected a data type file" : "expected an XML document";
}

}  // namespace

// Grouping by guid puts files with the same guid side by side, oldest version first, which
// LogDuplicateGuids depends on. The last tie-break reads through path, so a record in the list
// needs a living path record.
bool CompareFileRecords::operator()(const FileRecord& a, const FileRecord& b) const {
  if (const int order = a.guid.compare(b.guid); order != 0) return order < 0;
  if (a.version != b.version) return a.version < b.version;
  return *a.path < *b.path;
}

FileManagerData::FileManagerData() = default;

void FileManagerData::SetRootFolder(std::string root) {
  // "/data//" ends up as "/data", while a lone "/" is kept.
  rootFolder_ = std::move(root);
  while (rootFolder_.size() > 1 && rootFolder_.back() == '/') rootFolder_.pop_back();
}

std::uint32_t FileManagerData::Now() const {
  const std::int64_t now = clock_ ? clock_() : static_cast<std::int64_t>(std::time(nullptr));
  // A negative clock value, such as the -1 of a failed std::time, becomes 0.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(now, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The time is taken once, so new categories, changed categories and the catalogue itself all get
// the same stamp. The categories must be settled first, because UpdateFiles walks just those in
// categories_.
bool FileManagerData::Update(bool refresh) {
  const std::uint32_t now = Now();
  const bool dropped = RebuildCategories(refresh, now);
  return UpdateFiles(refresh, dropped, now);
}

// Both containers are emptied together because their entries refer to each other. The text pools
// and reserved paths stay, so a refresh does not give away a path that MakeNewFilePath has handed
// out.
void FileManagerData::Clear() {
  categories_.clear();
  files_.clear();
}

void FileManagerData::ListCategoryFolders(const std::string& root) {
  categoryFolders_.clear();
  if (root.empty()) return;
  for (auto& [folder, relative] : ListSubfolders(root.c_str())) {
    if (std::find(kExcludedFolders.begin(), kExcludedFolders.end(), relative) != kExcludedFolders.end()) continue;
    categoryFolders_.emplace_back(std::move(relative), root);
  }
}

bool FileManagerData::RebuildCategories(bool refresh, std::uint32_t now) {
  if (refresh) Clear();
  ListCategoryFolders(rootFolder_);
  // A category whose folder is gone goes with its files, however many other
  // folders came or went.
  std::set<std::string_view> listed;
  // The set holds views of the strings in categoryFolders_, so that vector must not change while
  // the set is in use.
  for (const auto& [category, root] : categoryFolders_) listed.insert(category);
  bool dropped = false;
  for (auto entry = categories_.begin(); entry != categories_.end();) {
    if (listed.count(entry->first) != 0) {
      ++entry;
      continue;
    }
    // The file records go first, since they point at the category's key and at the paths that the
    // erase destroys.
    for (auto& [path, record] : entry->second.paths) RemoveFile(record);
    entry = categories_.erase(entry);
    dropped = true;
  }
  for (const auto& [category, root] : categoryFolders_) {
    // A known category keeps its paths and last change. A new one starts without paths, so
    // UpdateFiles takes every file in it as new.
    if (categories_.find(category) == categories_.end()) {
      categories_.emplace(category, CategoryEntry{root, now, {}});
    }
  }
  return dropped;
}

void FileManagerData::RemoveFile(PathRecord& record) {
  // A path whose file was rejected has no record and is left as it is. Otherwise the iterator is
  // reset, as the erase has made it invalid.
  if (record.file) files_.erase(*record.file);
  record.file.reset();
}

const std::string* FileManagerData::Pooled(std::set<std::string>& pool, std::string text) {
  // An equal text already in the pool is reused, so records share one copy. Set nodes do not move,
  // so the pointer survives later insertions.
  return &*pool.insert(std::move(text)).first;
}

// Both path and record must be the stored node of the category's paths map, because the file
// record keeps their addresses.
FileManagerData::Admission FileManagerData::AddFileData(const std::string& path, const std::string& categoryName,
                                                        PathRecord& record) {
  const std::size_t slash = path.rfind('/');
  const DataFileKind kind = DataFileKindOfName(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
  DataFileAttributes attributes;
  try {
    // Counted before the read, so files that fail are included.
    ++filesParsed_;
    attributes = ReadDataFileAttributes(path, kind);
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the file, so it ends the update instead of marking
    // the file unreadable.
    throw;
  } catch (...) {
    LOGLIB_EVENT(kLogCategory, "Unable to read data file : " << path << " : " << ExpectedForm(kind) << ": "
                                                             << io::DescribeCurrentLoadError());
    return Admission::kUnreadable;
  }
  // A document that did not parse has an empty category and is rejected here too. The caller keeps
  // the path record of a rejected file, so it is not parsed again until its size or time changes.
  if (attributes.category != categoryName) {
    LOGLIB_TRACE(kLogCategory, "Rejecting file with missing or wrong category: " << path);
    record.file.reset();
    return Admission::kRejected;
  }
  // The name must already be a key of categories_, as the result is used unchecked. The record
  // points at that key, not at the attribute text, which ends with this call.
  const auto category = categories_.find(categoryName);
  FileRecord file;
  file.category = &category->first;
  file.path = &path;
  file.pathRecord = &record;
  file.guid = std::move(attributes.guid);
  file.version = attributes.version;
  file.name = std::move(attributes.name);
  file.language = Pooled(languages_, std::move(attributes.language));
  file.creator = Pooled(creators_, std::move(attributes.creator));
  file.owner = Pooled(owners_, std::move(attributes.owner));
  record.file = files_.insert(std::move(file));
  return Admission::kAdmitted;
}

// Returns false when a file could not be read, but still finishes the other files and categories.
bool FileManagerData::UpdateFiles(bool refresh, bool categoriesDropped, std::uint32_t now) {
  bool save = false;
  bool allRead = true;
  if (refresh || categoriesDropped) {
    lastChange_ = now;
    save = true;
  }
  for (auto& [name, entry] : categories_) {
    const std::string folder = entry.root + "/" + name;
    std::optional<std::map<std::string, ListedFile>> listing = ListDataFiles(folder);
    // No listing differs from an empty one: an empty listing removes all known files of the
    // category, while a failed one leaves its records and last change alone.
    if (!listing) {
      LOGLIB_TRACE(kLogCategory, " Folder does't exist : " << folder);
      continue;
    }
    bool changed = false;
    // With a and c known and a and b listed, an unchanged a moves both sides on, b sorts before c
    // and is added, and c is left without a partner and removed.
    auto known = entry.paths.begin();
    auto listed = listing->begin();
    // Both lists are in path order; walk them side by side.
    while (known != entry.paths.end() || listed != listing->end()) {
      const bool takeListed =
          known == entry.paths.end() || (listed != listing->end() && listed->first < known->first);
      const bool takeKnown = !takeListed && (listed == listing->end() || known->first < listed->first);
      if (takeKnown) {
        RemoveFile(known->second);
        known = entry.paths.erase(known);
        changed = true;
        continue;
      }
      if (!takeListed && SameFile(known->second, listed->second)) {
        ++known;
        ++listed;
        continue;
      }
      if (!takeListed) {
        // Changed: read it again.
        RemoveFile(known->second);
        // The erase returns the following known path, which is also the right hint for putting the
        // same path back.
        known = entry.paths.erase(known);
        changed = true;
      }
      // Inserted before it is parsed, because AddFileData needs the final addresses of key and
      // record. The known iterator stays valid and already points past the new entry.
      auto inserted = entry.paths.emplace_hint(known, listed->first,
                                               PathRecord{listed->second.size, listed->second.modified, {}});
      ++listed;
      if (AddFileData(inserted->first, name, inserted->second) == Admission::kUnreadable) {
        // Left unknown, so that the next update tries it again.
        entry.paths.erase(inserted);
        allRead = false;
      } else {
        changed = true;
      }
    }
    // A new file that could not be read does not count as a change by itself, so retrying it on
    // each update leaves the times alone.
    if (changed) {
      lastChange_ = now;
      entry.lastChange = now;
      save = true;
    }
  }
  // The scan covers the whole file list, so it is skipped when logging is off.
  if (g_logLevel > 0) LogDuplicateGuids();
  if (save) SaveCache();
  return allRead;
}

void FileManagerData::LogDuplicateGuids() const {
  auto run = files_.begin();
  while (run != files_.end()) {
    auto end = std::next(run);
    while (end != files_.end() && end->guid == run->guid) ++end;
    // Files without a guid also sort together, but they are not duplicates of one another.
    if (!run->guid.empty() && std::distance(run, end) > 1) {
      LOGLIB_TRACE(kLogCategory, "Found multiple files with the same GUID: " << run->guid);
      int number = 1;
      for (auto file = run; file != end; ++file, ++number) {
        const unicode::ustring version = FormatW3CDateTime(file->version, 5);
        LOGLIB_TRACE(kLogCategory, " Duplicate #" << number << " : "
                                                  << " category " << *file->category << " name " << file->name
                                                  << " version "
                                                  << UnicodeRangeToUTF8(version.c_str(), version.c_str() + version.size())
                                                  << " path " << *file->path);
      }
    }
    run = end;
  }
}

std::uint32_t FileManagerData::LastChangeTime(std::string_view category) const {
  if (category.empty()) return lastChange_;
  const auto found = categories_.find(category);
  return found == categories_.end() ? 0 : found->second.lastChange;
}

std::optional<std::string> FileManagerData::MakeNewFilePath(std::string_view category, std::string_view name) {
  std::string safeName(name);
  for (char& byte : safeName) {
    // Each replaced byte becomes one dash, so "My/Ride.qelcol" turns into "My-Ride.qelcol".
    // Slashes must go before the path is built, or the name would reach into another folder.
    if (IsReplacedInFileName(static_cast<unsigned char>(byte))) byte = '-';
  }
  // Split at the first dot, as in DataFileKindOfName, so a number added later lands before the
  // whole extension.
  const std::size_t dot = safeName.find('.');
  const std::string base = safeName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : safeName.substr(dot);
  // The base must hold something besides spaces: ".qelcol" alone is refused, even when the
  // category is empty.
  CheckArgument(base.find_first_not_of(' ') != std::string::npos);
  if (category.empty()) return std::nullopt;
  // The category names a folder below the root and nothing else.
  const std::vector<std::string_view> parts = CategoryParts(category);
  // Checked before any folder is made, so a refused category leaves nothing behind on disk.
  for (std::string_view part : parts) CheckArgument(part != "." && part != "..");

  const std::string folder = rootFolder_ + "/" + std::string(category);
  if (categories_.find(category) != categories_.end()) {
    if (!PathExists(folder)) MakeFolder(folder);
  } else {
    // An unknown category may lack several levels, so they are made from the top down: for "a/b"
    // first "a", then "a/b".
    std::string level = rootFolder_;
    for (std::string_view part : parts) {
      level += "/";
      level += part;
      if (!PathExists(level)) MakeFolder(level);
    }
  }
  std::string candidate = folder + "/" + base + extension;
  // Numbering starts at 2: when "Ride.qelcol" is taken, "Ride-2.qelcol" is tried, then
  // "Ride-3.qelcol". Reserved paths count as taken because their files may not have been written
  // yet.
  for (int number = 2; PathExists(candidate) || reservedPaths_.count(candidate) != 0; ++number) {
    candidate = folder + "/" + base + "-" + std::to_string(number) + extension;
  }
  reservedPaths_.insert(candidate);
  return candidate;
}

}  // namespace FileManager

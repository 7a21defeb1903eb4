// The catalogue's cache file "FileManager_Cache.txt" in the cache folder:
// 8-bit text, one value per line, every line ending in LF; numbers in
// decimal. With it a start reads only the data files whose size or
// modification time changed.
//
// line | content
// -----+-------------------------------------------------------------
//  1   | signature 1128680774 ("FMFC" read as a little-endian word)
//  2   | format version 1
//  3   | root folder
//  4   | lastChange of the catalogue (unsigned seconds since 1970)
//  5   | number of category records
//      | per category, in name order:
//  c1  |   category name
//  c2  |   root folder of the category (the root folder of line 3)
//  c3  |   lastChange of the category (unsigned)
//  c4  |   number of path records
//      |   per file of the category folder, in path order:
//  p1  |     full path
//  p2  |     size in bytes, low 32 bits as a signed number
//  p3  |     modification time (signed seconds)
//  p4  |     1 when a file record follows, 0 when the file was not admitted
//      |     the file record:
//  f1  |       guid
//  f2  |       version (its 32 bits as an unsigned number)
//  f3  |       name
//  f4  |       language
//  f5  |       creator
//  f6  |       owner
//
// A text holding LF or CR cannot be written as a line: such a path record is
// left out (its file is read again at the next start), and so is a category
// whose name holds one. Lines have no length limit. A text that ends early,
// a count that runs past its end, a number line that is no number or is out
// of range, a category below another root or a path given twice make the
// whole cache unusable, and the catalogue is then rebuilt from the folders.
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <sstream>

#include "core/log/loglib.h"
#include "core/util/describe_thrown.h"
#include "library/filemanager/file_catalogue.h"
#include "platform/atomic_save.h"
#include "platform/error.h"

namespace FileManager {
namespace {

constexpr char kLogCategory[] = "FileManager";
constexpr char kCacheFileName[] = "/FileManager_Cache.txt";
constexpr std::int64_t kSignature = 1128680774;
constexpr std::int64_t kFormatVersion = 1;

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\n\r") != std::string_view::npos; }

bool Writable(const FileRecord& file) {
  return !HoldsLineBreak(file.guid) && !HoldsLineBreak(file.name) && !HoldsLineBreak(*file.language) &&
         !HoldsLineBreak(*file.creator) && !HoldsLineBreak(*file.owner);
}

bool Writable(const std::string& path, const PathRecord& record) {
  return !HoldsLineBreak(path) && (!record.file || Writable(**record.file));
}

// Reads whole lines and numbers; every failure is final.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  std::optional<std::string_view> Line() {
    const std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) return std::nullopt;  // no line, or one without its LF
    const std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    return line;
  }

  // A line that is a whole decimal number within [low, high].
  std::optional<std::int64_t> Number(std::int64_t low, std::int64_t high) {
    const std::optional<std::string_view> line = Line();
    if (!line || line->empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = line->data() + line->size();
    const auto [stop, error] = std::from_chars(line->data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
    return value;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kCountMax = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::optional<std::string> FileManagerData::CacheText() const {
  if (HoldsLineBreak(rootFolder_)) return std::nullopt;
  std::ostringstream out;
  out << kSignature << '\n' << kFormatVersion << '\n' << rootFolder_ << '\n' << lastChange_ << '\n';
  std::size_t categoryCount = 0;
  for (const auto& [name, entry] : categories_) categoryCount += !HoldsLineBreak(name) && !HoldsLineBreak(entry.root);
  out << categoryCount << '\n';
  for (const auto& [name, entry] : categories_) {
    if (HoldsLineBreak(name) || HoldsLineBreak(entry.root)) continue;
    std::size_t pathCount = 0;
    for (const auto& [path, record] : entry.paths) pathCount += Writable(path, record);
    out << name << '\n' << entry.root << '\n' << entry.lastChange << '\n' << pathCount << '\n';
    for (const auto& [path, record] : entry.paths) {
      if (!Writable(path, record)) continue;
      out << path << '\n'
          << static_cast<std::int32_t>(static_cast<std::uint32_t>(record.size)) << '\n'
          << record.modified << '\n'
          << (record.file ? 1 : 0) << '\n';
      if (!record.file) continue;
      const FileRecord& file = **record.file;
      out << file.guid << '\n'
          << static_cast<std::uint32_t>(file.version) << '\n'
          << file.name << '\n'
          << *file.language << '\n'
          << *file.creator << '\n'
          << *file.owner << '\n';
    }
  }
  return out.str();
}

bool FileManagerData::SaveCache() {
  if (cacheFolder_.empty()) return false;
  const std::string path = cacheFolder_ + kCacheFileName;
  const std::optional<std::string> text = CacheText();
  if (!text) {
    LOGLIB_TRACE(kLogCategory, " Unable to write the root folder to : " << path);
    return false;
  }
  try {
    platform::saveFileAtomically(path, *text);
  } catch (const platform::Error&) {
    LOGLIB_TRACE(kLogCategory, " Unable to open file : " << path << " (" << util::DescribeCurrentException() << ")");
    return false;
  }
  return true;
}

bool FileManagerData::ReadCache() {
  if (cacheFolder_.empty()) return false;
  try {
    std::ifstream in(cacheFolder_ + kCacheFileName, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return ReadCacheText(text);
  } catch (const std::exception&) {
    // Out of memory and the like: the catalogue is rebuilt instead.
    return false;
  }
}

bool FileManagerData::ReadCacheText(std::string_view text) {
  LineReader reader(text);
  if (reader.Number(kSignature, kSignature) != kSignature) return false;
  if (reader.Number(kFormatVersion, kFormatVersion) != kFormatVersion) return false;
  if (reader.Line() != std::string_view(rootFolder_)) return false;
  const std::optional<std::int64_t> lastChange = reader.Number(0, kUint32Max);
  const std::optional<std::int64_t> categoryCount = reader.Number(0, kCountMax);
  if (!lastChange || !categoryCount) return false;

  // Built aside, so that a spoiled cache leaves the catalogue as it was.
  std::map<std::string, CategoryEntry, std::less<>> categories;
  FileList files;
  for (std::int64_t c = 0; c < *categoryCount; ++c) {
    const std::optional<std::string_view> name = reader.Line();
    const std::optional<std::string_view> root = reader.Line();
    const std::optional<std::int64_t> categoryChange = reader.Number(0, kUint32Max);
    const std::optional<std::int64_t> pathCount = reader.Number(0, kCountMax);
    // A category is only ever scanned below this root.
    if (!name || !root || *root != rootFolder_ || !categoryChange || !pathCount) return false;
    auto category = categories.try_emplace(std::string(*name), CategoryEntry{std::string(*root), 0, {}}).first;
    category->second.lastChange = static_cast<std::uint32_t>(*categoryChange);
    for (std::int64_t p = 0; p < *pathCount; ++p) {
      const std::optional<std::string_view> path = reader.Line();
      const std::optional<std::int64_t> size = reader.Number(kInt32Min, kInt32Max);
      const std::optional<std::int64_t> modified = reader.Number(kInt32Min, kInt32Max);
      const std::optional<std::int64_t> admitted = reader.Number(kInt32Min, kInt32Max);
      if (!path || !size || !modified || !admitted) return false;
      auto [record, inserted] = category->second.paths.try_emplace(
          std::string(*path), PathRecord{*size, static_cast<std::int32_t>(*modified), {}});
      if (!inserted) return false;
      if (*admitted != 1) continue;
      const std::optional<std::string_view> guid = reader.Line();
      const std::optional<std::int64_t> version = reader.Number(kInt32Min, kUint32Max);
      const std::optional<std::string_view> fileName = reader.Line();
      const std::optional<std::string_view> language = reader.Line();
      const std::optional<std::string_view> creator = reader.Line();
      const std::optional<std::string_view> owner = reader.Line();
      if (!guid || !version || !fileName || !language || !creator || !owner) return false;
      FileRecord file;
      file.category = &category->first;
      file.path = &record->first;
      file.pathRecord = &record->second;
      file.guid = std::string(*guid);
      file.version = static_cast<std::int32_t>(static_cast<std::uint32_t>(*version));
      file.name = std::string(*fileName);
      file.language = Pooled(languages_, std::string(*language));
      file.creator = Pooled(creators_, std::string(*creator));
      file.owner = Pooled(owners_, std::string(*owner));
      record->second.file = files.insert(std::move(file));
    }
  }
  categories_.swap(categories);
  files_.swap(files);
  lastChange_ = static_cast<std::uint32_t>(*lastChange);
  return true;
}

}  // namespace FileManager

/*
 * Turns the resource catalogue's maps into one byte string and back, and keeps that string in a
 * file. encodeResourceMaps numbers the records, writes them through CacheWriter and
 * ResourceRecordArchive, then writes the maps that refer to them and ends with a checksum.
 * decodeResourceMaps checks header and checksum first, then reads the same sequence through
 * CacheReader and refuses contradictory entries. ResourceMetadataCacheFile does the disk work, so
 * its callers get either whole maps or none. Writer and reader share no description of the layout,
 * so both must change together, along with the version number.
 */
#include "shell/resources/resource_metadata_cache.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "core/util/op.h"
#include "files/input/mem_file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "platform/atomic_save.h"
#include "platform/folders.h"
#include "shell/resources/resource_record.h"

namespace shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCacheFacility = "ResourceManager";
constexpr char kCacheMagic[8] = {'V', 'Q', 'E', 'L', 'C', 'A', 'C', 'H'};

// Says why a cache file is refused; caught at the top of the decoding.
struct UnusableCache {
  // This type does not derive from std::exception, so a handler for that class does not catch it.
  // CacheWriter::count throws it too, and encodeResourceMaps lets it through to its caller.
  std::string reason;
};

// Appends to a single string. Anything of variable length is preceded by a 32-bit count; no names
// or types are stored, so the order of calls is the format.
class CacheWriter {
 public:
  void bytes(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
  void u8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void u32(std::uint32_t value) {
    // The lowest byte goes out first whatever the machine's own byte order: 0x00000107 becomes 07
    // 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(value >> shift));
  }
  void u64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) u8(static_cast<std::uint8_t>(value >> shift));
  }
  void count(std::size_t n) {
    // Refused before the cast below, which would cut the value: 4294967296 would be stored as 0.
    if (n > std::numeric_limits<std::uint32_t>::max()) throw UnusableCache{"too many entries to store"};
    u32(static_cast<std::uint32_t>(n));
  }
  void text(const std::string& value) {
    count(value.size());
    bytes(value.data(), value.size());
  }
  void texts(const std::vector<std::string>& values) {
    count(values.size());
    for (const auto& value : values) text(value);
  }
  void normalized(const VResourceNormalizedStrings& value) {
    text(value.keyString);
    text(value.displayString);
    text(value.sortString);
    text(value.filterString);
  }
  void normalizedList(const std::vector<VResourceNormalizedStrings>& values) {
    count(values.size());
    for (const auto& value : values) normalized(value);
  }
  // Hands out the string itself, so that the encoder can take its checksum and then move it away
  // without a copy.
  std::string& result() { return out_; }

 private:
  std::string out_;
};

// The mirror of CacheWriter: a method must consume exactly what its namesake wrote, or everything
// after it is read from the wrong place.
class CacheReader {
 public:
  explicit CacheReader(std::span<const std::uint8_t> bytes)
      : file_(bytes.data(), static_cast<io::offset_t>(bytes.size())) {}

  std::uint8_t u8() { return input::ReadValue<std::uint8_t>(file_); }
  std::uint32_t u32() { return input::ReadValue<std::uint32_t>(file_); }
  std::uint64_t u64() { return input::ReadValue<std::uint64_t>(file_); }
  bool flag() {
    const std::uint8_t value = u8();
    if (value > 1) throw UnusableCache{"a flag is neither 0 nor 1"};
    return value == 1;
  }
  // A count of items that take at least `itemBytes` each; refused before
  // anything is allocated when the bytes left cannot hold them.
  std::size_t count(std::size_t itemBytes) {
    const std::uint32_t n = u32();
    // The bytes left include the four of the checksum, so this is an upper bound and not an exact
    // fit. With 100 bytes left and items of 24, a count of 4 passes and 5 is refused.
    input::CheckItemCount(file_, n, itemBytes);
    return n;
  }
  std::string text() {
    const std::size_t n = count(1);
    std::string value(n, '\0');
    if (n != 0) file_.readBytes(value.data(), n);
    return value;
  }
  std::vector<std::string> texts() {
    // Even an empty text takes the 4 bytes of its own count.
    std::vector<std::string> values(count(4));
    for (auto& value : values) value = text();
    return values;
  }
  VResourceNormalizedStrings normalized() {
    VResourceNormalizedStrings value;
    value.keyString = text();
    value.displayString = text();
    value.sortString = text();
    value.filterString = text();
    return value;
  }
  std::vector<VResourceNormalizedStrings> normalizedList() {
    // Four texts with a 4-byte count each make 16 the smallest entry.
    std::vector<VResourceNormalizedStrings> values(count(16));
    for (auto& value : values) value = normalized();
    return values;
  }
  io::offset_t position() const { return file_.position(); }
  io::offset_t length() const { return file_.length(); }

 private:
  input::MemFile<util::op::Noop> file_;
};

std::uint32_t cacheChecksum(const std::uint8_t* data, std::size_t n) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (n > 0) {
    // zlib takes the length as uInt, which can be narrower than size_t. Longer input goes through
    // in steps, each continuing from the previous value, which gives the same result as one pass.
    const uInt step = static_cast<uInt>(std::min<std::size_t>(n, std::numeric_limits<uInt>::max()));
    crc = crc32(crc, data, step);
    data += step;
    n -= step;
  }
  return static_cast<std::uint32_t>(crc);
}

void logCacheLine(int level, const std::string& text) {
  if (LogLevelEnabled(level)) VLogMessage(level, kCacheFacility, text);
}

}  // namespace

// Every field of a record, in declaration order.
struct ResourceRecordArchive {
  // read() below must follow this sequence exactly. Adding, dropping or moving a field needs a new
  // kMetadataCacheVersion, because an older file would still pass its checksum. preferred_ and
  // abbreviations_ are not stored, so a record read back has their initial values.
  static void write(CacheWriter& out, const VResource& record) {
    out.text(record.fullPathToFile_);
    out.text(record.resourceID_);
    out.texts(record.alternateResourceIDs_);
    out.text(record.version_);
    out.normalizedList(record.normalizedTitles_);
    out.normalizedList(record.normalizedSubjects_);
    out.normalizedList(record.normalizedAuthors_);
    out.normalized(record.bestNormalizedTitle_);
    out.text(record.preferredTitle_);
    out.text(record.preferredSortTitle_);
    out.text(record.preferredFilterTitle_);
    out.text(record.preferredTitleWithAuthors_);
    out.text(record.abbreviatedResourceTitle_);
    out.texts(record.resourceTypes_);
    out.text(record.resourceLanguage_);
    out.count(record.supportedDataTypes_.size());
    for (const auto& type : record.supportedDataTypes_) {
      out.text(type.dataTypeName);
      out.u8(type.isWordLinkable ? 1 : 0);
      out.u32(type.breadth);
      out.u32(type.depth);
      out.u32(type.ease);
      out.text(type.score);
      out.text(type.range);
      out.u32(type.relation);
      out.u8(type.isSubtype ? 1 : 0);
    }
    out.text(record.metadataXML_);
  }

  static std::shared_ptr<const VResource> read(CacheReader& in) {
    std::shared_ptr<VResource> record(new VResource());
    record->fullPathToFile_ = in.text();
    record->resourceID_ = in.text();
    record->alternateResourceIDs_ = in.texts();
    record->version_ = in.text();
    record->normalizedTitles_ = in.normalizedList();
    record->normalizedSubjects_ = in.normalizedList();
    record->normalizedAuthors_ = in.normalizedList();
    record->bestNormalizedTitle_ = in.normalized();
    record->preferredTitle_ = in.text();
    record->preferredSortTitle_ = in.text();
    record->preferredFilterTitle_ = in.text();
    record->preferredTitleWithAuthors_ = in.text();
    record->abbreviatedResourceTitle_ = in.text();
    record->resourceTypes_ = in.texts();
    record->resourceLanguage_ = in.text();
    // The smallest data type takes 30 bytes: three empty texts (12), four 32-bit numbers (16) and
    // two flags (2).
    record->supportedDataTypes_.resize(in.count(30));
    for (auto& type : record->supportedDataTypes_) {
      type.dataTypeName = in.text();
      type.isWordLinkable = in.flag();
      type.breadth = in.u32();
      type.depth = in.u32();
      type.ease = in.u32();
      type.score = in.text();
      type.range = in.text();
      type.relation = in.u32();
      type.isSubtype = in.flag();
    }
    record->metadataXML_ = in.text();
    // The catalogue never keeps a record without an ID or a title.
    if (record->resourceID_.empty() || record->preferredTitle_.empty() || record->fullPathToFile_.empty())
      throw UnusableCache{"a record has no resource ID, title or path"};
    return record;
  }
};

// The maps must not hold null records, since each one is dereferenced here. Throws UnusableCache
// when a count does not fit in 32 bits.
std::string encodeResourceMaps(const ResourceMaps& maps) {
  CacheWriter out;
  out.bytes(kCacheMagic, sizeof kCacheMagic);
  out.u32(static_cast<std::uint32_t>(kMetadataCacheVersion));

  // Records are stored once each and named by number: the ID map's values
  // are values of the path map too.
  std::unordered_map<const VResource*, std::uint32_t> numbers;
  std::vector<const VResource*> records;
  for (const auto& [path, record] : maps.pathToResource) {
    // The next number is the current size of the list, so numbers match positions: the first
    // record gets 0, the second 1. emplace fails for a pointer already numbered, and that record
    // is not listed again.
    if (numbers.emplace(record.get(), static_cast<std::uint32_t>(records.size())).second) records.push_back(record.get());
  }
  // Adds nothing for records the path map already gave. It numbers any others, so that the
  // numbers.at calls below find their record.
  for (const auto& [id, record] : maps.resourceIDToResource) {
    if (numbers.emplace(record.get(), static_cast<std::uint32_t>(records.size())).second) records.push_back(record.get());
  }
  out.count(records.size());
  for (const VResource* record : records) ResourceRecordArchive::write(out, *record);

  out.count(maps.pathToResource.size());
  for (const auto& [path, record] : maps.pathToResource) {
    out.text(path);
    out.u32(numbers.at(record.get()));
    auto stamp = maps.pathStamps.find(path);
    // A path without a stamp gets one no file has, so it is read again.
    const FileStamp value = stamp == maps.pathStamps.end() ? FileStamp{~std::uint64_t{0}, 0} : stamp->second;
    out.u64(value.size);
    // A time before the clock's epoch is negative; the cast keeps its bits and the decoder casts
    // back, so -1 returns as -1.
    out.u64(static_cast<std::uint64_t>(value.modifiedNanoseconds));
  }
  out.count(maps.resourceIDToResource.size());
  for (const auto& [id, record] : maps.resourceIDToResource) {
    out.text(id);
    out.u32(numbers.at(record.get()));
  }
  out.count(maps.aliasToResourceID.size());
  for (const auto& [alias, id] : maps.aliasToResourceID) {
    out.text(alias);
    out.text(id);
  }
  std::string& bytes = out.result();
  // The argument is worked out before u32 appends anything, so the checksum covers everything
  // ahead of itself and not its own bytes.
  out.u32(cacheChecksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // bytes is a reference into the writer, so without the move the whole string would be copied.
  return std::move(bytes);
}

// The reason is set only on failure. The maps are filled locally and returned after the last
// check, so a refusal halfway leaves the caller nothing partial.
std::optional<ResourceMaps> decodeResourceMaps(std::span<const std::uint8_t> bytes, std::string& reason) {
  // Eight bytes of magic and four of version: with these 12 the version can be read, even if the
  // rest is missing.
  constexpr std::size_t kHeader = sizeof kCacheMagic + 4;
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0) {
    reason = "not a resource metadata cache";
    return std::nullopt;
  }
  if (bytes.size() > std::numeric_limits<io::offset_t>::max()) {
    reason = "too large";
    return std::nullopt;
  }
  try {
    CacheReader in(bytes);
    // The comparison above looked at the raw bytes; the reader still has to step over the magic.
    for (std::size_t i = 0; i < sizeof kCacheMagic; ++i) in.u8();
    // The version is judged before the checksum, so that a file of another version is reported as
    // such and its ending is not taken for this layout's.
    const std::uint32_t version = in.u32();
    if (version != static_cast<std::uint32_t>(kMetadataCacheVersion))
      throw UnusableCache{"cache version " + std::to_string(version) + ", expected " +
                     std::to_string(kMetadataCacheVersion)};
    // Only a whole file carries its checksum at the end.
    if (bytes.size() < kHeader + 4) throw UnusableCache{"cut off"};
    const std::size_t body = bytes.size() - 4;
    std::uint32_t stored = 0;
    // Goes from the last byte to the first, since the lowest was written first: 78 56 34 12 gives
    // 0x12345678.
    for (int i = 3; i >= 0; --i) stored = (stored << 8) | bytes[body + static_cast<std::size_t>(i)];
    if (stored != cacheChecksum(bytes.data(), body)) throw UnusableCache{"cut off or damaged (checksum)"};

    ResourceMaps maps;
    // A record with nothing but empty fields already takes 80 bytes, so 40 is a loose lower bound
    // that still stops absurd counts before the allocation.
    std::vector<std::shared_ptr<const VResource>> records(in.count(40));
    for (auto& record : records) record = ResourceRecordArchive::read(in);
    auto recordAt = [&](std::uint32_t number) {
      if (number >= records.size()) throw UnusableCache{"a record number is out of range"};
      return records[number];
    };

    for (std::size_t n = in.count(24); n > 0; --n) {
      std::string path = in.text();
      auto record = recordAt(in.u32());
      FileStamp stamp;
      stamp.size = in.u64();
      stamp.modifiedNanoseconds = static_cast<std::int64_t>(in.u64());
      // Key and record must agree, because the ID entries below find a record's file through the
      // record's own path. It also means that no record can stand under two paths.
      if (record->fullPathToFile() != path) throw UnusableCache{"a path names another file's record"};
      // The path is copied here because it is moved into the stamps on the next line.
      if (!maps.pathToResource.emplace(path, record).second) throw UnusableCache{"a path is recorded twice"};
      maps.pathStamps.emplace(std::move(path), stamp);
    }
    for (std::size_t n = in.count(8); n > 0; --n) {
      std::string id = in.text();
      auto record = recordAt(in.u32());
      // The catalogue's entries are recorded files under their own IDs.
      auto file = maps.pathToResource.find(record->fullPathToFile());
      // The records are compared by pointer: both maps must share the same object, not two with
      // equal contents.
      if (record->resourceID() != id || file == maps.pathToResource.end() || file->second != record)
        throw UnusableCache{"a catalogue entry is not a recorded file of its ID"};
      if (!maps.resourceIDToResource.emplace(std::move(id), record).second)
        throw UnusableCache{"a resource ID is recorded twice"};
    }
    // Aliases name their resource by ID text and not by record number. Several may share an ID;
    // only a repeated alias is refused.
    for (std::size_t n = in.count(8); n > 0; --n) {
      std::string alias = in.text();
      std::string id = in.text();
      if (!maps.aliasToResourceID.emplace(std::move(alias), std::move(id)).second)
        throw UnusableCache{"an alternate ID is recorded twice"};
    }
    // The reader's file includes the checksum, so the end of the content is body and not length().
    if (in.position() != body) throw UnusableCache{"bytes after the alternate IDs"};
    return maps;
  } catch (const UnusableCache& unusable) {
    reason = unusable.reason;
  } catch (const io::Exception&) {
    reason = "cut off";
  }
  return std::nullopt;
}

ResourceMetadataCacheFile::ResourceMetadataCacheFile()
    : ResourceMetadataCacheFile(platform::Folders::caches() / kMetadataCacheFileName) {}

// Normalizing works on the text alone and does not touch the disk: "a/./b/../c" becomes "a/c".
ResourceMetadataCacheFile::ResourceMetadataCacheFile(fs::path file) : file_(file.lexically_normal()) {}

bool ResourceMetadataCacheFile::exists() {
  std::error_code error;
  // With an error code the check answers false when it fails, instead of throwing.
  return fs::exists(file_, error);
}

std::optional<ResourceMaps> ResourceMetadataCacheFile::read() {
  std::error_code error;
  if (!fs::exists(file_, error)) return std::nullopt;
  std::string reason;
  std::optional<ResourceMaps> maps;
  std::vector<std::uint8_t> bytes;
  // Opening at the end makes tellg the file's size; a failed open or tellg gives -1 and is
  // reported as unreadable.
  std::ifstream in(file_, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) {
    reason = "cannot be read";
  } else if (static_cast<std::uint64_t>(size) > std::numeric_limits<io::offset_t>::max()) {
    reason = "too large";
  } else {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    // An empty file gets through this read with zero bytes and is then refused by the decoder for
    // its missing header.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) reason = "cannot be read";
    else maps = decodeResourceMaps(bytes, reason);
  }
  if (!maps) logCacheLine(kLogWarning, "Resource metadata cache not used (" + reason + "), rebuilding: " + file_.string());
  return maps;
}

void ResourceMetadataCacheFile::write(const ResourceMaps& maps) {
  std::string bytes;
  try {
    // Encoding is finished before the disk is touched, so a failure here leaves an existing cache
    // file as it was.
    bytes = encodeResourceMaps(maps);
  } catch (const UnusableCache& unusable) {
    logCacheLine(kLogError, "Could not write resource cache to: " + file_.string() + " (" + unusable.reason + ")");
    return;
  }
  const fs::path folder = file_.parent_path();
  std::error_code error;
  if (!fs::exists(folder, error)) {
    // The outcome is not looked at here; an exception from the save below is what gets logged.
    fs::create_directories(folder, error);
  } else if (!fs::is_directory(folder, error)) {
    logCacheLine(kLogError, "Metadata cache directory already exists as normal file: " + folder.string());
  }
  try {
    platform::saveFileAtomically(file_, bytes);
  } catch (const std::exception&) {
    logCacheLine(kLogError, "Could not write resource cache to: " + file_.string() + " (" +
                                util::DescribeCurrentException() + ")");
  }
}

}  // namespace shell

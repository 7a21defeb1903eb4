#include "library/systemcache/system_cache_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace SystemCache {
namespace {

constexpr char kSystemCacheFileLogCategory[] = "SystemCache";
constexpr std::uint32_t kResourceSectionVersion = 0x01000000;
constexpr std::uint32_t kAliasSectionVersion = 0x01000000;
constexpr std::uint32_t kVolumeSectionVersion = 0x01010000;
constexpr std::uint32_t kLocationSectionVersion = 0x01000000;
constexpr std::size_t kResourceLines = 6;
constexpr std::size_t kAliasLines = 2;
constexpr std::size_t kVolumeLines = 4;
constexpr std::size_t kLocationLines = 6;

// The file's lines in order, each without its "\n".
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  std::optional<std::string_view> Next() {
    if (at_ >= text_.size()) return std::nullopt;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    const std::string_view line = text_.substr(at_, stop - at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 1;
    return line;
  }

  // Whether at least count more lines follow; stops counting there, so a
  // huge count costs no more than the rest of the file.
  bool HasLines(std::uint64_t count) const {
    std::size_t at = at_;
    for (std::uint64_t seen = 0; seen < count; ++seen) {
      if (at >= text_.size()) return false;
      const std::size_t end = text_.find('\n', at);
      at = end == std::string_view::npos ? text_.size() : end + 1;
    }
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The low 32 bits of the C integer at the line's start; 0 when there is none.
std::uint32_t NumberOf(std::string_view line) {
  const std::string text(line);  // strtoll wants a terminated text
  return static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 0));
}

std::int32_t SignedNumberOf(std::string_view line) { return static_cast<std::int32_t>(NumberOf(line)); }

std::u16string Utf16Of(std::string_view line) {
  unicode::ustring units;
  ConvertUtf8RangeToUString(line.data(), line.data() + line.size(), units);
  return std::u16string(units.c_str(), units.size());
}

// One unit per byte, no decoding.
std::u16string ByteTextOf(std::string_view line) {
  std::u16string units;
  units.reserve(line.size());
  for (const char byte : line) units.push_back(static_cast<unsigned char>(byte));
  return units;
}

// Reads a section's header, version and count. Answers the count when the
// section is to be read, 0 when its version differs (the next section then
// starts on the following line), and nothing when the file cannot hold it.
std::optional<std::uint32_t> SectionCount(LineReader& lines, std::uint32_t version, std::size_t linesPerRecord) {
  const std::optional<std::string_view> header = lines.Next();
  const std::optional<std::string_view> versionLine = lines.Next();
  if (!header || !versionLine) return std::nullopt;
  if (NumberOf(*versionLine) != version) return 0;
  const std::optional<std::string_view> countLine = lines.Next();
  if (!countLine) return std::nullopt;
  const std::uint32_t count = NumberOf(*countLine);
  // A count the rest of the file cannot hold (a negative one reads as
  // billions) would only read empty records.
  if (!lines.HasLines(static_cast<std::uint64_t>(count) * linesPerRecord)) return std::nullopt;
  return count;
}

// Each reader answers false when the rest of the file is not to be read.
// SectionCount has checked that every record's lines are there.

bool ReadResources(LineReader& lines, SystemCacheData& data) {
  const std::optional<std::uint32_t> count = SectionCount(lines, kResourceSectionVersion, kResourceLines);
  if (!count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::u16string id = Utf16Of(*lines.Next());
    ResourceRecord record;
    record.driver = Utf16Of(*lines.Next());
    record.flags = NumberOf(*lines.Next());
    record.reserved = SignedNumberOf(*lines.Next());
    record.lastModified = SignedNumberOf(*lines.Next());
    record.externalId = ByteTextOf(*lines.Next());
    data.StoreResource(id, std::move(record));
  }
  return true;
}

bool ReadAliases(LineReader& lines, SystemCacheData& data) {
  const std::optional<std::uint32_t> count = SectionCount(lines, kAliasSectionVersion, kAliasLines);
  if (!count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::u16string alternateId = Utf16Of(*lines.Next());
    data.StoreAlias(alternateId, Utf16Of(*lines.Next()));
  }
  return true;
}

bool ReadVolumes(LineReader& lines, SystemCacheData& data) {
  const std::optional<std::uint32_t> count = SectionCount(lines, kVolumeSectionVersion, kVolumeLines);
  if (!count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::u16string id = Utf16Of(*lines.Next());
    VolumeRecord record;
    record.type = SignedNumberOf(*lines.Next());  // kept as read, even outside 1 to 6
    record.name = Utf16Of(*lines.Next());
    record.flags = NumberOf(*lines.Next());
    record.added = 0;  // not saved, and read by nothing
    data.StoreVolume(id, std::move(record));
  }
  return true;
}

bool ReadLocations(LineReader& lines, SystemCacheData& data) {
  const std::optional<std::uint32_t> count = SectionCount(lines, kLocationSectionVersion, kLocationLines);
  if (!count) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::u16string resourceId = Utf16Of(*lines.Next());
    const std::u16string volumeId = Utf16Of(*lines.Next());
    const std::u16string path = Utf16Of(*lines.Next());
    const std::int32_t version = SignedNumberOf(*lines.Next());
    const std::uint32_t flags = NumberOf(*lines.Next());
    const std::int32_t added = SignedNumberOf(*lines.Next());
    // Every flag test of a location looks at its resource and volume.
    if (!data.StoreLocation(resourceId, volumeId, path, version, flags, added)) {
      LOGLIB_TRACE(kSystemCacheFileLogCategory,
                   " SystemCache  Ignoring saved location of an unknown resource or volume.");
    }
  }
  return true;
}

bool IsFileOrDevice(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && (std::filesystem::is_regular_file(status) || std::filesystem::is_block_file(status) ||
                    std::filesystem::is_character_file(status));
}

}  // namespace

void ReadSystemCacheText(std::string_view text, SystemCacheData& data) {
  LineReader lines(text);
  lines.Next();  // line 1 is free text
  const std::optional<std::string_view> versionLine = lines.Next();
  const std::uint32_t version = versionLine ? NumberOf(*versionLine) : 0;
  if (version <= kOldestRefusedSystemCacheVersion) {
    LOGLIB_TRACE(kSystemCacheFileLogCategory, "SystemCache : System Cache version is "
                                                  << version << " (expected " << kSystemCacheFileVersion
                                                  << "), not loading old system cache.");
    return;
  }
  ReadResources(lines, data) && ReadAliases(lines, data) && ReadVolumes(lines, data) && ReadLocations(lines, data);
}

void LoadSystemCacheFile(const std::filesystem::path& path, SystemCacheData& data) {
  if (!IsFileOrDevice(path)) return;
  std::ifstream file(path, std::ios::binary);
  std::string text;
  if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    const int error = errno;
    LOGLIB_TRACE(kSystemCacheFileLogCategory, "SystemCache : Could not read the system cache file "
                                                  << path.string() << " (" << std::strerror(error)
                                                  << "), not loading it.");
    return;
  }
  ReadSystemCacheText(text, data);
}

}  // namespace SystemCache

// EFS volume, all values little-endian:
//
//   offset | size   | meaning
//   -------+--------+------------------------------------------------------
//        0 |      4 | signature "VEFS"
//        4 |      4 | version, 0x01000000
//        8 |     12 | not used
//       20 |      8 | blob length b (only the low 32 bits count)
//       28 |      4 | not used
//       32 |      b | header blob
//     32+b |     16 | not used
//     48+b |      4 | name width w, in 16-bit units
//     52+b |      4 | entry count of the top list, then its entries
//
// An entry: offset (8), length (8), then a name of w 16-bit units padded with
// zeros. A length of 0 marks a folder whose offset is that of its own list
// (a count, then entries). Volumes are smaller than 4 GiB: only the low 32
// bits of an offset or a length count.
#include "files/efs/volume.h"

#include <algorithm>

#include "files/input/errors.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"

namespace efs {
namespace {

constexpr std::uint64_t EntryFixedBytes = 16;

[[noreturn]] void throwBrokenVolume(const char* check, const char* message, int line) {
  io::Exception error;
  error.setAssertion(check, __FILE__, line, message);
  throw error;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads the entry tree. Every folder list is read at most once on the way
// down, the nesting is bounded, and the number of records cannot exceed what
// the file could hold, so a broken or hostile volume fails quickly instead of
// recursing without end.
class TreeReader {
 public:
  TreeReader(input::File& input, std::uint32_t nameWidth, std::vector<Volume::Entry>& entries)
      : input_(input), nameWidth_(nameWidth), recordBytes_(EntryFixedBytes + 2 * std::uint64_t{nameWidth}),
        entries_(entries) {}

  void readList(const std::string& folderName, unsigned depth) {
    const auto count = input::ReadValue<std::uint32_t>(input_);
    for (std::uint32_t i = 0; i < count; ++i) readEntry(folderName, depth);
  }

 private:
  void readEntry(const std::string& folderName, unsigned depth) {
    // Records never share bytes in a sound volume, so more of them than the
    // file can hold means folders that point back into read lists. This also
    // bounds the work of a width that comes from the file.
    ++recordsRead_;
    if (recordsRead_ * recordBytes_ > input_.length())
      throwBrokenVolume("recordsRead * recordBytes <= input.length()", "more entry records than the volume holds",
                        __LINE__);
    const auto offset = input::ReadValue<std::uint64_t>(input_);
    const auto length = input::ReadValue<std::uint64_t>(input_);
    const std::vector<std::uint16_t> nameUnits = input::ReadArray<std::uint16_t>(input_, nameWidth_);

    std::string name = folderName + "/";
    for (std::uint16_t unit : nameUnits)
      if (unit != 0) name += static_cast<char>(unit & 0xFF);

    // Only the low 32 bits are meaningful: volumes are smaller than 4 GiB.
    const auto offset32 = static_cast<io::offset_t>(offset);
    const auto length32 = static_cast<io::offset_t>(length);
    if (length32 != 0) {
      entries_.emplace_back(input_, offset32, length32, std::move(name));
      return;
    }
    readFolder(name, offset32, depth + 1);
  }

  void readFolder(const std::string& name, io::offset_t listOffset, unsigned depth) {
    if (depth > Volume::MaxFolderDepth)
      throwBrokenVolume("depth <= Volume::MaxFolderDepth", "folders nested too deeply", __LINE__);
    if (std::find(openFolders_.begin(), openFolders_.end(), listOffset) != openFolders_.end())
      throwBrokenVolume("! containsItself", "a folder contains itself", __LINE__);
    openFolders_.push_back(listOffset);
    const io::offset_t resume = input_.position();
    input_.seek(listOffset);
    readList(name, depth);
    input_.seek(resume);
    openFolders_.pop_back();
  }

  input::File& input_;
  const std::uint32_t nameWidth_;
  const std::uint64_t recordBytes_;
  std::uint64_t recordsRead_ = 0;
  std::vector<io::offset_t> openFolders_;
  std::vector<Volume::Entry>& entries_;
};

// A sought name with a leading "/" is compared with the whole full name, one
// without it with the full name after its "/".
bool entryNameMatches(std::string_view fullName, std::string_view sought) {
  if (sought.empty() || sought.front() != '/') {
    if (fullName.empty()) return false;
    fullName.remove_prefix(1);
  }
  return fullName.size() == sought.size() &&
         std::equal(fullName.begin(), fullName.end(), sought.begin(),
                    [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

}  // namespace

void Volume::load(input::File& volumeFile) {
  input_ = nullptr;
  entries_.clear();
  headerBlob_.clear();

  const auto signature = input::ReadValue<std::uint32_t>(volumeFile);
  const auto version = input::ReadValue<std::uint32_t>(volumeFile);
  VESTAMAR_CHECK(signature == Volume::Signature, io::SignatureError(signature, Volume::Signature));
  VESTAMAR_CHECK(version == Volume::Version_1_0, io::VersionError(version));

  volumeFile.skip(12);
  const auto blobLength = static_cast<io::offset_t>(input::ReadValue<std::uint64_t>(volumeFile));
  volumeFile.skip(4);
  // Inside a zlib block file the length left is what its header claims, so
  // the blob grows as its bytes really arrive.
  std::vector<std::uint8_t> blob = input::ReadArray<std::uint8_t>(volumeFile, blobLength);

  volumeFile.skip(16);
  const auto nameWidth = input::ReadValue<std::uint32_t>(volumeFile);

  std::vector<Entry> entries;
  TreeReader(volumeFile, nameWidth, entries).readList(std::string(), 0);

  entries_ = std::move(entries);
  headerBlob_ = std::move(blob);
  input_ = &volumeFile;
}

Volume::Entry* Volume::find(std::string_view name) {
  for (Entry& entry : entries_)
    if (entryNameMatches(entry.name(), name)) return &entry;
  return nullptr;
}

input::File& findEntry(Volume& volume, std::string_view name) {
  Volume::Entry* entry = volume.find(name);
  if (entry == nullptr)
    util::ThrowFailedCheck(EntryNotFoundError(std::string(name)), "i != this->volume_.end()", __FILE__, __LINE__);
  return *entry;
}

}  // namespace efs

#include "files/efs/volume.h"

#include <algorithm>

#include "files/input/errors.h"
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
    std::uint32_t count = 0;
    input_.readUInt32s(&count, 1);
    for (std::uint32_t i = 0; i < count; ++i) readEntry(folderName, depth);
  }

 private:
  void readEntry(const std::string& folderName, unsigned depth) {
    // Records never share bytes in a sound volume, so more of them than the
    // file can hold means folders that point back into read lists. This also
    // bounds the name buffer, whose width comes from the file.
    ++recordsRead_;
    if (recordsRead_ * recordBytes_ > input_.length())
      throwBrokenVolume("recordsRead * recordBytes <= input.length()", "more entry records than the volume holds",
                        __LINE__);
    if (nameUnits_.size() != nameWidth_) nameUnits_.resize(nameWidth_);
    std::uint64_t offset = 0, length = 0;
    input_.readUInt64s(&offset, 1);
    input_.readUInt64s(&length, 1);
    if (!nameUnits_.empty()) input_.readUInt16s(nameUnits_.data(), static_cast<io::offset_t>(nameUnits_.size()));

    std::string name = folderName + "/";
    for (std::uint16_t unit : nameUnits_)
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
  std::vector<std::uint16_t> nameUnits_;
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

  std::uint32_t signature = 0, version = 0;
  volumeFile.readUInt32s(&signature, 1);
  volumeFile.readUInt32s(&version, 1);
  VESTAMAR_CHECK(signature == Volume::Signature, io::SignatureError(signature, Volume::Signature));
  VESTAMAR_CHECK(version == Volume::Version_1_0, io::VersionError(version));

  volumeFile.skip(12);
  std::uint64_t blobLength64 = 0;
  volumeFile.readUInt64s(&blobLength64, 1);
  volumeFile.skip(4);
  const auto blobLength = static_cast<io::offset_t>(blobLength64);
  std::vector<std::uint8_t> blob;
  if (blobLength != 0) {
    // Check before allocating: the length comes from the file.
    if (blobLength > volumeFile.length() - volumeFile.position())
      throw io::OverrunError(volumeFile.length(), volumeFile.position(), blobLength);
    blob.resize(blobLength);
    volumeFile.readBytes(blob.data(), blobLength);
  }

  volumeFile.skip(16);
  std::uint32_t nameWidth = 0;
  volumeFile.readUInt32s(&nameWidth, 1);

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
  VESTAMAR_CHECK(entry != nullptr, EntryNotFoundError(std::string(name)));
  return *entry;
}

}  // namespace efs

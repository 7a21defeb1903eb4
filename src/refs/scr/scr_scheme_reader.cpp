// Reading a ".VSR" scripture scheme: a chunk file of form "VSRF",
// little-endian; strings are a u16 byte count and that many bytes.
//
//   chunk "fver": four u16, the version (compared first to last)
//   chunk "scrs":
//     offset | size              | meaning
//     0      | 4                 | value kept with the scheme (u32)
//     4      | 4                 | field count n (u32)
//     8      | 2 + s             | display name
//     ...    | 2 + s             | key name: the scheme's name in the table
//     ...    | n x (4 + 2 + s)   | fields: flags (u32, bit 0: labelled), name
//     ...    |                   | for each labelled field, in field order:
//            | 4 + m x (4 + 2+s) |   label count m (u32), then m x (value
//            |                   |   u32, label string)
//
// Counts are checked against the bytes that remain before anything is
// allocated, so a damaged file is refused whole and never half-loaded.
#include <string>

#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "files/riff/record_readers.h"
#include "refs/maps/map_format_error.h"
#include "refs/scr/scr_scheme.h"

namespace refs {
namespace {

// The fewest bytes a field or a label takes: a u32 and an empty string.
constexpr std::uint64_t kSmallestEntry = 4 + 2;

std::uint32_t readU32(input::File& data) {
  std::uint32_t value = 0;
  data.readUInt32s(&value, 1);
  return value;
}

std::uint32_t readCount(input::File& data, const char* what) {
  const std::uint32_t count = readU32(data);
  const std::uint64_t remaining = data.length() - data.position();
  if (count > remaining / kSmallestEntry)
    throw MapFormatError(std::string("scripture scheme: ") + what + " count " + std::to_string(count) +
                         " exceeds the data");
  return count;
}

}  // namespace

CScrScheme::~CScrScheme() = default;

bool CScrScheme::Load(const std::filesystem::path& path) {
  input::MmapFile file(path.c_str());
  return Load(file);
}

bool CScrScheme::Load(input::File& file) {
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(file, riff::makeTag("VSRF"));
  Version version{};
  if (auto versionChunk = root->find(riff::makeTag("fver"), 0); versionChunk != root->end()) {
    input::Range range = riff::chunkRange(file, *versionChunk);
    range.readUInt16s(version.data(), version.size());
  }
  const auto schemeChunk = root->find(riff::makeTag("scrs"), 0);
  if (schemeChunk == root->end()) return false;
  input::Range data = riff::chunkRange(file, *schemeChunk);

  const std::uint32_t value = readU32(data);
  const std::uint32_t fieldCount = readCount(data, "field");
  std::string displayName, keyName;
  input::ReadShortString(data, displayName);
  input::ReadShortString(data, keyName);
  std::vector<Field> fields(fieldCount);
  for (Field& field : fields) {
    field.flags = readU32(data);
    input::ReadShortString(data, field.name);
  }
  std::string label;
  for (Field& field : fields) {
    if ((field.flags & kFieldHasLabels) == 0) continue;
    field.labels = std::make_unique<CMapDWordToStringPtr>();
    const std::uint32_t labelCount = readCount(data, "label");
    for (std::uint32_t i = 0; i < labelCount; ++i) {
      const std::uint32_t labelValue = readU32(data);
      input::ReadShortString(data, label);
      field.labels->SetAt(labelValue, label.c_str());
    }
  }

  value_ = value;
  displayName_ = std::move(displayName);
  keyName_ = std::move(keyName);
  version_ = version;
  fields_ = std::move(fields);
  return true;
}

}  // namespace refs

// Reading a ".RCM" conversion file: a chunk file of form "VMAP" with an
// optional "fver" chunk (four 16-bit version numbers) and two "data" chunks,
// one per direction, each holding, little-endian:
//
//   size | meaning
//   -----+------------------------------------------------------------
//    2+n | name of the map converted from: length n, then n bytes
//    2+m | name of the map converted to
//      2 | pair count p (signed)
//    4*p | pairs of reference numbers: from, to
#include "refs/convert/ref_convert_map.h"

#include <memory>
#include <vector>

#include "files/input/mmap_file.h"
#include "files/input/read_values.h"
#include "files/riff/chunk_file.h"
#include "refs/maps/map_format_error.h"

namespace refs {
namespace {

struct ConvertData {
  std::string firstMapName;
  std::string secondMapName;
  std::vector<RefNumber> pairs;  // first, second, first, second ...
};

ConvertData readConvertData(input::File& data) {
  ConvertData result;
  input::ReadShortString(data, result.firstMapName);
  input::ReadShortString(data, result.secondMapName);
  const int count = input::ReadValue<std::int16_t>(data);
  if (count < 0) throw MapFormatError("conversion: negative pair count " + std::to_string(count));
  result.pairs = input::ReadArray<RefNumber>(data, static_cast<std::size_t>(count) * 2);
  return result;
}

void fill(CWordArray& first, CWordArray& second, const std::vector<RefNumber>& pairs) {
  const int32_t count = static_cast<int32_t>(pairs.size() / 2);
  first.SetSize(count);
  second.SetSize(count);
  for (int32_t i = 0; i < count; ++i) {
    first[i] = pairs[2 * static_cast<std::size_t>(i)];
    second[i] = pairs[2 * static_cast<std::size_t>(i) + 1];
  }
}

}  // namespace

bool CRefConvertMap::Load(const std::filesystem::path& path, CRefConvertMap& second) {
  input::MmapFile file(path.c_str());
  return Load(file, second);
}

bool CRefConvertMap::Load(input::File& file, CRefConvertMap& second) {
  const std::unique_ptr<riff::Chunk> root = riff::readChunkTree(file, kMapFileForm);
  Version version{};
  if (auto chunk = root->find(riff::makeTag("fver"), 0); chunk != root->end()) {
    input::Range range = riff::chunkRange(file, *chunk);
    range.readUInt16s(version.data(), version.size());
  }
  const auto firstChunk = root->find(riff::makeTag("data"), 0);
  const auto secondChunk = root->find(riff::makeTag("data"), 0, 1);
  if (secondChunk == root->end()) return false;  // a file needs both directions

  // Both chunks are read before either map changes.
  input::Range firstRange = riff::chunkRange(file, *firstChunk);
  ConvertData firstData = readConvertData(firstRange);
  input::Range secondRange = riff::chunkRange(file, *secondChunk);
  ConvertData secondData = readConvertData(secondRange);

  fill(firstNumbers_, secondNumbers_, firstData.pairs);
  firstMapName_ = std::move(firstData.firstMapName);
  secondMapName_ = std::move(firstData.secondMapName);
  version_ = version;
  fill(second.firstNumbers_, second.secondNumbers_, secondData.pairs);
  second.firstMapName_ = std::move(secondData.firstMapName);
  second.secondMapName_ = std::move(secondData.secondMapName);
  second.version_ = Version{};
  return true;
}

}  // namespace refs

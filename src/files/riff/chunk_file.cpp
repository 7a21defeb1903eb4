#include "files/riff/chunk_file.h"

#include <algorithm>
#include <vector>

#include "core/log/assertion.h"
#include "files/input/errors.h"
#include "files/io/exceptions.h"

namespace riff {
namespace {

constexpr io::offset_t SubRecordBytes = 18;

struct Record {
  Tag tag = 0;
  Tag form = 0;
  io::offset_t offset = 0;
  io::offset_t length = 0;
  std::uint16_t count = 0;
};

std::uint32_t readWord(input::File& input) {
  std::uint32_t value = 0;
  input.readUInt32s(&value, 1);
  return value;
}

std::uint16_t readHalf(input::File& input) {
  std::uint16_t value = 0;
  input.readUInt16s(&value, 1);
  return value;
}

// An offset or a length past the end of the file cannot be right; refuse the
// record before anything uses it.
void checkRecord(const input::File& input, const Record& record) {
  VESTAMAR_CHECK(record.offset <= input.length() && record.length <= input.length(),
                 input::InvalidRangeError(record.offset, record.length));
}

// Room for the sub-chunks the record announces, but no more than the rest of
// the directory could describe.
std::size_t expectedSubChunks(const input::File& input, std::uint16_t count) {
  return std::min<std::size_t>(count, (input.length() - input.position()) / SubRecordBytes);
}

[[noreturn]] void refuseOldStyleTree() {
  AssertionInfo info("false", __FILE__, __LINE__);
  info << "old style riff tree.";
  g_assertionHandler(info);
  throw util::RuntimeError();  // the handler never returns
}

}  // namespace

std::unique_ptr<Chunk> readChunkTree(input::File& input, Tag expectedForm) {
  const Tag outerTag = readWord(input);
  VESTAMAR_CHECK(outerTag == OuterTagVsff || outerTag == OuterTagRiff, ChunkTypeMismatchError(outerTag));
  const std::uint32_t length = readWord(input);
  VESTAMAR_CHECK(std::uint64_t{length} + input.position() == input.length(), ChunkLengthMismatchError(length));
  const Tag form = readWord(input);
  VESTAMAR_CHECK(expectedForm && expectedForm == form, ChunkFormMismatchError(form));

  if (readWord(input) != makeTag("PRIV")) refuseOldStyleTree();
  readWord(input);
  if (readWord(input) != makeTag("lver")) refuseOldStyleTree();
  readWord(input);
  Version version;
  version.major = readHalf(input);
  version.minor = readHalf(input);
  version.third = readHalf(input);
  version.fourth = readHalf(input);
  VESTAMAR_CHECK(version >= MinimumVersion, ChunkVersionMismatchError(version));
  if (readWord(input) != makeTag("pcr ")) refuseOldStyleTree();
  readWord(input);

  // The root record stores offset before length; sub-records the reverse.
  Record root;
  root.tag = readWord(input);
  root.form = readWord(input);
  root.offset = readWord(input);
  root.length = readWord(input);
  root.count = readHalf(input);
  checkRecord(input, root);
  auto tree = std::make_unique<Chunk>(root.tag, root.form, root.offset, root.length,
                                      expectedSubChunks(input, root.count));

  // Depth first without recursion: each record is followed by the records of
  // its own sub-chunks.
  struct Open {
    Chunk* chunk;
    std::uint16_t remaining;
  };
  std::vector<Open> open{{tree.get(), root.count}};
  while (!open.empty()) {
    if (open.back().remaining == 0) {
      open.pop_back();
      continue;
    }
    --open.back().remaining;
    Record record;
    record.tag = readWord(input);
    record.form = readWord(input);
    record.length = readWord(input);
    record.offset = readWord(input);
    record.count = readHalf(input);
    checkRecord(input, record);
    auto chunk = std::make_unique<Chunk>(record.tag, record.form, record.offset, record.length,
                                         expectedSubChunks(input, record.count));
    Chunk* added = chunk.get();
    open.back().chunk->add(chunk.release());
    if (record.count != 0) {
      VESTAMAR_CHECK(open.size() < MaxTreeDepth, Exception());
      open.push_back({added, record.count});
    }
  }
  return tree;
}

input::Range chunkRange(input::File& input, const Chunk& chunk) {
  const std::uint64_t start = std::uint64_t{chunk.offset()} + (chunk.form() != 0 ? 4 : 0);
  VESTAMAR_CHECK(start <= input.length(), input::InvalidRangeError(chunk.offset(), chunk.length()));
  return input::Range(input, static_cast<io::offset_t>(start), chunk.length());
}

std::string makeChunkPath(std::string_view parentPath, Tag tag, Tag form, std::size_t index) {
  std::string path;
  if (parentPath.empty() || parentPath.front() != '\\') path += '\\';
  if (!parentPath.empty()) {
    path += parentPath;
    if (parentPath.back() != '\\') path += '\\';
  }
  path += tagText(tag);
  if (form != 0) path += tagText(form);
  if (index != 0) path += "[" + std::to_string(index) + "]";
  return path;
}

}  // namespace riff

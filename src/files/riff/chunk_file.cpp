// Chunk file directory, all values little-endian:
//
//   offset | size | meaning
//   -------+------+--------------------------------------------------------
//        0 |    4 | outer tag: "VSFF" or "RIFF"
//        4 |    4 | length of the rest of the file (file length - 8)
//        8 |    4 | form of the file ("LANG", "VMAP" ...)
//       12 |    4 | "PRIV", then its length (4)
//       20 |    4 | "lver", then its length (4)
//       28 |    8 | version: major, minor and two more 16-bit numbers
//       36 |    4 | "pcr ", then its length (4)
//       44 |   18 | root record: tag, form, offset, length (32 bits each), count (16)
//       62 | 18*n | sub-records, depth first: tag, form, length, offset, count;
//          |      | each is followed by the records of its own sub-chunks
//
// The directory's own lengths are not used. Offsets and lengths are from the
// start of the file; a chunk with a form holds it in its first four bytes.
#include "files/riff/chunk_file.h"

#include <algorithm>
#include <vector>

#include "core/log/assertion.h"
#include "files/input/errors.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"

namespace riff {
namespace {

using input::ReadValue;

constexpr io::offset_t SubRecordBytes = 18;

struct Record {
  Tag tag = 0;
  Tag form = 0;
  io::offset_t offset = 0;
  io::offset_t length = 0;
  std::uint16_t count = 0;
};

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
  // The checks carry the texts the rest of the system reports for them.
  const auto outerTag = ReadValue<Tag>(input);
  if (outerTag != OuterTagVsff && outerTag != OuterTagRiff)
    util::ThrowFailedCheck(ChunkTypeMismatchError(outerTag), "rtag == RIFF_BEGIN || rtag == RIFF_RIFF", __FILE__,
                           __LINE__);
  const auto length = ReadValue<std::uint32_t>(input);
  if (std::uint64_t{length} + input.position() != input.length())
    util::ThrowFailedCheck(ChunkLengthMismatchError(length), "len + input.tell() == input.length()", __FILE__,
                           __LINE__);
  const auto form = ReadValue<Tag>(input);
  if (!expectedForm || expectedForm != form)
    util::ThrowFailedCheck(ChunkFormMismatchError(form), "formtag && formtag == ftag", __FILE__, __LINE__);

  if (ReadValue<Tag>(input) != makeTag("PRIV")) refuseOldStyleTree();
  ReadValue<std::uint32_t>(input);
  if (ReadValue<Tag>(input) != makeTag("lver")) refuseOldStyleTree();
  ReadValue<std::uint32_t>(input);
  Version version;
  version.major = ReadValue<std::uint16_t>(input);
  version.minor = ReadValue<std::uint16_t>(input);
  version.third = ReadValue<std::uint16_t>(input);
  version.fourth = ReadValue<std::uint16_t>(input);
  if (!(version >= MinimumVersion))
    util::ThrowFailedCheck(ChunkVersionMismatchError(version), "v >= riff::Version( 1, 1 )", __FILE__, __LINE__);
  if (ReadValue<Tag>(input) != makeTag("pcr ")) refuseOldStyleTree();
  ReadValue<std::uint32_t>(input);

  // The root record stores offset before length; sub-records the reverse.
  Record root;
  root.tag = ReadValue<Tag>(input);
  root.form = ReadValue<Tag>(input);
  root.offset = ReadValue<std::uint32_t>(input);
  root.length = ReadValue<std::uint32_t>(input);
  root.count = ReadValue<std::uint16_t>(input);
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
    record.tag = ReadValue<Tag>(input);
    record.form = ReadValue<Tag>(input);
    record.length = ReadValue<std::uint32_t>(input);
    record.offset = ReadValue<std::uint32_t>(input);
    record.count = ReadValue<std::uint16_t>(input);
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

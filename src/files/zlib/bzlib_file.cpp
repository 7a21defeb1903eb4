// Zlib block file, all values little-endian:
//
//   offset | size  | meaning
//   -------+-------+--------------------------------------------------------
//        0 |     4 | signature "VZCS"
//        4 |     4 | not used
//        8 |     4 | header length h (24): the table starts h + 12 bytes in
//       12 |     8 | content length (only the low 32 bits count)
//       20 |     4 | block shift: blocks hold 1 << shift bytes
//       24 |     4 | not used
//       28 |     8 | table offset t; the prefix length is t - h - 12
//       36 |     p | prefix: the first p bytes of the content, stored
//     36+p |  12*n | block table: offset (8) and compressed size (4) of each
//          |       | block of the rest of the content, the last one shorter
//
// Each block is one zlib stream anywhere in the file.
#include "files/zlib/bzlib_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "files/zlib/inflate_block.h"

namespace input {
namespace {

constexpr std::uint64_t TableEntrySize = 12;

// Room for one compressed block: deflate never grows a block of n bytes
// beyond this.
io::offset_t compressedBound(io::offset_t blockBytes) {
  return blockBytes + (blockBytes + 500) / 1000 + 12;
}

}  // namespace

BZlibFile::BZlibFile() = default;

BZlibFile::BZlibFile(File& source) { open(source); }

BZlibFile::~BZlibFile() = default;

void BZlibFile::open(File& source) {
  source.seek(0);
  const auto signature = ReadValue<std::uint32_t>(source);
  if (signature != Signature) throw io::SignatureError(signature, Signature);

  ReadValue<std::uint32_t>(source);
  const auto headerLength = ReadValue<std::uint32_t>(source);
  const auto length = static_cast<io::offset_t>(ReadValue<std::uint64_t>(source));
  const auto blockShift = ReadValue<std::uint32_t>(source);
  ReadValue<std::uint32_t>(source);
  const auto tableOffset = static_cast<io::offset_t>(ReadValue<std::uint64_t>(source));

  // Every size below comes from the file: check the layout is possible
  // before allocating anything for it.
  VESTAMAR_CHECK(std::uint64_t{tableOffset} >= std::uint64_t{headerLength} + 12, io::Exception());
  VESTAMAR_CHECK(blockShift < 32, io::Exception());
  const io::offset_t blockSize = io::offset_t{1} << blockShift;
  const io::offset_t prefixLength = tableOffset - headerLength - 12;
  VESTAMAR_CHECK(prefixLength <= length, io::Exception());
  // The blocks' streams lie in the file, so they cannot inflate to more than
  // deflate's best ratio allows of its length: a larger claim is no real file.
  VESTAMAR_CHECK(std::uint64_t{length} - prefixLength <= MaxInflatedSize(source.length()), io::Exception());
  // A content no longer than its prefix has no blocks.
  const io::offset_t blockBytes = length - prefixLength;
  const io::offset_t blockCount = blockBytes == 0 ? 0 : (blockBytes - 1) / blockSize + 1;
  const std::uint64_t tableEnd = std::uint64_t{HeaderSize} + prefixLength + TableEntrySize * blockCount;
  VESTAMAR_CHECK(tableEnd <= source.length(), io::Exception());

  std::vector<std::uint8_t> prefix = ReadArray<std::uint8_t>(source, prefixLength);
  std::vector<BlockEntry> table(blockCount);
  for (BlockEntry& entry : table) {
    entry.offset = ReadValue<std::uint64_t>(source);
    entry.compressedSize = ReadValue<std::uint32_t>(source);
  }

  // The block buffers are sized by the first blocks that really inflate, not
  // by the block size the header claims.
  const io::offset_t bufferBytes = std::min(blockSize, blockBytes);
  source_ = &source;
  blockCount_ = blockCount;
  prefixLength_ = prefixLength;
  lastBlockSize_ = blockCount == 0 ? 0 : blockBytes - (blockCount - 1) * blockSize;
  inputBufferSize_ = bufferBytes == 0 ? 0 : compressedBound(bufferBytes);
  table_ = std::move(table);
  prefix_ = std::move(prefix);
  input_.clear();
  output_.clear();
  init(length, blockSize, prefixLength);
}

void BZlibFile::rawRead(void* dest, io::offset_t bytes) {
  const io::offset_t start = position();
  if (start >= prefixLength_) {
    BlockFile::rawRead(dest, bytes);
    return;
  }
  std::uint64_t end = std::uint64_t{start} + bytes;
  if (end > length()) throw io::OverrunError(length(), start, end);

  const io::offset_t fromPrefix = std::min(bytes, prefixLength_ - start);
  std::memcpy(dest, prefix_.data() + start, fromPrefix);
  if (fromPrefix == bytes) return;

  // The rest starts at block 0, offset 0. The typed read that called us
  // seeks from the position it began at, so that position is put back.
  BlockFile::seek(prefixLength_);
  try {
    BlockFile::rawRead(static_cast<std::uint8_t*>(dest) + fromPrefix, bytes - fromPrefix);
  } catch (...) {
    BlockFile::seek(start);
    throw;
  }
  BlockFile::seek(start);
}

const std::uint8_t* BZlibFile::loadBlock(io::offset_t index, io::offset_t blockSize) {
  VESTAMAR_CHECK(index < blockCount_, io::OverrunError(length(), position(), index));
  const BlockEntry& entry = table_[index];
  const io::offset_t expected = index + 1 == blockCount_ ? lastBlockSize_ : blockSize;
  // Refused before any buffer grows: a stream that cannot hold the block, or
  // cannot yield it, is as broken as one that inflates short.
  if (entry.compressedSize > inputBufferSize_ || expected > MaxInflatedSize(entry.compressedSize))
    ThrowInflateError(Z_DATA_ERROR);
  source_->seek(static_cast<io::offset_t>(entry.offset));
  CheckItemCount(*source_, entry.compressedSize, 1);
  if (input_.size() < entry.compressedSize) input_.resize(entry.compressedSize);
  if (output_.size() < expected) output_.resize(expected);
  source_->readBytes(input_.data(), entry.compressedSize);
  inflater_.inflate(input_.data(), entry.compressedSize, output_.data(), expected);
  return output_.data();
}

}  // namespace input

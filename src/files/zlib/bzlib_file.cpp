#include "files/zlib/bzlib_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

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
  std::uint32_t signature;
  source.readUInt32s(&signature, 1);
  if (signature != Signature) throw io::SignatureError(signature, Signature);

  std::uint32_t unused, headerLength, blockShift;
  std::uint64_t length64, tableOffset64;
  source.readUInt32s(&unused, 1);
  source.readUInt32s(&headerLength, 1);
  source.readUInt64s(&length64, 1);
  source.readUInt32s(&blockShift, 1);
  source.readUInt32s(&unused, 1);
  source.readUInt64s(&tableOffset64, 1);
  const auto length = static_cast<io::offset_t>(length64);
  const auto tableOffset = static_cast<io::offset_t>(tableOffset64);

  // Every size below comes from the file: check the layout is possible
  // before allocating anything for it.
  VESTAMAR_CHECK(std::uint64_t{tableOffset} >= std::uint64_t{headerLength} + 12, io::Exception());
  VESTAMAR_CHECK(blockShift < 32, io::Exception());
  const io::offset_t blockSize = io::offset_t{1} << blockShift;
  const io::offset_t prefixLength = tableOffset - headerLength - 12;
  VESTAMAR_CHECK(prefixLength <= length, io::Exception());
  // A content no longer than its prefix has no blocks.
  const io::offset_t blockBytes = length - prefixLength;
  const io::offset_t blockCount = blockBytes == 0 ? 0 : (blockBytes - 1) / blockSize + 1;
  const std::uint64_t tableEnd = std::uint64_t{HeaderSize} + prefixLength + TableEntrySize * blockCount;
  VESTAMAR_CHECK(tableEnd <= source.length(), io::Exception());

  std::vector<std::uint8_t> prefix(prefixLength);
  if (prefixLength > 0) source.readBytes(prefix.data(), prefixLength);

  std::vector<BlockEntry> table(blockCount);
  for (BlockEntry& entry : table) {
    source.readUInt64s(&entry.offset, 1);
    source.readUInt32s(&entry.compressedSize, 1);
  }

  // No block is larger than the content after the prefix.
  const io::offset_t bufferBytes = std::min(blockSize, blockBytes);
  const io::offset_t inputBufferSize = bufferBytes == 0 ? 0 : compressedBound(bufferBytes);
  std::unique_ptr<std::uint8_t[]> input, output;
  if (bufferBytes > 0) {
    input.reset(new std::uint8_t[inputBufferSize]);
    output.reset(new std::uint8_t[bufferBytes]);
  }

  source_ = &source;
  blockCount_ = blockCount;
  prefixLength_ = prefixLength;
  lastBlockSize_ = blockCount == 0 ? 0 : blockBytes - (blockCount - 1) * blockSize;
  inputBufferSize_ = inputBufferSize;
  table_ = std::move(table);
  prefix_ = std::move(prefix);
  input_ = std::move(input);
  output_ = std::move(output);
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
  // Refused rather than read past the end of the input buffer.
  VESTAMAR_CHECK(entry.compressedSize <= inputBufferSize_, io::ExpansionError(Z_DATA_ERROR));
  source_->seek(static_cast<io::offset_t>(entry.offset));
  source_->readBytes(input_.get(), entry.compressedSize);
  const io::offset_t expected = index + 1 == blockCount_ ? lastBlockSize_ : blockSize;
  InflateBlock(input_.get(), entry.compressedSize, output_.get(), expected);
  return output_.get();
}

}  // namespace input

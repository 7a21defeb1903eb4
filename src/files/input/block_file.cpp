/*
 * Serves reads of any length from the fixed-size blocks loadBlock supplies, keeping the last one
 * for the next read. The position is also held as a block number and an offset, which seek and
 * rawRead keep up to date.
 */
#include "files/input/block_file.h"

#include <algorithm>
#include <cstring>

#include "files/io/exceptions.h"

namespace input {

void BlockFile::init(io::offset_t length, io::offset_t blockSize, io::offset_t firstBlockOffset) {
  VESTAMAR_CHECK(blockSize != 0, io::Exception());
  setLength(length);
  setPosition(0);
  firstBlockOffset_ = firstBlockOffset;
  blockSize_ = blockSize;
  loadedBlock_ = kNoBlock;
  loadedData_ = nullptr;
  blockOfPosition_ = 0;
  offsetInBlock_ = 0;
}

void BlockFile::clear() {
  setLength(0);
  setPosition(0);
  firstBlockOffset_ = 0;
  loadedBlock_ = kNoBlock;
  loadedData_ = nullptr;
  blockOfPosition_ = 0;
  offsetInBlock_ = 0;
}

void BlockFile::seek(io::offset_t target) {
  File::seek(target);
  // Before init there is no block size to divide by.
  if (blockSize_ == 0) return;
  io::offset_t d = target - firstBlockOffset_;
  blockOfPosition_ = d / blockSize_;
  offsetInBlock_ = d % blockSize_;
}

void BlockFile::rawRead(void* dest, io::offset_t bytes) {
  std::uint64_t end = std::uint64_t{position()} + bytes;
  if (end > length()) throw io::OverrunError(length(), position(), end);
  if (bytes == 0) return;

  auto* out = static_cast<std::uint8_t*>(dest);
  io::offset_t block = blockOfPosition_;
  io::offset_t offset = offsetInBlock_;
  while (bytes > 0) {
    // Moves on only while bytes remain, so a read ending at the file's end never asks for a block
    // beyond it.
    if (offset >= blockSize_) {
      ++block;
      offset = 0;
    }
    if (block != loadedBlock_ || loadedData_ == nullptr) {
      // The old block may be gone once loading starts.
      loadedBlock_ = kNoBlock;
      loadedData_ = nullptr;
      // If this throws, nothing counts as loaded and the next read tries again.
      loadedData_ = loadBlock(block, blockSize_);
      loadedBlock_ = block;
    }
    // With blocks of 4096 bytes, 200 bytes from offset 4000 are copied as 96 and then 104.
    io::offset_t count = std::min(bytes, blockSize_ - offset);
    std::memcpy(out, loadedData_ + offset, count);
    out += count;
    offset += count;
    bytes -= count;
  }
  blockOfPosition_ = block;
  offsetInBlock_ = offset;
}

}  // namespace input

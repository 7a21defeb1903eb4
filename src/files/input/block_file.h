// A file whose bytes a derived class produces one fixed-size block at a time;
// the block holding the position stays loaded until a read needs another.
#pragma once

#include <boost/noncopyable.hpp>
#include <cstdint>

#include "files/input/file.h"

namespace input {

class BlockFile : public File, private boost::noncopyable {
 public:
  static constexpr io::offset_t kNoBlock = 0xFFFFFFFF;

  void seek(io::offset_t target) override;

  io::offset_t blockSize() const { return blockSize_; }
  io::offset_t loadedBlock() const { return loadedBlock_; }

 protected:
  BlockFile() = default;

  // Sets the length and the block size, with block 0 starting at
  // firstBlockOffset; position 0, nothing loaded. A block size of 0 throws
  // io::Exception.
  void init(io::offset_t length, io::offset_t blockSize, io::offset_t firstBlockOffset);
  // Back to an empty file with nothing loaded.
  void clear();

  void rawRead(void* dest, io::offset_t bytes) override;

  // The bytes of block `index`: blockSize bytes, fewer for the last block.
  // Valid until the next loadBlock or the file's end.
  virtual const std::uint8_t* loadBlock(io::offset_t index, io::offset_t blockSize) = 0;

 private:
  io::offset_t firstBlockOffset_ = 0;
  io::offset_t loadedBlock_ = kNoBlock;
  io::offset_t blockSize_ = 0;
  io::offset_t blockOfPosition_ = 0;
  io::offset_t offsetInBlock_ = 0;
  const std::uint8_t* loadedData_ = nullptr;
};

}  // namespace input

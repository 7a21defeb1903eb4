// A block-expanded file: fixed-size blocks, each imploded, behind a table of
// their compressed sizes. Only the block under the position is expanded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/block_file.h"

namespace input {

class BCompFile : public BlockFile {
 public:
  static constexpr io::offset_t InputBufferSize = 16384;

  // Reads the header and table from the source's position (see open).
  explicit BCompFile(File& source);
  ~BCompFile() override;

  // The source is borrowed and must outlive this file. Throws
  // BagfileLoadingError for a version other than 1 and io::Exception for a
  // header without blocks, with a block size of 0 or with a last block larger
  // than the others.
  void open(File& source);

  std::uint16_t blockCount() const { return blockCount_; }

 protected:
  const std::uint8_t* loadBlock(io::offset_t index, io::offset_t blockSize) override;

 private:
  File* source_ = nullptr;
  std::uint16_t blockCount_ = 0;
  std::uint16_t lastBlockSize_ = 0;
  std::unique_ptr<std::uint8_t[]> input_;
  std::unique_ptr<std::uint8_t[]> output_;
  std::vector<std::uint16_t> compressedSizes_;
  std::vector<std::uint64_t> blockStarts_;
};

}  // namespace input

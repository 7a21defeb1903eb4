// A zlib block file ("VZCS"): a stored prefix, then fixed-size blocks each
// compressed as one zlib stream. Reads return the uncompressed content; only
// the block under the position is inflated, and it stays inflated until a
// read needs another.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/input/block_file.h"
#include "files/zlib/inflate_block.h"

namespace input {

class BZlibFile : public BlockFile {
 public:
  static constexpr std::uint32_t Signature = 'V' | 'Z' << 8 | 'C' << 16 | std::uint32_t{'S'} << 24;
  // Offset of the prefix: the fixed header fields end here.
  static constexpr io::offset_t HeaderSize = 36;

  // A file without a source: empty until open.
  BZlibFile();
  // Opens the source at once (see open).
  explicit BZlibFile(File& source);
  ~BZlibFile() override;

  // Reads the header, the prefix and the block table from the start of the
  // source, which is borrowed and must stay open, and unmoved by others,
  // while this file is read. Throws io::SignatureError for another kind of
  // file and io::Exception for a header whose layout cannot be, or whose
  // content is longer than the file's blocks could inflate to; the file is
  // then left as it was.
  void open(File& source);

  io::offset_t prefixLength() const { return prefixLength_; }
  io::offset_t blockCount() const { return blockCount_; }

 protected:
  void rawRead(void* dest, io::offset_t bytes) override;
  const std::uint8_t* loadBlock(io::offset_t index, io::offset_t blockSize) override;

 private:
  struct BlockEntry {
    std::uint64_t offset;
    std::uint32_t compressedSize;
  };

  File* source_ = nullptr;
  io::offset_t blockCount_ = 0;
  io::offset_t prefixLength_ = 0;
  io::offset_t lastBlockSize_ = 0;
  io::offset_t inputBufferSize_ = 0;
  std::vector<BlockEntry> table_;
  // Grown to the largest block read so far.
  std::vector<std::uint8_t> input_;
  std::vector<std::uint8_t> output_;
  BlockInflater inflater_;
  std::vector<std::uint8_t> prefix_;
};

}  // namespace input

// Block-expanded file, all values little-endian:
//
//   offset | size | meaning
//   -------+------+--------------------------------------------------------
//        0 |    2 | version, 1
//        2 |    2 | block size
//        4 |    2 | block count n (at least 1)
//        6 |    2 | size of the last block (at most the block size)
//        8 |  2*n | compressed size of each block
//    8+2*n |      | the imploded blocks, one after the other
#include "files/expanded/bcomp_file.h"

#include <algorithm>

#include "files/implode/expand_imploded.h"
#include "files/implode/explode.h"
#include "files/input/errors.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"

namespace input {

BCompFile::BCompFile(File& source) { open(source); }

BCompFile::~BCompFile() = default;

void BCompFile::open(File& source) {
  if (ReadValue<std::uint16_t>(source) != 1) throw BagfileLoadingError();

  const auto blockSize = ReadValue<std::uint16_t>(source);
  const auto blockCount = ReadValue<std::uint16_t>(source);
  const auto lastBlockSize = ReadValue<std::uint16_t>(source);
  VESTAMAR_CHECK(blockSize != 0, io::Exception());
  VESTAMAR_CHECK(blockCount != 0, io::Exception());
  VESTAMAR_CHECK(lastBlockSize <= blockSize, io::Exception());

  std::vector<std::uint16_t> sizes = ReadArray<std::uint16_t>(source, blockCount);
  std::vector<std::uint64_t> starts(blockCount);
  std::uint64_t start = source.position();
  for (std::size_t i = 0; i < blockCount; ++i) {
    starts[i] = start;
    start += sizes[i];
  }

  source_ = &source;
  blockCount_ = blockCount;
  lastBlockSize_ = lastBlockSize;
  input_.reset(new std::uint8_t[InputBufferSize]);
  output_.reset(new std::uint8_t[blockSize]);
  compressedSizes_ = std::move(sizes);
  blockStarts_ = std::move(starts);
  init(io::offset_t{blockSize} * (blockCount - 1u) + lastBlockSize, blockSize, 0);
}

const std::uint8_t* BCompFile::loadBlock(io::offset_t index, io::offset_t blockSize) {
  VESTAMAR_CHECK(index < blockCount_, io::OverrunError(length(), position(), index));
  const std::uint64_t start = blockStarts_[index];
  if (start > source_->length()) throw io::OverrunError(source_->length(), source_->position(), start);
  source_->seek(static_cast<io::offset_t>(start));
  const io::offset_t chunk = std::min<io::offset_t>(compressedSizes_[index], InputBufferSize);
  const std::size_t written = ExpandImploded(*source_, input_.get(), chunk, output_.get(), blockSize);
  // A short block would leave the previous block's bytes in its place.
  const io::offset_t expected = index + 1u == blockCount_ ? lastBlockSize_ : blockSize;
  if (written < expected) throw io::ExpansionError(ExplodeInputExhausted);
  return output_.get();
}

}  // namespace input

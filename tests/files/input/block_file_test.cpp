/*
 * Checks the base class that turns block-wise loading into plain byte reads. A small subclass
 * serves blocks from a vector and counts how often each is loaded, so the tests can verify which
 * blocks a read touched as well as the bytes returned. One block is held at a time, and a bounds
 * check comes before any loading.
 */
#include "files/input/block_file.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "files/io/exceptions.h"

namespace {

// Blocks of a byte vector, each handed out as a fresh allocation of exactly
// the block's bytes, so any read past a block's end is caught by the
// address sanitizer.
class VectorBlockFile : public input::BlockFile {
 public:
  VectorBlockFile(std::vector<std::uint8_t> bytes, io::offset_t blockSize) : bytes_(std::move(bytes)) {
    // Takes the size from bytes_, because the parameter has already been moved from.
    init(static_cast<io::offset_t>(bytes_.size()), blockSize, 0);
  }

  std::map<io::offset_t, int> loads;

 protected:
  const std::uint8_t* loadBlock(io::offset_t index, io::offset_t blockSize) override {
    ++loads[index];
    // Widened before multiplying, so the offset is not limited to 32 bits where size_t is wider.
    size_t begin = size_t{index} * blockSize;
    // The last block may be short: 22 bytes in blocks of 8 give block 2 the range 16 to 22.
    size_t end = std::min(bytes_.size(), begin + blockSize);
    // Replacing the buffer frees the previous block, so a pointer from an earlier call is dead
    // after this.
    current_ = std::make_unique<std::uint8_t[]>(end - begin);
    std::copy(bytes_.begin() + begin, bytes_.begin() + end, current_.get());
    return current_.get();
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<std::uint8_t[]> current_;
};

std::vector<std::uint8_t> counting(size_t n) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), std::uint8_t{0});
  return v;
}

TEST(BlockFile, ReadSpanningBlocksReturnsBothInOrder) {
  VectorBlockFile file(counting(22), 8);
  // Bytes 6 and 7 come from block 0, 8 and 9 from block 1; in little-endian order they make
  // 0x09080706.
  file.seek(6);
  std::uint32_t value;
  file.readUInt32s(&value, 1);
  EXPECT_EQ(value, 0x09080706u);
  EXPECT_EQ(file.position(), 10u);
  EXPECT_EQ(file.loads, (std::map<io::offset_t, int>{{0, 1}, {1, 1}}));
}

TEST(BlockFile, SeveralWholeBlocksLoadEachOnce) {
  VectorBlockFile file(counting(22), 8);
  std::vector<std::uint8_t> all(22);
  file.readBytes(all.data(), 22);
  EXPECT_EQ(all, counting(22));
  EXPECT_EQ(file.loads, (std::map<io::offset_t, int>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_TRUE(file.atEnd());

  // Byte by byte from the start again: each block once more.
  file.loads.clear();
  file.seek(0);
  for (std::uint8_t expected = 0; expected < 22; ++expected) {
    std::uint8_t b;
    file.readBytes(&b, 1);
    ASSERT_EQ(b, expected);
  }
  EXPECT_EQ(file.loads, (std::map<io::offset_t, int>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST(BlockFile, ReadEndingAtABlockEndMovesOnNextTime) {
  VectorBlockFile file(counting(24), 8);
  std::uint64_t first, second;
  file.readUInt64s(&first, 1);
  // The position is now 8, the first byte of block 1, although block 0 is still the loaded one.
  file.readUInt64s(&second, 1);
  EXPECT_EQ(first, 0x0706050403020100ULL);
  EXPECT_EQ(second, 0x0F0E0D0C0B0A0908ULL);
  EXPECT_EQ(file.loads, (std::map<io::offset_t, int>{{0, 1}, {1, 1}}));
}

TEST(BlockFile, EmptyReadLoadsNothing) {
  VectorBlockFile file(counting(24), 8);
  std::uint8_t b;
  file.readBytes(&b, 1);
  // Offset 17 lies in block 2, but a read of no bytes must not replace block 0.
  file.seek(17);
  file.readBytes(&b, 0);
  EXPECT_EQ(file.loadedBlock(), 0u);
  EXPECT_EQ(file.loads.size(), 1u);
  file.readBytes(&b, 1);
  EXPECT_EQ(b, 17);
  EXPECT_EQ(file.loadedBlock(), 2u);

  // At the end, 24 / 8 would name block 3, which does not exist, so an empty read here must not
  // try to load it.
  file.seek(24);
  EXPECT_NO_THROW(file.readBytes(&b, 0));
  EXPECT_EQ(file.loadedBlock(), 2u);
}

TEST(BlockFile, OverrunLeavesPositionAndLoadedBlock) {
  VectorBlockFile file(counting(20), 8);
  file.seek(12);
  std::uint8_t buffer[16] = {};
  // 12 + 9 = 21 exceeds 20 bytes. The whole request is refused up front, with no block loaded and
  // nothing copied.
  EXPECT_THROW(file.readBytes(buffer, 9), io::OverrunError);
  EXPECT_EQ(file.position(), 12u);
  EXPECT_TRUE(file.loads.empty());
  // A hostile count through the block path is refused the same way.
  EXPECT_THROW(file.readUInt32s(reinterpret_cast<std::uint32_t*>(buffer), 0x40000001u), io::OverrunError);
  for (std::uint8_t v : buffer) EXPECT_EQ(v, 0);
  file.readBytes(buffer, 8);
  EXPECT_EQ(buffer[0], 12);
  EXPECT_EQ(buffer[7], 19);
  EXPECT_TRUE(file.atEnd());
}

}  // namespace

namespace {

TEST(BlockFile, ZeroBlockSizeIsRefused) {
  // No position can be assigned to a block of size 0, so construction itself has to fail.
  EXPECT_THROW(VectorBlockFile(counting(8), 0), io::Exception);
}

}  // namespace

/*
 * Checks reading a block-compressed file through its expanded view. Samples are split into
 * separately imploded blocks, put behind a header of 16-bit fields and a table of compressed block
 * sizes, then served from memory. The file object keeps reading from that source, so the source
 * and its byte vector have to outlive it. Header faults show up on construction, while a damaged
 * block is noticed only when a read needs it.
 */
#include "files/expanded/bcomp_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "support/counting_source.h"
#include "support/expanded_writer.h"
#include "support/implode_writer.h"

namespace {

using vestamar::test::ByteWriter;
using vestamar::test::implode;
using vestamar::test::writeBlockExpanded;
using Source = input::MemFile<util::op::Noop>;

// The XOR value changes every 300 bytes, so the text is not purely periodic and bytes fetched from
// a wrong offset tend to differ.
std::vector<std::uint8_t> bcompSample(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>("picture bag "[i % 12] ^ (i / 300));
  return v;
}

std::vector<std::uint8_t> readAt(input::File& file, io::offset_t at, io::offset_t n) {
  std::vector<std::uint8_t> out(n);
  file.seek(at);
  file.readBytes(out.data(), n);
  return out;
}

using vestamar::test::CountingSource;

// The lengths straddle the 512-byte block size: 513 gives a second block of one byte, and 2000
// gives three full blocks plus one of 464.
TEST(BCompFile, ReadsTheContentOfEveryBlock) {
  for (std::size_t length : {1u, 511u, 512u, 513u, 2000u}) {
    SCOPED_TRACE(length);
    const auto content = bcompSample(length);
    const auto bytes = writeBlockExpanded(content, 512);
    Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
    input::BCompFile file(source);
    EXPECT_EQ(file.length(), length);
    EXPECT_EQ(readAt(file, 0, static_cast<io::offset_t>(length)), content);
    // Backwards, one byte at a time.
    for (io::offset_t at = static_cast<io::offset_t>(length); at-- > 0;)
      ASSERT_EQ(readAt(file, at, 1)[0], content[at]);
  }
}

// Only 300 of a possible 4096 bytes exist, so offset 300 is already past the end. Both reads fall
// in the same block, and the single source read shows that the expanded block is kept between
// them.
TEST(BCompFile, OneBlockHasTheLastBlockLengthAndExpandsOnce) {
  const auto content = bcompSample(300);
  const auto bytes = writeBlockExpanded(content, 4096);
  CountingSource source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::BCompFile file(source);
  EXPECT_EQ(file.length(), 300u);
  const int afterOpen = source.reads;
  EXPECT_EQ(readAt(file, 299, 1)[0], content[299]);
  EXPECT_EQ(readAt(file, 0, 10), std::vector<std::uint8_t>(content.begin(), content.begin() + 10));
  EXPECT_EQ(source.reads - afterOpen, 1);
  std::uint8_t b;
  file.seek(300);
  EXPECT_THROW(file.readBytes(&b, 1), io::OverrunError);
}

// With block size 0 the last length is 0 as well, so the rule that the last block may not exceed
// the block size cannot catch that case.
TEST(BCompFile, RefusesBadHeaders) {
  struct Case {
    const char* name;
    std::uint16_t version, blockSize, count, last;
    bool versionError;
  } cases[] = {
      {"version 2", 2, 512, 1, 10, true},
      {"version 0", 0, 512, 1, 10, true},
      {"no blocks", 1, 512, 0, 10, false},
      {"last block larger than the block size", 1, 512, 1, 513, false},
      {"block size 0", 1, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    w.u16(c.version).u16(c.blockSize).u16(c.count).u16(c.last);
    for (int i = 0; i < c.count; ++i) w.u16(4);
    w.zeros(8);
    auto bytes = w.take();
    Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
    if (c.versionError)
      EXPECT_THROW(input::BCompFile file(source), input::BagfileLoadingError);
    else
      EXPECT_THROW(input::BCompFile file(source), io::Exception);
  }
}

TEST(BCompFile, BrokenBlocksAreExpansionErrors) {
  const auto content = bcompSample(1000);
  // Block 1 expands to 100 bytes instead of 488.
  const auto block0 = implode(std::vector<std::uint8_t>(content.begin(), content.begin() + 512));
  const auto shortBlock = implode(std::vector<std::uint8_t>(content.begin(), content.begin() + 100));
  ByteWriter w;
  // Version, block size, block count, last block length, then one compressed size per block. The
  // declared length is 512 + 488 = 1000, whatever the blocks really expand to.
  w.u16(1).u16(512).u16(2).u16(488).u16(static_cast<std::uint16_t>(block0.size()));
  w.u16(static_cast<std::uint16_t>(shortBlock.size())).bytes(block0).bytes(shortBlock);
  auto bytes = w.take();
  Source source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::BCompFile file(source);
  EXPECT_EQ(file.length(), 1000u);
  EXPECT_EQ(readAt(file, 0, 512), std::vector<std::uint8_t>(content.begin(), content.begin() + 512));
  try {
    // Offset 600 is byte 88 of block 1, within the 100 bytes that do expand. The read still fails
    // because the whole block must reach its declared length.
    readAt(file, 600, 1);
    ADD_FAILURE() << "read a short block";
  } catch (const io::ExpansionError& e) {
    EXPECT_EQ(e.result(), 2);
  }

  // A dictionary byte of 7 in block 0.
  auto spoiled = writeBlockExpanded(content, 512);
  // Eight header bytes and two 2-byte sizes put block 0 at offset 12; its second byte is the
  // dictionary byte.
  spoiled[8 + 2 * 2 + 1] = 7;
  Source spoiledSource(spoiled.data(), static_cast<io::offset_t>(spoiled.size()));
  input::BCompFile spoiledFile(spoiledSource);
  try {
    readAt(spoiledFile, 0, 1);
    ADD_FAILURE() << "read";
  } catch (const io::ExpansionError& e) {
    EXPECT_EQ(e.result(), -2);
  }
}

}  // namespace

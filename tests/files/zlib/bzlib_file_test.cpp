/*
 * Writes VZCS files in memory and checks that BZlibFile reads them as if they were their
 * uncompressed content: a stored prefix followed by blocks of 1 << blockShift bytes, each a zlib
 * stream of its own found through a table. Good files are read across prefix and block borders.
 * Spoiled ones must fail at the right stage: a bad header when the file is opened, a bad block
 * when a read first needs it. CountingSource and HeapWatch measure how often the source is read
 * and how much memory a claim costs.
 */
#include "files/zlib/bzlib_file.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "support/counting_source.h"
#include "support/heap_watch.h"
#include "support/vzcs_writer.h"

namespace {

using vestamar::test::VzcsLayout;
using vestamar::test::writeVzcs;
using Source = input::MemFile<util::op::Noop>;

std::vector<std::uint8_t> bzSample(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  // i * 7 alone repeats after 256 bytes, which would make 256-byte blocks identical and hide a
  // mix-up between them. The i / 251 term shifts them apart: byte 0 is 0, while byte 256 is 1792 +
  // 1, stored as 1.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return v;
}

Source sourceOf(const std::vector<std::uint8_t>& bytes) {
  return Source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
}

std::vector<std::uint8_t> bzReadAt(input::File& file, io::offset_t at, io::offset_t n) {
  std::vector<std::uint8_t> out(n);
  // The seek makes the result independent of earlier reads, and the file is left at at + n for the
  // checks that follow.
  file.seek(at);
  file.readBytes(out.data(), n);
  return out;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& v, std::size_t at, std::size_t n) {
  return {v.begin() + static_cast<std::ptrdiff_t>(at), v.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

using vestamar::test::CountingSource;

TEST(BZlibFile, ReadsWholeContentForEveryLayout) {
  struct Case {
    std::size_t length;
    VzcsLayout layout;
  } cases[] = {
      {1000, {0, 8}},     // no prefix, a short last block
      {1024, {0, 8}},     // whole blocks only
      {1000, {100, 8}},   // prefix, then blocks
      {40, {40, 6}},      // the content is all prefix: no blocks
      {1, {0, 12}},       // one byte in one block
      {5000, {3, 12}},    // one long block after a small prefix
  };
  // Blocks cover what the prefix leaves. For 1000 bytes with a prefix of 100 and shift 8, that is
  // 900 bytes: three blocks of 256 and a last one of 132.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes, prefix " << c.layout.prefixLength << ", shift "
                                    << c.layout.blockShift);
    const auto content = bzSample(c.length);
    const auto bytes = writeVzcs(content, c.layout);
    Source source = sourceOf(bytes);
    input::BZlibFile file(source);
    EXPECT_EQ(file.length(), c.length);
    EXPECT_EQ(file.prefixLength(), c.layout.prefixLength);
    EXPECT_EQ(bzReadAt(file, 0, static_cast<io::offset_t>(c.length)), content);
    EXPECT_TRUE(file.atEnd());
  }
}

TEST(BZlibFile, ReadSpanningThePrefixEndContinuesWithBlockZero) {
  const auto content = bzSample(700);
  const auto bytes = writeVzcs(content, {100, 8});
  Source source = sourceOf(bytes);
  input::BZlibFile file(source);

  // Bytes 96 to 99 come from the prefix and 100 to 103 from block 0, so one read has to join both
  // sources.
  EXPECT_EQ(bzReadAt(file, 96, 8), slice(content, 96, 8));
  EXPECT_EQ(file.position(), 104u);
  // The position after the read is right for what follows.
  std::uint32_t next;
  file.readUInt32s(&next, 1);
  // Compares the raw bytes with content 104 to 107, which shows that the position moved on
  // correctly after the joined read.
  EXPECT_EQ(std::memcmp(&next, content.data() + 104, 4), 0);

  // Seeking back into the prefix, after block 0 was read, starts again there.
  EXPECT_EQ(bzReadAt(file, 50, 300), slice(content, 50, 300));
  // Byte 99 is the last of the prefix and byte 100 the first of block 0.
  EXPECT_EQ(bzReadAt(file, 99, 1), slice(content, 99, 1));
  EXPECT_EQ(bzReadAt(file, 100, 1), slice(content, 100, 1));
}

TEST(BZlibFile, ShortLastBlockEndsExactlyAtTheLength) {
  const auto content = bzSample(1000);  // prefix 10, blocks of 256: last holds 222
  const auto bytes = writeVzcs(content, {10, 8});
  Source source = sourceOf(bytes);
  input::BZlibFile file(source);
  EXPECT_EQ(file.blockCount(), 4u);

  EXPECT_EQ(bzReadAt(file, 999, 1), slice(content, 999, 1));
  EXPECT_TRUE(file.atEnd());
  file.seek(999);
  std::uint8_t two[2];
  // Just one byte is left at 999. A read that asks for more fails as a whole and leaves the
  // position where it was.
  EXPECT_THROW(file.readBytes(two, 2), io::OverrunError);
  EXPECT_EQ(file.position(), 999u);
  EXPECT_THROW(file.seek(1001), io::OverrunError);
}

TEST(BZlibFile, InflatesEachBlockOnceAndAgainAfterSeekingBack) {
  const auto content = bzSample(1024);
  const auto bytes = writeVzcs(content, {0, 8});
  CountingSource source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  input::BZlibFile file(source);
  // Opening reads the header from the source too, so later counts are taken relative to this
  // number.
  const int afterOpen = source.reads;

  for (io::offset_t at = 0; at < 256; at += 16) ASSERT_EQ(bzReadAt(file, at, 16), slice(content, at, 16));
  EXPECT_EQ(source.reads - afterOpen, 1);  // block 0 once

  // Byte 600 lies in block 2, which spans 512 to 767; block 1 is skipped without being read.
  EXPECT_EQ(bzReadAt(file, 600, 4), slice(content, 600, 4));
  EXPECT_EQ(source.reads - afterOpen, 2);
  // Block 2 has taken the place of block 0 by now, so going back costs another read of the source.
  EXPECT_EQ(bzReadAt(file, 10, 4), slice(content, 10, 4));
  EXPECT_EQ(source.reads - afterOpen, 3);  // block 0 again
}

TEST(BZlibFile, RefusesAnotherSignatureBeforeReadingOn) {
  auto bytes = writeVzcs(bzSample(100));
  bytes[3] = 'X';
  CountingSource source(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  try {
    input::BZlibFile file(source);
    FAIL() << "opened";
  } catch (const io::SignatureError& e) {
    EXPECT_EQ(e.expected(), input::BZlibFile::Signature);
    // The four bytes V, Z, C, X read as one little-endian number.
    EXPECT_EQ(e.found(), 0x58435A56u);
    EXPECT_STREQ(e.what(), "");
  }
  // The signature must be refused after a single read, before other header fields are used.
  EXPECT_EQ(source.reads, 1);
}

TEST(BZlibFile, RefusesImpossibleHeaders) {
  using namespace vestamar::test;
  // Overwrites four bytes of a good header. The length field is eight bytes wide, so a patch there
  // changes its low half and leaves the high half zero.
  struct Patch {
    std::size_t offset;
    std::uint32_t value;
  };
  struct Case {
    const char* name;
    std::vector<Patch> patches;
  } cases[] = {
      {"table offset before the header's end", {{VzcsTableOffsetOffset, 35}}},
      {"header length passing the table offset", {{VzcsHeaderLengthOffset, 200}}},
      {"prefix longer than the content", {{VzcsLengthOffset, 99}}},
      {"block shift of 32", {{VzcsBlockShiftOffset, 32}}},
      {"block shift of 255", {{VzcsBlockShiftOffset, 255}}},
      {"block table past the file's end", {{VzcsLengthOffset, 0xFFFFFF00}}},
      {"prefix past the file's end", {{VzcsLengthOffset, 0xFFFFFF00}, {VzcsTableOffsetOffset, 0x10000000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a prefix of 100 and shift 4, the 900 remaining bytes take 57 blocks of 16. A patched
    // length of 0xFFFFFF00 would need about 268 million table entries of 12 bytes, far more than
    // the file holds, while a length of 99 is one less than the prefix.
    auto bytes = writeVzcs(bzSample(1000), {100, 4});
    for (const Patch& p : c.patches) std::memcpy(bytes.data() + p.offset, &p.value, 4);
    Source source = sourceOf(bytes);
    // An OverrunError would mean that the header was believed and a read tried, so its handler
    // comes first and counts as a failure. The refusal must be a check with an assertion text.
    try {
      input::BZlibFile file(source);
      ADD_FAILURE() << "opened";
    } catch (const io::OverrunError& e) {
      ADD_FAILURE() << "not checked before reading";
    } catch (const io::Exception& e) {
      EXPECT_NE(std::string(e.what()).find("Assertion"), std::string::npos) << e.what();
    }
  }
}

TEST(BZlibFile, FailedOpenLeavesTheFileAsItWas) {
  const auto content = bzSample(300);
  const auto good = writeVzcs(content, {20, 6});
  auto bad = good;
  // Everything but the shift matches the good file, so open() gets past the signature before it
  // fails.
  bad[vestamar::test::VzcsBlockShiftOffset] = 40;
  Source goodSource = sourceOf(good), badSource = sourceOf(bad);
  input::BZlibFile file;
  EXPECT_EQ(file.length(), 0u);
  file.open(goodSource);
  // A failed open must not replace the source, length or content of the file opened before, as the
  // next two checks show.
  EXPECT_THROW(file.open(badSource), io::Exception);
  EXPECT_EQ(file.length(), 300u);
  EXPECT_EQ(bzReadAt(file, 0, 300), content);
}

TEST(BZlibFile, BrokenBlocksAreExpansionErrors) {
  using vestamar::test::vzcsCompressedSizeOffset;
  const auto content = bzSample(1000);
  const auto good = writeVzcs(content, {0, 8});
  std::uint32_t block1Size;
  // The arguments are the prefix length and the block number. A table entry is an eight-byte
  // offset followed by a four-byte compressed size, hence the - 8 below to reach the offset.
  std::memcpy(&block1Size, good.data() + vzcsCompressedSizeOffset(0, 1), 4);
  std::uint64_t block1Offset;
  std::memcpy(&block1Offset, good.data() + vzcsCompressedSizeOffset(0, 1) - 8, 8);

  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    int code;
  } cases[] = {
      {"compressed size larger than the input buffer",
       [](auto& b) {
         const std::uint32_t huge = 0x7FFFFFFF;
         std::memcpy(b.data() + vzcsCompressedSizeOffset(0, 1), &huge, 4);
       },
       Z_DATA_ERROR},
      {"corrupt stream", [&](auto& b) { b[block1Offset + 5] ^= 0xFF; }, Z_DATA_ERROR},
      {"stream cut short",
       [&](auto& b) {
         // A zlib stream ends with a four-byte checksum, so dropping 6 bytes also takes two from
         // the compressed data before it.
         const std::uint32_t cut = block1Size - 6;
         std::memcpy(b.data() + vzcsCompressedSizeOffset(0, 1), &cut, 4);
       },
       Z_DATA_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = good;
    c.spoil(bytes);
    Source source = sourceOf(bytes);
    input::BZlibFile file(source);
    // Opening and block 0 must still work: the damage in block 1 may show only when that block is
    // read.
    EXPECT_EQ(bzReadAt(file, 0, 256), slice(content, 0, 256));
    try {
      bzReadAt(file, 256, 1);
      ADD_FAILURE() << "read";
    } catch (const io::ExpansionError& e) {
      EXPECT_EQ(e.result(), c.code);
      EXPECT_STREQ(e.expression(), "ret == 0");
    }
    // The file stays usable for the other blocks.
    EXPECT_EQ(bzReadAt(file, 600, 10), slice(content, 600, 10));
  }
}

// A block that inflates to fewer bytes than its share of the content must
// not hand out the previous block's bytes in place of the missing ones.
TEST(BZlibFile, ShortBlockIsAnError) {
  using namespace vestamar::test;
  const auto content = bzSample(512);
  // Block 0 should yield 256 bytes but holds a valid stream of just 200, so zlib itself finds
  // nothing wrong with it. The value 0xAB is arbitrary filler.
  std::vector<std::uint8_t> shortBlock(200, 0xAB);
  std::vector<std::uint8_t> packed(compressBound(200));
  uLongf packedSize = packed.size();
  ASSERT_EQ(compress(packed.data(), &packedSize, shortBlock.data(), 200), Z_OK);

  ByteWriter w;
  // The header takes 36 bytes, so the table starts at 36. Its two entries of 12 bytes end at 60,
  // where the stream of block 0 begins.
  w.tag("VZCS").u32(0).u32(24).u64(512).u32(8).u32(0).u64(36);
  w.u64(60).u32(static_cast<std::uint32_t>(packedSize));  // block 0
  w.u64(0).u32(0);                                        // block 1, patched below
  std::vector<std::uint8_t> block0(compressBound(256));
  uLongf block0Size = block0.size();
  ASSERT_EQ(compress(block0.data(), &block0Size, content.data(), 256), Z_OK);
  auto bytes = w.take();
  bytes.insert(bytes.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  const std::uint64_t block1At = bytes.size();
  bytes.insert(bytes.end(), block0.begin(), block0.begin() + static_cast<std::ptrdiff_t>(block0Size));
  // The entry of block 1 starts at 36 + 12 = 48: its offset goes there and its size at 56. Both
  // are known only once the stream of block 0 has been appended.
  std::memcpy(bytes.data() + 48, &block1At, 8);
  const auto size1 = static_cast<std::uint32_t>(block0Size);
  std::memcpy(bytes.data() + 56, &size1, 4);

  Source source = sourceOf(bytes);
  input::BZlibFile file(source);
  // Reading block 1 first fills the block buffer with 256 good bytes, which are the ones that must
  // not leak into block 0.
  EXPECT_EQ(bzReadAt(file, 256, 256), slice(content, 0, 256));  // block 1 holds a full block
  try {
    // Byte 0 is among the 200 the stream does yield, yet the read must fail, because a block is
    // accepted whole or not at all.
    bzReadAt(file, 0, 1);
    ADD_FAILURE() << "read a short block";
  } catch (const io::ExpansionError& e) {
    EXPECT_EQ(e.result(), Z_DATA_ERROR);
    EXPECT_STREQ(e.expression(), "ret == 0");
  }
}

// A header may claim blocks of up to 2 GiB and content of up to 4 GiB. A
// claim no stream in the file could inflate to is refused at once; within
// that bound, buffers follow what the blocks really inflate to, and a block
// whose stream cannot yield its size is refused before a buffer grows for it.
TEST(BZlibFile, ClaimedSizesCostOnlyWhatInflates) {
  using vestamar::test::HeapWatch;
  using vestamar::test::writeClaimingVzcs;
  const std::vector<std::uint8_t> oneMebibyte(std::size_t{1} << 20, 'x');
  // One 2 GiB block whose stream is too short to yield the content claimed,
  // while the file as a whole could.
  std::vector<std::uint8_t> shortStream = writeClaimingVzcs(bzSample(300), 1u << 20, 31);
  std::uint32_t compressedSize = 0;
  std::memcpy(&compressedSize, shortStream.data() + vestamar::test::vzcsCompressedSizeOffset(0, 0), 4);
  // Deflate yields at most about 1032 bytes for each compressed byte. This claim is 1000 bytes
  // beyond what the stream can give, while the header and table bytes raise the bound for the
  // whole file above it. So open() succeeds and the read has to refuse.
  const std::uint64_t claimed = std::uint64_t{compressedSize} * 1032 + 1000;
  std::memcpy(shortStream.data() + vestamar::test::VzcsLengthOffset, &claimed, 8);
  struct Case {
    const char* claim;
    std::vector<std::uint8_t> bytes;
    bool opens;
    io::offset_t readableBytes;  // before the first block that cannot inflate
  } cases[] = {
      {"4 GiB in 2 GiB blocks", writeClaimingVzcs(bzSample(300), 0xFFFFFFFF, 31), false, 0},
      {"1 GiB in 1 MiB blocks", writeClaimingVzcs(oneMebibyte, 1u << 30, 20), false, 0},
      {"more than its stream can yield in one 2 GiB block", shortStream, true, 0},
      {"two 1 MiB blocks, the second empty", writeClaimingVzcs(oneMebibyte, (1u << 20) + 1, 20), true, 1u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claim);
    // At 1032 to 1, a file below 16,000 bytes cannot yield more than about 16.5 MB, far under the
    // claims of 1 GiB and 4 GiB.
    ASSERT_LT(c.bytes.size(), 16'000u);
    Source source = sourceOf(c.bytes);
    // Created before the file so that its peak covers open() as well as the reads.
    HeapWatch heap;
    input::BZlibFile file;
    if (!c.opens) {
      EXPECT_THROW(file.open(source), io::Exception);
      EXPECT_EQ(file.length(), 0u);
    } else {
      file.open(source);
      if (c.readableBytes > 0) {
        EXPECT_EQ(bzReadAt(file, 0, c.readableBytes), oneMebibyte);
      }
      try {
        // This byte is the first of the block that cannot inflate: byte 0 in one case, and the
        // byte after the full first MiB in the other.
        bzReadAt(file, c.readableBytes, 1);
        ADD_FAILURE() << "read";
      } catch (const io::ExpansionError& e) {
        EXPECT_EQ(e.result(), Z_DATA_ERROR);
      }
    }
    if (HeapWatch::available()) {
      // Allows one copy of the readable bytes for the block buffer, one for the vector bzReadAt
      // returns, and 1 MiB to spare. Where nothing is readable, the limit is 1 MiB although the
      // header claims blocks of up to 2 GiB.
      EXPECT_LT(heap.peakBytes(), 2 * c.readableBytes + (1u << 20));
    }
  }
}

}  // namespace

/*
 * Checks the common reading interface of input files, using a file over memory. Reads copy
 * little-endian items and advance by exactly their size; a request that does not fit throws and
 * leaves both position and destination as they were. The error object carries the numbers behind
 * the refusal, computed wide enough not to wrap. Later tests cover moving the position, an empty
 * file, and who owns the bytes.
 */
#include "files/input/file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"

namespace {

using Borrowed = input::MemFile<util::op::Noop>;

std::vector<std::uint8_t> sample() {
  vestamar::test::ByteWriter w;
  // The fields start at offsets 0, 1, 3, 7 and 15, so every multi-byte read begins at an unaligned
  // offset.
  w.u8(0xAB).u16(0x1234).u32(0xDEADBEEF).u64(0x0102030405060708ULL).i32(-7);
  return w.take();  // 19 bytes
}

TEST(InputFile, TypedReadsAreLittleEndianAndAdvanceExactly) {
  auto bytes = sample();
  Borrowed file(bytes.data(), static_cast<io::offset_t>(bytes.size()));
  EXPECT_EQ(file.length(), 19u);
  EXPECT_EQ(file.position(), 0u);
  EXPECT_TRUE(file.good());

  std::uint8_t b;
  file.readBytes(&b, 1);
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(file.position(), 1u);
  std::uint16_t h;
  file.readUInt16s(&h, 1);
  EXPECT_EQ(h, 0x1234);
  EXPECT_EQ(file.position(), 3u);
  std::uint32_t w;
  file.readUInt32s(&w, 1);
  EXPECT_EQ(w, 0xDEADBEEFu);
  EXPECT_EQ(file.position(), 7u);
  std::uint64_t q;
  file.readUInt64s(&q, 1);
  EXPECT_EQ(q, 0x0102030405060708ULL);
  EXPECT_EQ(file.position(), 15u);
  std::int32_t s;
  file.readFourByteItems(&s, 1);
  EXPECT_EQ(s, -7);

  // Exactly at the end: no longer good, and a 0-item read still succeeds.
  EXPECT_TRUE(file.atEnd());
  EXPECT_FALSE(file.good());
  EXPECT_FALSE(static_cast<bool>(file));
  EXPECT_NO_THROW(file.readUInt64s(&q, 0));
  EXPECT_EQ(file.position(), 19u);
}

TEST(InputFile, OverrunThrowsAndKeepsThePosition) {
  auto bytes = sample();
  Borrowed file(bytes.data(), 19);
  // Leaves 3 bytes, one fewer than the 4-byte read needs.
  file.seek(16);
  std::array<std::uint8_t, 8> dest{};
  // A recognisable fill, so that even a partial copy of the remaining bytes would be noticed.
  dest.fill(0x55);
  try {
    file.readUInt32s(reinterpret_cast<std::uint32_t*>(dest.data()), 1);
    FAIL() << "no overrun";
  } catch (const io::OverrunError& e) {
    EXPECT_EQ(e.length(), 19u);
    EXPECT_EQ(e.position(), 16u);
    // The request is given in bytes, not items.
    EXPECT_EQ(e.request(), 4u);
    EXPECT_STREQ(e.what(), "");
  }
  EXPECT_EQ(file.position(), 16u);
  for (std::uint8_t v : dest) EXPECT_EQ(v, 0x55);
  // Still usable where it was.
  file.readBytes(dest.data(), 3);
  EXPECT_EQ(dest[0], bytes[16]);
  EXPECT_THROW(file.readBytes(dest.data(), 1), io::OverrunError);
}

// Counts from a file must never pass the check by wrapping the byte count or
// the end position in 32 bits.
TEST(InputFile, HostileCountsThrowWithoutWriting) {
  // The bytes differ from the zeroed destination, so anything written by a wrongly accepted read
  // is visible.
  std::vector<std::uint8_t> bytes(64, 0xEE);
  std::array<std::uint64_t, 4> dest{};  // 32 bytes: room for 8 of 4 bytes

  struct Case {
    const char* name;
    io::offset_t start;
    std::size_t count;
    std::function<void(input::File&, void*, std::size_t)> read;
    std::uint64_t request;
  };
  // These adapters give the typed reads one signature. The count stays a size_t all the way, so it
  // is not narrowed before the file sees it.
  auto u16 = [](input::File& f, void* d, std::size_t n) { f.readUInt16s(static_cast<std::uint16_t*>(d), n); };
  auto u32 = [](input::File& f, void* d, std::size_t n) { f.readUInt32s(static_cast<std::uint32_t*>(d), n); };
  auto u64 = [](input::File& f, void* d, std::size_t n) { f.readUInt64s(static_cast<std::uint64_t*>(d), n); };
  auto i32 = [](input::File& f, void* d, std::size_t n) {
    f.readFourByteItems(static_cast<std::int32_t*>(d), n);
  };
  auto raw = [](input::File& f, void* d, std::size_t n) { f.readBytes(d, n); };
  // Each product or sum would look small if cut to 32 bits: 4 x 0x40000001 = 0x100000004 becomes
  // 4, and 2 + 0xFFFFFFFF = 0x100000001 becomes 1. The last row needs a 64-bit size_t, since the
  // braces reject a narrowing constant.
  const Case cases[] = {
      {"4 x 0x40000001 wraps to 4", 0, 0x40000001u, u32, 0x100000004ULL},
      {"four-byte items likewise", 0, 0x40000001u, i32, 0x100000004ULL},
      {"2 x 0x80000001 wraps to 2", 0, 0x80000001u, u16, 0x100000002ULL},
      {"8 x 0x20000001 wraps to 8", 0, 0x20000001u, u64, 0x100000008ULL},
      {"end position wraps to 1", 2, 0xFFFFFFFFu, raw, 0xFFFFFFFFULL},
      {"count wider than 32 bits", 0, std::size_t{0x100000001ULL}, raw, 0x100000001ULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Borrowed file(bytes.data(), 64);
    file.seek(c.start);
    dest.fill(0);
    try {
      c.read(file, dest.data(), c.count);
      FAIL() << "no overrun";
    } catch (const io::OverrunError& e) {
      EXPECT_EQ(e.request(), c.request);
    }
    EXPECT_EQ(file.position(), c.start);
    for (std::uint64_t v : dest) EXPECT_EQ(v, 0u);
  }
}

TEST(InputFile, SeekAndSkip) {
  auto bytes = sample();
  Borrowed file(bytes.data(), 19);
  // The end itself is a valid position; only 20 and beyond are refused.
  file.seek(19);
  EXPECT_TRUE(file.atEnd());
  try {
    file.seek(20);
    FAIL();
  } catch (const io::OverrunError& e) {
    EXPECT_EQ(e.position(), 19u);
    // For a seek, the request is the target position, whereas for a read it is a byte count.
    EXPECT_EQ(e.request(), 20u);
  }
  EXPECT_EQ(file.position(), 19u);

  file.seek(4);
  file.skip(5);
  EXPECT_EQ(file.position(), 9u);
  // A skip that would wrap round to an earlier place is an overrun.
  try {
    // 9 + 0xFFFFFFFF = 0x100000008, which cut to 32 bits would be 8, one byte back. The error
    // reports the full sum as the target.
    file.skip(0xFFFFFFFFu);
    FAIL();
  } catch (const io::OverrunError& e) {
    EXPECT_EQ(e.request(), 9u + 0xFFFFFFFFULL);
  }
  EXPECT_EQ(file.position(), 9u);
}

TEST(InputFile, EmptyFileIsNotGood) {
  // A null pointer is fine with length 0, because no read of one byte or more gets past the bounds
  // check.
  Borrowed file(nullptr, 0);
  EXPECT_FALSE(file.good());
  EXPECT_TRUE(file.atEnd());
  std::uint8_t b;
  EXPECT_NO_THROW(file.readBytes(&b, 0));
  EXPECT_THROW(file.readBytes(&b, 1), io::OverrunError);
}

TEST(InputFile, OwnedMemoryAndCopies) {
  // Allocated with new[] to match the DeleteArray policy, which hands ownership to the file; the
  // test must not delete it.
  auto* owned = new std::uint8_t[4]{1, 2, 3, 4};
  input::MemFile<util::op::DeleteArray> file(owned, 4);
  std::uint32_t v;
  file.readUInt32s(&v, 1);
  EXPECT_EQ(v, 0x04030201u);
  // A copy would leave two files deleting the same array, so the owning variant has to refuse
  // copying at compile time.
  static_assert(!std::is_copy_constructible_v<input::MemFile<util::op::DeleteArray>>);

  auto bytes = sample();
  Borrowed a(bytes.data(), 19);
  a.seek(7);
  // A borrowing file can be copied: the copy takes over the position, and the bytes vector has to
  // outlive both.
  Borrowed b = a;
  EXPECT_EQ(b.position(), 7u);
  EXPECT_EQ(b.length(), 19u);
}

}  // namespace

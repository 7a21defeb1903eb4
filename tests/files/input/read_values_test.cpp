/*
 * Feeds byte buffers through in-memory files and checks the helpers that read single values,
 * arrays, variable-length integers and short strings. Two promises run through the tests: the
 * bytes are little-endian, and a refused or failed value or array read leaves the position where
 * it began. Array reads must also keep their memory use in line with the data really present,
 * which HeapWatch measures where the build supports it. PositionGuard is tested on its own as the
 * means of going back to a saved position unless told to keep the new one.
 */
#include "files/input/read_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"
#include "support/heap_watch.h"

namespace {

using vestamar::test::ByteWriter;
using vestamar::test::HeapWatch;
using Bytes = std::vector<std::uint8_t>;
using Memory = input::MemFile<util::op::Noop>;

// The two bytes of 0xBEEF differ, so an enum read in the wrong byte order would not compare equal.
enum class Kind : std::uint16_t { kFirst = 1, kSecond = 0xBEEF };

TEST(ReadValue, ReadsEachWidthAndSignLittleEndian) {
  ByteWriter w;
  // Writes 24 bytes in the order they are read below. A read of the wrong width would shift the
  // values after it and leave atEnd() false.
  w.u8(0xFE).i8(-2).u16(0xBEEF).i16(-300).u32(0xDEADBEEF).i32(-70000).u64(0x0123456789ABCDEFull).u16(0xBEEF);
  const Bytes data = w.take();
  Memory file(data.data(), data.size());
  EXPECT_EQ(input::ReadValue<std::uint8_t>(file), 0xFE);
  EXPECT_EQ(input::ReadValue<std::int8_t>(file), -2);
  EXPECT_EQ(input::ReadValue<std::uint16_t>(file), 0xBEEF);
  EXPECT_EQ(input::ReadValue<std::int16_t>(file), -300);
  EXPECT_EQ(input::ReadValue<std::uint32_t>(file), 0xDEADBEEFu);
  EXPECT_EQ(input::ReadValue<std::int32_t>(file), -70000);
  EXPECT_EQ(input::ReadValue<std::uint64_t>(file), 0x0123456789ABCDEFull);
  EXPECT_EQ(input::ReadValue<Kind>(file), Kind::kSecond);
  EXPECT_TRUE(file.atEnd());
}

TEST(ReadValue, AValuePastTheEndMovesNothing) {
  const Bytes data = {1, 2, 3};
  Memory file(data.data(), data.size());
  // Two bytes remain, too few for four. The two-byte read afterwards succeeds and yields bytes 2
  // and 3 as 0x0302, proving that the failed read consumed neither.
  file.seek(1);
  EXPECT_THROW(input::ReadValue<std::uint32_t>(file), io::OverrunError);
  EXPECT_EQ(file.position(), 1u);
  EXPECT_EQ(input::ReadValue<std::uint16_t>(file), 0x0302);
}

TEST(ReadArray, ReadsTheCountAsked) {
  ByteWriter w;
  w.u16(7).u16(0xFFFF).u16(3).u8(9);
  const Bytes data = w.take();
  Memory file(data.data(), data.size());
  // A count of zero gives an empty vector and takes no bytes; the next read still starts at the
  // first item.
  EXPECT_EQ(input::ReadArray<std::uint16_t>(file, 0), std::vector<std::uint16_t>{});
  // The same stored bits are read as signed here, so 0xFFFF becomes -1.
  EXPECT_EQ(input::ReadArray<std::int16_t>(file, 3), (std::vector<std::int16_t>{7, -1, 3}));
  EXPECT_EQ(input::ReadArray<std::uint8_t>(file, 1), Bytes{9});
  EXPECT_TRUE(file.atEnd());
}

// Larger than the first step, so the array is read in several steps that must
// join without a gap or an overlap.
TEST(ReadArray, ReadsLongArraysWhole) {
  std::vector<std::uint32_t> values(100'003);
  // Multiplying by an odd number modulo 2^32 gives each index its own value, so a skipped or
  // repeated stretch cannot go unnoticed. The memcpy below stores them in host order, which
  // matches the file order only on a little-endian machine.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint32_t>(i * 2654435761u);
  Bytes data(values.size() * 4);
  std::memcpy(data.data(), values.data(), data.size());
  Memory file(data.data(), data.size());
  EXPECT_EQ(input::ReadArray<std::uint32_t>(file, values.size()), values);
  EXPECT_TRUE(file.atEnd());
}

// A count from a file that cannot be satisfied is refused before anything is
// allocated for it, the file does not move, and the error reports the request.
TEST(ReadArray, RefusesHostileCountsBeforeAllocating) {
  const Bytes data(10, 0xAB);
  constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();
  constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();
  // The request is count times width, held at the 64-bit maximum when the product does not fit.
  // With a 64-bit size_t, kHuge / 2 + 1 is 2^63, and twice that would wrap to 0 and look like an
  // empty read.
  struct Case {
    const char* fault;
    std::size_t width;
    std::size_t count;
    std::uint64_t request;
  } cases[] = {
      {"one byte past the end", 1, 10, 10},
      {"one item past the end", 2, 5, 10},
      {"count times size past the end", 4, 3, 12},
      {"multiplication overflows for two-byte items", 2, kHuge / 2 + 1, kSaturated},
      {"multiplication overflows for eight-byte items", 8, kHuge / 4, kSaturated},
      {"largest count", 1, kHuge, kHuge},
  };
  std::uint64_t errorBytes = 0;
  {
    // Measures what throwing an OverrunError costs by itself, as the yardstick for the cases
    // below.
    HeapWatch heap;
    try {
      throw io::OverrunError(10, 1, 9);
    } catch (const io::OverrunError&) {
    }
    errorBytes = heap.peakBytes();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Memory file(data.data(), data.size());
    // Leaves nine of the ten bytes, so a request for ten is exactly one too many. It also makes an
    // unmoved position differ from a reset to 0.
    file.seek(1);
    // Started after the file exists, so only the array read and its error are counted.
    HeapWatch heap;
    try {
      switch (c.width) {
        case 1: input::ReadArray<std::uint8_t>(file, c.count); break;
        case 2: input::ReadArray<std::uint16_t>(file, c.count); break;
        case 4: input::ReadArray<std::uint32_t>(file, c.count); break;
        default: input::ReadArray<std::uint64_t>(file, c.count); break;
      }
      ADD_FAILURE() << "read";
    } catch (const io::OverrunError& e) {
      EXPECT_EQ(e.request(), c.request);
      EXPECT_EQ(e.position(), 1u);
    }
    // The thrown error is all the heap holds; the smallest refused array
    // here is 9 bytes, so compare with the error thrown on its own.
    if (HeapWatch::available()) {
      EXPECT_LE(heap.peakBytes(), errorBytes);
    }
    EXPECT_EQ(file.position(), 1u);
  }
}

// A decompressing file claims a length its source may never deliver. This one
// claims 1 GiB and fails after 100 KB; the array read must fail having held
// little more than what really arrived, and leave the position where it was.
class ClaimingFile : public input::File {
 public:
  explicit ClaimingFile(io::offset_t delivers) : delivers_(delivers) { setLength(io::offset_t{1} << 30); }

 protected:
  void rawRead(void* dest, io::offset_t bytes) override {
    // Widened to 64 bits so that the sum cannot wrap and slip under the limit. A request reaching
    // past the limit fails whole, with nothing written to dest.
    if (std::uint64_t{position()} + bytes > delivers_) throw io::ExpansionError(-3);
    std::memset(dest, 0x5A, bytes);
  }

 private:
  io::offset_t delivers_;
};

TEST(ReadArray, MemoryFollowsTheBytesThatArrive) {
  ClaimingFile file(100'000);
  HeapWatch heap;
  EXPECT_THROW(input::ReadArray<std::uint8_t>(file, file.length()), io::ExpansionError);
  // Steps that succeeded before the failure have moved the file, so the array read must put it
  // back to its start.
  EXPECT_EQ(file.position(), 0u);
  if (!HeapWatch::available()) GTEST_SKIP() << "no heap figures in this build";
  // Ten times the 100,000 bytes delivered, which leaves room for a growing vector, yet about a
  // thousandth of the 1 GiB claimed.
  EXPECT_LT(heap.peakBytes(), 1'000'000u);
}

TEST(VarUInt32, ReadsEachLengthAndRefusesWhatNoWriterStores) {
  // Each byte carries seven bits, lowest group first, and its top bit says that another follows:
  // 0xAC, 0x02 is 44 + 2 * 128 = 300. Four bytes fill 28 bits, so the fifth may add only four
  // more; 0x0F fits and 0x10 would set bit 32. Padding with zero groups is accepted within five
  // bytes.
  struct Case {
    const char* name;
    Bytes stored;
    std::uint32_t value;
    std::size_t taken;  // 0: refused as malformed
  } cases[] = {
      {"zero", {0x00, 0x55}, 0, 1},
      {"one byte", {0x7F}, 127, 1},
      {"two bytes", {0xAC, 0x02}, 300, 2},
      {"largest", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x55}, 0xFFFFFFFFu, 5},
      {"padded zero groups", {0x80, 0x80, 0x00}, 0, 3},
      {"bits past 32", {0xFF, 0xFF, 0xFF, 0xFF, 0x10}, 0, 0},
      {"a sixth byte", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Memory file(c.stored.data(), c.stored.size());
    // Starts nonzero so that the zero expected after a refusal has to be written by the call.
    std::uint32_t value = 7;
    EXPECT_EQ(input::ReadVarUInt32(file, value), c.taken);
    EXPECT_EQ(value, c.value);
    // One figure covers both outcomes: on success the trailing 0x55 stays unread, and on refusal
    // the file is back at 0.
    EXPECT_EQ(file.position(), c.taken);
  }
}

TEST(VarUInt32, AFileEndingInsideMovesNothing) {
  const Bytes data = {0x05, 0x80, 0x81};
  Memory file(data.data(), data.size());
  // Skips the complete value 0x05. Both remaining bytes announce a successor, so the data runs out
  // inside the number.
  file.seek(1);
  std::uint32_t value = 7;
  EXPECT_THROW(input::ReadVarUInt32(file, value), io::OverrunError);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(file.position(), 1u);
}

TEST(PositionGuard, PutsTheFileBackUnlessKept) {
  const Bytes data(8, 0);
  Memory file(data.data(), data.size());
  {
    input::PositionGuard guard(file);
    file.seek(6);
  }
  EXPECT_EQ(file.position(), 0u);
  {
    input::PositionGuard guard(file);
    file.seek(5);
    guard.keep();
  }
  EXPECT_EQ(file.position(), 5u);
  // From position 5 of 8 the first read reaches 7 and the second finds one byte where it needs
  // two. The exception skips keep(), so the guard's destructor returns the file to 5, undoing the
  // successful read too.
  try {
    input::PositionGuard guard(file);
    input::ReadValue<std::uint16_t>(file);
    input::ReadValue<std::uint16_t>(file);
    guard.keep();
  } catch (const io::OverrunError&) {
  }
  EXPECT_EQ(file.position(), 5u);
}

TEST(ShortString, ReadsItsLengthThenItsBytes) {
  ByteWriter w;
  // An empty string, a whole one, and one that claims five bytes but has only two.
  w.u16(0).u16(3).text("abc").u16(5).text("ab");
  const Bytes data = w.take();
  Memory file(data.data(), data.size());
  // Old content must be replaced even when the stored string is empty.
  std::string text = "old";
  input::ReadShortString(file, text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(file.position(), 2u);
  input::ReadShortString(file, text);
  EXPECT_EQ(text, "abc");
  EXPECT_THROW(input::ReadShortString(file, text), io::OverrunError);
}

}  // namespace

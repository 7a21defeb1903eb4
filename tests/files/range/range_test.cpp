/*
 * Lays windows over an in-memory file and checks that each behaves like a file of its own:
 * positions count from the window's start, reads stop at its end, and the position is independent
 * of other windows on the same input. Construction validates offset and length against the input,
 * so bad placements fail before any read. The data bytes equal their offsets, so an expected value
 * shows directly which bytes were read.
 */
#include "files/range/range.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"

namespace {

// Values repeat after 256 bytes; the tests stay well below that, so each byte is unique.
std::vector<std::uint8_t> countingBytes(size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

TEST(Range, ConstructionChecksTheRangeAgainstTheInput) {
  auto bytes = countingBytes(16);
  input::MemFile<util::op::Noop> file(bytes.data(), 16);
  // A range must hold at least one byte, so 0+0 is refused although it lies inside the input. The
  // last two rows add up to 1 in 32 bits: a check on the wrapped sum alone would accept them.
  struct Case {
    io::offset_t offset, length;
    bool accepted;
  } cases[] = {
      {0, 16, true},           {15, 1, true},          {4, 12, true},   {0, 0, false},
      {0, 17, false},          {17, 1, false},         {16, 1, false},  {5, 12, false},
      {0xFFFFFFFF, 2, false},  {2, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
    if (c.accepted) {
      input::Range range(file, c.offset, c.length);
      EXPECT_EQ(range.length(), c.length);
      EXPECT_EQ(range.position(), 0u);
      EXPECT_EQ(range.baseOffset(), c.offset);
    } else {
      try {
        input::Range range(file, c.offset, c.length);
        ADD_FAILURE() << "accepted";
      } catch (const input::InvalidRangeError& e) {
        EXPECT_EQ(e.offset(), c.offset);
        EXPECT_EQ(e.length(), c.length);
      }
    }
  }
}

// The placement checks report the texts the rest of the system knows them by.
TEST(Range, PlacementChecksCarryTheirTexts) {
  auto bytes = countingBytes(16);
  input::MemFile<util::op::Noop> file(bytes.data(), 16);
  // The offset is checked first. Offset 16 equals the input length and passes that check, so 16+1
  // is reported by the second one, as is 5+12 with its sum of 17.
  struct Case {
    io::offset_t offset, length;
    const char* expression;
  } cases[] = {
      {17, 1, "offset >= 0 && offset <= input.length()"},
      {0xFFFFFFFF, 2, "offset >= 0 && offset <= input.length()"},
      {16, 1, "length + offset <= input.length()"},
      {5, 12, "length + offset <= input.length()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
    try {
      input::Range range(file, c.offset, c.length);
      ADD_FAILURE() << "accepted";
    } catch (const input::InvalidRangeError& e) {
      EXPECT_STREQ(e.expression(), c.expression);
    }
  }
}

TEST(Range, TypedReadsForwardFromTheBaseOffset) {
  auto bytes = countingBytes(32);
  input::MemFile<util::op::Noop> file(bytes.data(), 32);
  // Covers file bytes 8 to 23.
  input::Range range(file, 8, 16);
  std::uint8_t b = 0;
  range.readBytes(&b, 1);
  EXPECT_EQ(b, 8);
  std::uint16_t h = 0;
  range.readUInt16s(&h, 1);
  EXPECT_EQ(h, 0x0A09);
  // Range position 4 is file byte 12, so the next four bytes are 0x0C to 0x0F, lowest first. The
  // eight-byte read after it takes 0x10 to 0x17 and ends exactly at the range's end.
  range.seek(4);
  std::uint32_t w = 0;
  range.readUInt32s(&w, 1);
  EXPECT_EQ(w, 0x0F0E0D0Cu);
  std::uint64_t q = 0;
  range.readUInt64s(&q, 1);
  EXPECT_EQ(q, 0x1716151413121110u);
  EXPECT_TRUE(range.atEnd());
  range.seek(12);
  std::int32_t item = 0;
  range.readFourByteItems(&item, 1);
  EXPECT_EQ(item, 0x17161514);
}

TEST(Range, ReadsPastTheRangeFailWithoutMoving) {
  auto bytes = countingBytes(32);
  input::MemFile<util::op::Noop> file(bytes.data(), 32);
  input::Range range(file, 8, 8);
  // Four bytes remain and eight are asked for. The input itself has enough, so only the range's
  // own limit can stop the read.
  range.seek(4);
  std::uint32_t words[2] = {};
  try {
    range.readUInt32s(words, 2);
    FAIL() << "read past the range";
  } catch (const io::OverrunError& e) {
    EXPECT_EQ(e.length(), 8u);
    EXPECT_EQ(e.position(), 4u);
    EXPECT_EQ(e.request(), 8u);
  }
  EXPECT_EQ(range.position(), 4u);
  // A count whose byte size does not fit 32 bits must not wrap.
  EXPECT_THROW(range.readUInt64s(nullptr, std::size_t{1} << 61), io::OverrunError);
  // Seeking to the length is allowed and means the end; one further is an error.
  EXPECT_THROW(range.seek(9), io::OverrunError);
  range.seek(8);
  EXPECT_TRUE(range.atEnd());
  // Zero bytes at the end is a valid request, and the null destination is not written to.
  range.readBytes(nullptr, 0);
}

TEST(Range, RangesOfOneInputReadAlternately) {
  auto bytes = countingBytes(32);
  input::MemFile<util::op::Noop> file(bytes.data(), 32);
  // Both ranges read through one file, so each must set the file's position from its own before
  // reading; otherwise the alternating reads would continue where the other left off.
  input::Range low(file, 0, 16), high(file, 16, 16);
  std::uint8_t b = 0;
  for (int i = 0; i < 4; ++i) {
    low.readBytes(&b, 1);
    EXPECT_EQ(b, i);
    high.readBytes(&b, 1);
    EXPECT_EQ(b, 16 + i);
  }
  // The copy takes over position 4, which is file byte 20, and from then on moves separately from
  // the original.
  input::Range copy = high;
  copy.readBytes(&b, 1);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(high.position(), 4u);
}

TEST(Range, WithoutInputEveryReadFails) {
  input::Range range;
  EXPECT_EQ(range.length(), 0u);
  EXPECT_FALSE(range.good());
  std::uint8_t b = 0;
  // Unlike a range with an input, one without fails even for zero bytes, so the input check comes
  // before the size is considered.
  EXPECT_THROW(range.readBytes(&b, 0), input::UnsetInputError);
  EXPECT_THROW(range.readBytes(&b, 1), input::UnsetInputError);
}

}  // namespace

/*
 * Checks the bytes a ByteWriter lays down: number byte order, text padding, and slots reserved
 * first and filled in once their values are known.
 */
#include "support/byte_writer.h"

#include <gtest/gtest.h>

using vestamar::test::ByteWriter;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteWriter, IntegersAreLittleEndian) {
  ByteWriter w;
  w.u8(0x01).u16(0x0302).u32(0x07060504).u64(0x0F0E0D0C0B0A0908).i16(-2).i32(-1);
  EXPECT_EQ(w.data(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  ByteWriter be;
  be.u16be(0x0102).u32be(0x03040506);
  EXPECT_EQ(be.data(), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(ByteWriter, TextLayouts) {
  ByteWriter w;
  // A name longer than its field is cut, with no zero after it: "toolong" in 3 gives t, o, o.
  w.tag("VEFS").utf16(u"Aé").utf16(u"B", true).fixedName("ab", 4).fixedName("toolong", 3).fixedName16(u"x", 2);
  EXPECT_EQ(w.data(), (Bytes{'V', 'E', 'F', 'S', 'A', 0, 0xE9, 0, 'B', 0, 0, 0, 'a', 'b', 0, 0, 't', 'o', 'o',
                             'x', 0, 0, 0}));
  EXPECT_THROW(w.tag("RIF"), std::invalid_argument);
}

TEST(ByteWriter, SlotsArePatchedLater) {
  ByteWriter w;
  auto length = w.slot32();
  auto offset = w.slot16();
  w.u8(0xAA).align(4);
  w.patchHere(offset);
  w.u32(0);
  w.patch(length, w.size());
  EXPECT_EQ(w.data(), (Bytes{12, 0, 0, 0, 8, 0, 0xAA, 0, 0, 0, 0, 0}));
  // Four bytes from offset 10 would end at 14, past the 12 written.
  EXPECT_THROW(w.patch(ByteWriter::Slot{10, 4}, 1), std::out_of_range);
}

/*
 * Checks ReadLogFont on records written field by field: five sizes, 16 bits wide in versions 1 and
 * 2 and 32 bits in version 3, then eight single bytes and a 32-byte face name.
 */
#include "files/riff/record_readers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "support/byte_writer.h"

namespace {

using vestamar::test::ByteWriter;

void writeFontTail(ByteWriter& w, std::string_view face) {
  // The bytes count from 1 to 8 so that a field read from the wrong place shows: lfItalic must be
  // 1 and lfPitchAndFamily 8.
  for (std::uint8_t b = 1; b <= 8; ++b) w.u8(b);
  w.fixedName(face, 32);
}

TEST(LogFont, OldVersionsStoreSixteenBitSizes) {
  ByteWriter w;
  w.i16(-12).i16(0).i16(900).i16(-1).i16(700);
  writeFontTail(w, "Times");
  auto data = w.take();
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  LOGFONT font;
  ReadLogFont(font, file, 2);
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfEscapement, 900);
  EXPECT_EQ(font.lfOrientation, -1);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfPitchAndFamily, 8);
  EXPECT_STREQ(font.lfFaceName, "Times");
  EXPECT_TRUE(file.position() == data.size());
}

TEST(LogFont, LaterVersionsStoreThirtyTwoBitSizes) {
  ByteWriter w;
  // -70000 does not fit in 16 bits, so a reader using the old width would fail here.
  w.i32(-70000).i32(1).i32(2).i32(3).i32(400);
  writeFontTail(w, "SBL Hebrew");
  auto data = w.take();
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  LOGFONT font;
  ReadLogFont(font, file, 3);
  EXPECT_EQ(font.lfHeight, -70000);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_STREQ(font.lfFaceName, "SBL Hebrew");
}

TEST(LogFont, FaceNameWithoutTerminatorIsCut) {
  ByteWriter w;
  w.zeros(10);
  // The letters fill all 32 bytes; the last gives way to the terminator, which leaves 31.
  writeFontTail(w, std::string(32, 'F'));
  auto data = w.take();
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  LOGFONT font;
  ReadLogFont(font, file, 1);
  EXPECT_EQ(std::strlen(font.lfFaceName), 31u);
}

TEST(LogFont, TruncatedRecordThrows) {
  ByteWriter w;
  // These 49 bytes are one short of the 50 a version 2 record takes.
  w.zeros(10 + 8 + 31);
  auto data = w.take();
  input::MemFile<util::op::Noop> file(data.data(), data.size());
  LOGFONT font;
  EXPECT_THROW(ReadLogFont(font, file, 2), io::OverrunError);
}

}  // namespace

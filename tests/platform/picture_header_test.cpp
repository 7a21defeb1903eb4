/*
 * Builds small JPEG and TIFF files in memory and compares the size read from their headers with
 * the expected one. SizeOf folds format, width and height, or a refusal, into one string, so a
 * single comparison covers both outcomes.
 */
#include "platform/view/picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/picture_writer.h"

namespace {

using vestamar::test::JpegFramePayload;
using vestamar::test::JpegWriter;
using vestamar::test::TiffEntry;
using vestamar::test::TiffWithEntries;

std::string SizeOf(const std::vector<std::uint8_t>& bytes) {
  const auto header = platform::readPictureHeader({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()});
  if (!header) return "refused";
  return std::string(header->format) + " " + std::to_string(header->width) + "x" + std::to_string(header->height);
}

// The size is read where the decoder reads it; a picture the decoder would
// read another size of, or refuse, is refused.
TEST(PictureHeader, SizesAreReadAsTheDecoderReadsThem) {
  // In the stuffed case, taking FF 00 for a segment would read 00 15 as a length of 21 and skip
  // into the real frame behind it. The reader has to report 20000x20000, not the harmless-looking
  // 1x1 that follows.
  struct Case {
    const char* what;
    // TIFF entries are given as tag, type, count and value, with 256 for width and 257 for height.
    // A repeated tag is refused even when the values differ, as 16000 and 1 do, because two
    // readers could each pick another one.
    std::vector<std::uint8_t> bytes;
    const char* expected;
  } cases[] = {
      {"JPEG", JpegWriter().frame(7, 5).scan().end().take(), "jpeg 7x5"},
      {"JPEG: a stuffed FF 00 is no segment, so the frame after it counts, not the one in the next segment",
       JpegWriter().raw({0xFF, 0x00, 0x00, 0x15}).frame(20000, 20000).segment(0xE0, JpegFramePayload(1, 1)).scan().end().take(),
       "jpeg 20000x20000"},
      {"JPEG: garbage and fill bytes before a marker", JpegWriter().raw({0x12, 0x34, 0xFF, 0xFF}).frame(3, 2).scan().end().take(),
       "jpeg 3x2"},
      {"JPEG: a frame inside an application segment is data",
       JpegWriter().segment(0xE1, JpegFramePayload(9000, 9000)).frame(3, 2).scan().end().take(), "jpeg 3x2"},
      {"JPEG: two frames", JpegWriter().frame(3, 2).frame(1, 1).scan().end().take(), "refused"},
      {"JPEG: a second frame after the scan", JpegWriter().frame(3, 2).scan().frame(9000, 9000).end().take(), "refused"},
      {"JPEG: a frame after the end is never read", JpegWriter().frame(3, 2).scan().end().frame(9000, 9000).take(),
       "jpeg 3x2"},
      {"JPEG: a marker the decoder does not know, before the scan", JpegWriter().segment(0xF3, {1, 2}).frame(3, 2).scan().end().take(),
       "refused"},
      {"JPEG: a scan before the frame", JpegWriter().scan().frame(3, 2).end().take(), "refused"},
      {"TIFF", TiffWithEntries({{256, 4, 1, 4}, {257, 3, 1, 2}}, 8), "tiff 4x2"},
      {"TIFF: width twice", TiffWithEntries({{256, 4, 1, 16000}, {257, 4, 1, 1}, {256, 3, 1, 1}}, 1), "refused"},
      {"TIFF: height twice", TiffWithEntries({{256, 4, 1, 1}, {257, 4, 1, 16000}, {257, 3, 1, 1}}, 1), "refused"},
      {"TIFF: a width of two values", TiffWithEntries({{256, 3, 2, 1}, {257, 3, 1, 1}}, 1), "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SizeOf(c.bytes), c.expected);
  }
}

}  // namespace

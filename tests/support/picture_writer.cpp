/*
 * Assembles small JPEG and TIFF byte streams by hand. The JPEG methods append to one buffer in
 * call order and return the writer for chaining; nothing checks that the order of markers makes
 * sense. The TIFF is built in one go, with its strip offset worked out before any byte is written.
 */
#include "support/picture_writer.h"

#include <utility>

#include "support/byte_writer.h"

namespace vestamar::test {

JpegWriter::JpegWriter() : bytes_{0xFF, 0xD8} {}

JpegWriter& JpegWriter::raw(std::vector<std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

JpegWriter& JpegWriter::segment(std::uint8_t marker, const std::vector<std::uint8_t>& payload) {
  // The length counts its own two bytes but not the marker: the 9-byte frame payload gives 11,
  // stored as 00 0B.
  const std::size_t length = payload.size() + 2;
  bytes_.insert(bytes_.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  bytes_.insert(bytes_.end(), payload.begin(), payload.end());
  return *this;
}

std::vector<std::uint8_t> JpegFramePayload(std::uint16_t width, std::uint16_t height) {
  // Precision, height, width, one component: id 1, sampling 1x1, table 0.
  return {8,    static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
          static_cast<std::uint8_t>(width), 1, 1, 0x11, 0};
}

JpegWriter& JpegWriter::frame(std::uint16_t width, std::uint16_t height) {
  return segment(0xC0, JpegFramePayload(width, height));
}

JpegWriter& JpegWriter::scan() {
  std::vector<std::uint8_t> table(65, 1);
  table[0] = 0;  // 8-bit table 0
  segment(0xDB, table);
  segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
  return raw({0x00, 0x00, 0x00, 0x00});
}

JpegWriter& JpegWriter::end() { return raw({0xFF, 0xD9}); }

std::vector<std::uint8_t> TiffWithEntries(const std::vector<TiffEntry>& entries, std::uint32_t stripBytes) {
  std::vector<TiffEntry> all = entries;
  const auto count = static_cast<std::uint32_t>(all.size() + 7);
  // Header, entry count, 12 bytes per entry and the next-directory offset precede the strip: with
  // two entries given, count is 9 and the strip starts at 122.
  const std::uint32_t stripAt = 8 + 2 + count * 12 + 4;
  // Width and height are not among these tags, so the picture has them only if the caller passes
  // them.
  all.insert(all.end(), {{258, 3, 1, 8},
                         {259, 3, 1, 1},
                         {262, 3, 1, 1},
                         {273, 4, 1, stripAt},
                         {277, 3, 1, 1},
                         {278, 4, 1, 0xFFFFFFFF},
                         {279, 4, 1, stripBytes}});
  ByteWriter w;
  w.text("II").u16(42).u32(8).u16(static_cast<std::uint16_t>(count));
  for (const TiffEntry& e : all) {
    w.u16(e.tag).u16(e.type).u32(e.count);
    // A SHORT fills the first half of the four-byte value field, and two zero bytes pad the rest.
    if (e.type == 3)
      w.u16(static_cast<std::uint16_t>(e.value)).u16(0);
    else
      w.u32(e.value);
  }
  w.u32(0).zeros(stripBytes);
  return w.take();
}

}  // namespace vestamar::test

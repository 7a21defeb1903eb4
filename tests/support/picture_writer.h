// Pictures whose headers say one thing and whose bytes may say another, for
// the tests of the header reader and the picture decoder: only the parts
// that carry sizes are real.
#pragma once

#include <cstdint>
#include <vector>

namespace vestamar::test {

// A JPEG written marker by marker, starting with SOI.
class JpegWriter {
 public:
  JpegWriter();
  // Bytes as they stand (garbage, fill bytes, stuffed FF 00).
  JpegWriter& raw(std::vector<std::uint8_t> bytes);
  // A segment: FF, the marker, the big-endian length (2 + payload), payload.
  JpegWriter& segment(std::uint8_t marker, const std::vector<std::uint8_t>& payload);
  // A baseline frame header (SOF0) of one 8-bit component.
  JpegWriter& frame(std::uint16_t width, std::uint16_t height);
  // A quantisation table of ones, a scan header of the one component and a
  // few bytes of scan data.
  JpegWriter& scan();
  JpegWriter& end();  // EOI
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The payload of a baseline frame header, for hiding one inside another
// segment.
std::vector<std::uint8_t> JpegFramePayload(std::uint16_t width, std::uint16_t height);

struct TiffEntry {
  std::uint16_t tag;
  std::uint16_t type;  // 3 SHORT, 4 LONG
  std::uint32_t count;
  std::uint32_t value;
};

// A little-endian TIFF: its first directory holds `entries` in the order
// given, followed by the tags of an uncompressed 8-bit grey picture whose one
// strip of `stripBytes` bytes follows the directory.
std::vector<std::uint8_t> TiffWithEntries(const std::vector<TiffEntry>& entries, std::uint32_t stripBytes);

}  // namespace vestamar::test

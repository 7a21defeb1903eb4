// Where each format keeps its size (offsets from the start of the data;
// BE/LE: byte order):
//
// | format | signature                | size                                          |
// |--------|--------------------------|-----------------------------------------------|
// | PNG    | 89 50 4E 47 0D 0A 1A 0A  | IHDR chunk at 8: width BE32 at 16, height at 20 |
// |        |                          | (and every chunk whole up to IEND)             |
// | GIF    | "GIF87a" or "GIF89a"     | screen width LE16 at 6, height LE16 at 8      |
// | BMP    | "BM"                     | pixel offset LE32 at 10; info header size LE32 |
// |        |                          | at 14 (12, 16, 40, 52, 56, 64, 108 or 124); 12:|
// |        |                          | LE16 width at 18, height at 20; else LE32 width|
// |        |                          | at 18, height at 22 (negative: top down), and  |
// |        |                          | from 40 on colours used LE32 at 46 (<= 256)    |
// | JPEG   | FF D8                    | segments FF m LL LL ...; the one frame segment |
// |        |                          | (SOFn) holds height BE16 at 5, width BE16 at 7 |
// | TIFF   | "II*\0" or "MM\0*"       | first IFD at u32 4: count u16, 12-byte entries |
// |        |                          | tag u16, type u16, count u32, value; tags 256  |
// |        |                          | (width) and 257 (height) once each, SHORT or   |
// |        |                          | LONG, count 1                                  |
#include "platform/view/picture_header.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

class Reader {
 public:
  explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
  bool has(std::size_t offset, std::size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
  unsigned byte(std::size_t offset) const { return std::to_integer<unsigned>(bytes_[offset]); }
  std::uint32_t be16(std::size_t o) const { return (byte(o) << 8) | byte(o + 1); }
  std::uint32_t le16(std::size_t o) const { return byte(o) | (byte(o + 1) << 8); }
  std::uint32_t be32(std::size_t o) const { return (be16(o) << 16) | be16(o + 2); }
  std::uint32_t le32(std::size_t o) const { return le16(o) | (le16(o + 2) << 16); }
  bool startsWith(const char* signature, std::size_t n) const {
    return has(0, n) && std::memcmp(bytes_.data(), signature, n) == 0;
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::span<const std::byte> bytes_;
};

// The chunks (length BE32, type, data, CRC) must run whole up to IEND: the
// decoder would otherwise hand back a picture with rows never written.
bool PngChunksComplete(const Reader& in) {
  std::size_t at = 8;
  while (in.has(at, 8)) {
    const std::uint32_t length = in.be32(at);
    const std::uint32_t type = in.be32(at + 4);
    if (!in.has(at + 8, std::size_t{length} + 4)) return false;
    if (type == 0x49454E44) return true;  // "IEND"
    at += 12 + std::size_t{length};
  }
  return false;
}

std::optional<PictureHeader> Png(const Reader& in) {
  if (!in.has(0, 24) || in.be32(12) != 0x49484452) return std::nullopt;  // "IHDR"
  if (!PngChunksComplete(in)) return std::nullopt;
  return PictureHeader{"png", in.be32(16), in.be32(20)};
}

std::optional<PictureHeader> Gif(const Reader& in) {
  if (!in.has(0, 10)) return std::nullopt;
  return PictureHeader{"gif", in.le16(6), in.le16(8)};
}

bool IsBmpInfoHeaderSize(std::uint32_t size) {
  switch (size) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}

// Decoders size their buffers from the info header's own size, the offset of
// the pixels and the colour count: each must fit the data.
std::optional<PictureHeader> Bmp(const Reader& in) {
  if (!in.has(0, 18)) return std::nullopt;
  const std::uint32_t infoSize = in.le32(14);
  if (!IsBmpInfoHeaderSize(infoSize) || !in.has(14, infoSize) || in.le32(10) > in.size()) return std::nullopt;
  if (infoSize == 12) return PictureHeader{"bmp", in.le16(18), in.le16(20)};
  if (infoSize >= 40 && in.le32(46) > 256) return std::nullopt;
  const auto width = static_cast<std::int32_t>(in.le32(18));
  const auto height = static_cast<std::int32_t>(in.le32(22));
  if (width < 0 || height == INT32_MIN) return std::nullopt;
  return PictureHeader{"bmp", static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(height))};
}

bool IsFrameMarker(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers the decoder reads a length-prefixed segment for and skips or uses:
// tables, restart interval, line count, application data and comments.
bool IsSegmentMarker(unsigned marker) {
  return marker == 0xC4 || marker == 0xCC || (marker >= 0xDA && marker <= 0xDD) || (marker >= 0xE0 && marker <= 0xEF) ||
         marker == 0xFE;
}

// The markers are found the way the decoder finds them: bytes other than FF
// before a marker, FF fill bytes and stuffed FF 00 pairs are skipped, so the
// entropy-coded data after each scan is passed over too. The decoder stops on
// a second frame header, so one is refused here rather than trusting either
// size; so is a marker it does not know before the first scan, while after
// it the decoder stops there with the frame's size.
std::optional<PictureHeader> Jpeg(const Reader& in) {
  std::optional<PictureHeader> frame;
  bool scanned = false;
  std::size_t at = 2;
  while (true) {
    while (at < in.size() && in.byte(at) != 0xFF) ++at;
    while (at < in.size() && in.byte(at) == 0xFF) ++at;
    if (at >= in.size()) return frame;  // a picture cut short decodes what it has
    const unsigned marker = in.byte(at++);
    if (marker == 0x00) continue;                                           // stuffed FF 00
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9) return frame;
    if (!IsFrameMarker(marker) && !IsSegmentMarker(marker)) return scanned ? frame : std::nullopt;
    if (!in.has(at, 2) || in.be16(at) < 2) return scanned ? frame : std::nullopt;
    const std::size_t length = in.be16(at);
    if (IsFrameMarker(marker)) {
      if (frame || length < 8 || !in.has(at, 7)) return std::nullopt;
      frame = PictureHeader{"jpeg", in.be16(at + 5), in.be16(at + 3)};
    } else if (marker == 0xDA) {
      if (!frame) return std::nullopt;  // a scan before any frame
      scanned = true;
    }
    at += length;
  }
}

std::optional<PictureHeader> Tiff(const Reader& in, bool bigEndian) {
  auto u16 = [&](std::size_t o) { return bigEndian ? in.be16(o) : in.le16(o); };
  auto u32 = [&](std::size_t o) { return bigEndian ? in.be32(o) : in.le32(o); };
  const std::size_t ifd = u32(4);
  if (!in.has(ifd, 2)) return std::nullopt;
  const std::size_t count = u16(ifd);
  if (!in.has(ifd + 2, count * 12)) return std::nullopt;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd + 2 + i * 12;
    const unsigned tag = u16(entry);
    if (tag != 256 && tag != 257) continue;
    // The decoder keeps one of two values, which one depends on its version.
    if ((tag == 256 ? width : height).has_value()) return std::nullopt;
    if (u32(entry + 4) != 1) return std::nullopt;
    const unsigned type = u16(entry + 2);
    std::uint32_t value = 0;
    if (type == 3) {
      value = u16(entry + 8);
    } else if (type == 4) {
      value = u32(entry + 8);
    } else {
      return std::nullopt;
    }
    (tag == 256 ? width : height) = value;
  }
  if (!width || !height) return std::nullopt;
  return PictureHeader{"tiff", *width, *height};
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::byte> bytes) {
  const Reader in(bytes);
  if (in.startsWith("\x89PNG\r\n\x1A\n", 8)) return Png(in);
  if (in.startsWith("GIF87a", 6) || in.startsWith("GIF89a", 6)) return Gif(in);
  if (in.startsWith("BM", 2)) return Bmp(in);
  if (in.startsWith("\xFF\xD8", 2)) return Jpeg(in);
  if (in.startsWith("II*\0", 4)) return in.has(0, 8) ? Tiff(in, false) : std::nullopt;
  if (in.startsWith("MM\0*", 4)) return in.has(0, 8) ? Tiff(in, true) : std::nullopt;
  return std::nullopt;
}

}  // namespace platform

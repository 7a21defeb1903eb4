// The format and pixel size a picture claims in its header, read before any
// decoder sees the bytes, so that a picture too large to hold is refused
// before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct PictureHeader {
  const char* format;  // the gdk-pixbuf loader name: "png", "jpeg", "gif", "bmp", "tiff"
  std::uint32_t width;
  std::uint32_t height;
  std::uint64_t pixels() const { return std::uint64_t{width} * height; }
};

// None for data that is no picture of these formats, whose header is cut,
// or (PNG) whose chunks end before the last one.
std::optional<PictureHeader> readPictureHeader(std::span<const std::byte> bytes);

}  // namespace platform

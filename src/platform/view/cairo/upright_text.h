// A line of text drawn upright as a picture: the text runs from the bottom of
// the picture to its top, the tops of its letters to the left, on a clear
// background. The picture is as wide as the line is high and as high as the
// line is long. Safe from any thread (each thread measures with its own
// Pango font map); no Cairo header here, so callers need not link the image
// backend's include folders.
//
//   std::optional<std::vector<std::uint8_t>> png = platform::uprightTextPng("John 3");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct UprightTextStyle {
  // Fontconfig families in order of choice.
  std::string families = "Helvetica,Liberation Sans,DejaVu Sans,sans-serif";
  double pixelSize = 11;  // one point a pixel
  double grey = 0.388;    // the text's red, green and blue; opaque
};

// The longest side of a picture (Cairo's limit for an image surface).
inline constexpr int kMaxPictureSide = 32767;

// The PNG of the picture; nothing when the line would be longer than
// kMaxPictureSide pixels or the picture cannot be made. An empty text gives
// a picture one pixel high.
std::optional<std::vector<std::uint8_t>> uprightTextPng(std::string_view utf8, const UprightTextStyle& style = {});

}  // namespace platform

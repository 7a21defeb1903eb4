/*
 * Compares a Cairo image surface with a committed PNG pixel by pixel and answers with a message,
 * which is empty for a match. The update switch is asked first, so an updating run writes the
 * golden and compares nothing. Otherwise the golden must exist, load and have the picture's size
 * before any pixel is read. GoldenPngPath builds a path to pass in.
 */
#include "support/golden_png.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "support/golden_text.h"

namespace vestamar::test {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The pixel as 0xRRGGBBAA, premultiplied colour made straight.
std::uint32_t StraightRgba(std::uint32_t argb) {
  const unsigned a = argb >> 24;
  // Half of alpha is added before the division to round to the nearest value: with alpha 128 a
  // stored 64 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and holds no colour, so
  // it gives 0. The cap holds a colour stored above its alpha at 255.
  auto straight = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
  return (straight((argb >> 16) & 0xFF) << 24) | (straight((argb >> 8) & 0xFF) << 16) | (straight(argb & 0xFF) << 8) |
         a;
}

const std::uint32_t* Row(cairo_surface_t* surface, int y) {
  // The stride counts bytes and may be more than width * 4, so the offset is added before the cast
  // to pixels.
  return reinterpret_cast<const std::uint32_t*>(
      cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

}  // namespace

std::string GoldenPngMismatch(const std::filesystem::path& golden, cairo_surface_t* actual,
                              const PngTolerance& tolerance) {
  // Finishes pending drawing, so that the pixel memory read below is up to date.
  cairo_surface_flush(actual);
  if (UpdatingGoldens()) {
    std::filesystem::create_directories(golden.parent_path());
    if (cairo_surface_write_to_png(actual, golden.c_str()) != CAIRO_STATUS_SUCCESS) {
      return "cannot write the golden " + golden.string();
    }
    return {};
  }
  if (!std::filesystem::exists(golden)) {
    return "no golden " + golden.string() + ": run scripts/update-goldens and look at it";
  }
  const Surface expected(cairo_image_surface_create_from_png(golden.c_str()));
  // Cairo answers a failed load with an error surface, not null, so only the status tells.
  if (cairo_surface_status(expected.get()) != CAIRO_STATUS_SUCCESS) return "unreadable golden " + golden.string();
  const int width = cairo_image_surface_get_width(expected.get());
  const int height = cairo_image_surface_get_height(expected.get());
  if (width != cairo_image_surface_get_width(actual) || height != cairo_image_surface_get_height(actual)) {
    return golden.string() + " is " + std::to_string(width) + "x" + std::to_string(height) + ", the picture " +
           std::to_string(cairo_image_surface_get_width(actual)) + "x" +
           std::to_string(cairo_image_surface_get_height(actual));
  }
  const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
  // Alpha is compared only where it is stored with the colour.
  static constexpr int kColourShifts[] = {24, 16, 8};
  static constexpr int kStoredShifts[] = {24, 16, 8, 0};
  const std::span<const int> shifts =
      tolerance.premultiplied ? std::span<const int>(kStoredShifts) : std::span<const int>(kColourShifts);
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* want = Row(expected.get(), y);
    const std::uint32_t* got = Row(actual, y);
    for (int x = 0; x < width; ++x) {
      // Premultiplied: ARGB as stored. Else 0xRRGGBBAA, the golden's pixels
      // opaque, so that premultiplied is straight there.
      const std::uint32_t expectedPixel = tolerance.premultiplied ? want[x] : (want[x] << 8) | (want[x] >> 24);
      const std::uint32_t actualPixel = tolerance.premultiplied ? got[x] : StraightRgba(got[x]);
      for (int shift : shifts) {
        if (std::abs(channel(expectedPixel, shift) - channel(actualPixel, shift)) > tolerance.channel) {
          ++differing;
          // A pixel counts once, however many of its channels are off.
          break;
        }
      }
    }
  }
  // The division rounds down: at one in 200 a 100x50 picture may have 25 pixels off, and one of
  // fewer than 200 pixels none. oneIn must not be 0.
  if (differing <= static_cast<long>(width) * height / tolerance.oneIn) return {};
  return std::to_string(differing) + " pixels differ from " + golden.string();
}

std::filesystem::path GoldenPngPath(std::string_view area, std::string_view name) {
  return std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / area / "golden" / (std::string(name) + ".png");
}

}  // namespace vestamar::test

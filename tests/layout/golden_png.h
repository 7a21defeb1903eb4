// Compares what a Cairo view drew with a golden PNG in
// tests/data/layout/golden: every channel within a tolerance, but for a few
// pixels of antialiased edges. A missing golden is written and the test
// fails, so a new one is looked at before it is kept; VESTAMAR_UPDATE_GOLDENS
// rewrites it.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/view/cairo/cairo_handles.h"
#include "platform/view/cairo/cairo_host_view.h"

namespace layout_testing {

inline std::filesystem::path GoldenPngFolder() {
  return std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "layout" / "golden";
}

inline void ExpectMatchesGolden(const platform::CairoHostView& view, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = GoldenPngFolder();
  const fs::path path = folder / (name + ".png");
  if (std::getenv("VESTAMAR_UPDATE_GOLDENS") != nullptr) {
    fs::create_directories(folder);
    view.writePng(path);
    return;
  }
  if (!fs::exists(path)) {
    fs::create_directories(folder);
    view.writePng(path);
    FAIL() << "golden written, look at it and run again: " << path;
  }
  platform::detail::CairoSurface golden(cairo_image_surface_create_from_png(path.c_str()));
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(golden.get())) << path;
  const int width = cairo_image_surface_get_width(golden.get());
  const int height = cairo_image_surface_get_height(golden.get());
  ASSERT_EQ(width, cairo_image_surface_get_width(view.surface()));
  ASSERT_EQ(height, cairo_image_surface_get_height(view.surface()));
  const unsigned char* data = cairo_image_surface_get_data(golden.get());
  const int stride = cairo_image_surface_get_stride(golden.get());
  constexpr int kTolerance = 24;
  // Channels of 0xRRGGBBAA.
  const auto channel = [](std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      // Golden pixels are opaque, so premultiplied is straight.
      const std::uint32_t argb = row[x];
      const std::uint32_t expected = (argb << 8) | (argb >> 24);
      const std::uint32_t actual = view.pixelRgba(x, y);
      for (int shift : {24, 16, 8}) {
        if (std::abs(channel(expected, shift) - channel(actual, shift)) > kTolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_LE(differing, width * height / 200) << name << ": " << differing << " pixels differ";
}

}  // namespace layout_testing

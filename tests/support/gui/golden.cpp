/*
 * Checks pictures inside GoogleTest cases and reports through its assertions, not a return value.
 * ExpectSurfaceMatchesGolden saves the actual picture, then rewrites the golden or compares with
 * it; ExpectPixbufMatchesSurface compares two pictures in memory. Both judge a pixel by its worst
 * colour channel and count those that are off. A failed ASSERT leaves only the function it is in,
 * so the calling test goes on.
 */
#include "support/gui/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace vestamar::gui {
namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

fs::path GoldenFolder() { return fs::path(VESTAMAR_GUI_GOLDEN_DIR); }

fs::path ArtifactFolder() {
  const char* folder = std::getenv("VESTAMAR_GUI_ARTIFACTS");
  // The environment's folder goes before the built-in one. It is made at each call, so callers can
  // write into it at once.
  fs::path path = folder != nullptr ? fs::path(folder) : fs::path(VESTAMAR_GUI_ARTIFACTS_DIR);
  fs::create_directories(path);
  return path;
}

// 0xAARRGGBB of an image surface's pixel, unpremultiplied for opaque pixels.
std::uint32_t Pixel(cairo_surface_t* surface, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
}

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  // Covers red, green and blue and leaves alpha out. The largest difference counts, not the sum:
  // 0x102030 against 0x122530 gives 5.
  for (int shift : {16, 8, 0}) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

}  // namespace

void ExpectSurfaceMatchesGolden(cairo_surface_t* actual, const std::string& name, Strictness strictness) {
  cairo_surface_flush(actual);
  const fs::path golden = GoldenFolder() / (name + ".png");
  const fs::path artifact = ArtifactFolder() / (name + ".actual.png");
  // Written before any check, so the picture can be looked at even when the golden is missing or
  // has another size.
  cairo_surface_write_to_png(actual, artifact.c_str());
  const char* update = std::getenv("VESTAMAR_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(actual, golden.c_str()));
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden " << golden << ": run scripts/update-goldens and look at it";
  Surface expected(cairo_image_surface_create_from_png(golden.c_str()));
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(expected.get()));
  const int width = cairo_image_surface_get_width(actual);
  const int height = cairo_image_surface_get_height(actual);
  ASSERT_EQ(width, cairo_image_surface_get_width(expected.get())) << name;
  ASSERT_EQ(height, cairo_image_surface_get_height(expected.get())) << name;
  const int tolerance = strictness == Strictness::kEngine ? 1 : 24;
  // A window of 800x600 may have 480000 / 50 = 9600 pixels off. The cast comes first, so the
  // product is computed as a long.
  const long allowed = strictness == Strictness::kEngine ? 0 : static_cast<long>(width) * height / 50;
  Surface diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  unsigned char* diffData = cairo_image_surface_get_data(diff.get());
  const int diffStride = cairo_image_surface_get_stride(diff.get());
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    auto* diffRow = reinterpret_cast<std::uint32_t*>(diffData + y * diffStride);
    for (int x = 0; x < width; ++x) {
      const bool off = ChannelDistance(Pixel(actual, x, y), Pixel(expected.get(), x, y)) > tolerance;
      differing += off ? 1 : 0;
      // Opaque red marks a pixel that is off, opaque white one that is within the tolerance.
      diffRow[x] = off ? 0xFFFF0000u : 0xFFFFFFFFu;
    }
  }
  // The pixels were written past Cairo, which has to be told before it uses the surface again.
  cairo_surface_mark_dirty(diff.get());
  if (differing > allowed) {
    cairo_surface_write_to_png(diff.get(), (ArtifactFolder() / (name + ".diff.png")).c_str());
  }
  EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ; see " << ArtifactFolder();
}

void ExpectPixbufMatchesSurface(GdkPixbuf* picture, cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);
  // The surface may be larger than the picture; only the part from its top left corner is
  // compared.
  ASSERT_LE(width, cairo_image_surface_get_width(surface));
  ASSERT_LE(height, cairo_image_surface_get_height(surface));
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const guchar* data = gdk_pixbuf_read_pixels(picture);
  long differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Steps by the picture's own channel count, so a fourth alpha byte is passed over and never
      // read.
      const guchar* p = data + y * stride + x * channels;
      // The bytes come as red, green, blue and are put together in the order Pixel gives, so that
      // the shifts in ChannelDistance meet the same colours.
      const std::uint32_t onScreen = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      differing += ChannelDistance(onScreen, Pixel(surface, x, y)) > 1 ? 1 : 0;
    }
  }
  EXPECT_EQ(0, differing) << "pixels on screen differ from the backing store";
}

}  // namespace vestamar::gui

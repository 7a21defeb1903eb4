// The picture golden follows the text golden's rule: only
// VESTAMAR_UPDATE_GOLDENS=1 writes a golden, whatever else the variable
// holds, and a missing golden fails; a compare allows antialiased edges but
// not a changed picture.
#include "support/golden_png.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/files.h"
#include "support/temp_home.h"

namespace {

using vestamar::test::GoldenPngMismatch;

// Surfaces are freed when their owner goes out of scope, also where a failed ASSERT leaves the
// test early.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An opaque picture of one colour with a square of another, `inset` pixels
// from the edges.
Surface Picture(int width, int height, double red, int inset) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, red, 0, 0);
  // The square's side is the picture's less twice the inset: 40 with an inset of 10 gives 20 by
  // 20, the 400 pixels that the changed colour case counts.
  cairo_rectangle(cr, inset, inset, width - 2 * inset, height - 2 * inset);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Cairo may hold drawing back; the flush completes it before the surface's pixels are read
  // directly.
  cairo_surface_flush(surface.get());
  return surface;
}

TEST(GoldenPng, ComparesWithinTheToleranceAndNeverWrites) {
  vestamar::test::TempHome home;
  // Unset here, so that a test run with updates switched on cannot turn these compares into
  // writes.
  home.setVariable("VESTAMAR_UPDATE_GOLDENS", std::nullopt);
  const auto golden = home.root() / "golden.png";
  const Surface stored = Picture(40, 40, 1.0, 10);
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(stored.get(), golden.c_str()));
  const std::string bytes = vestamar::test::readFileText(golden);
  // One in 200 of the 40 by 40 pixels is 8. The larger square of the moved edge differs in 22 * 22
  // - 20 * 20 = 84.
  struct Case {
    const char* what;
    Surface picture;
    const char* found;  // in the message; empty when the pictures agree
  } cases[] = {
      {"the same picture", Picture(40, 40, 1.0, 10), ""},
      {"a colour within the tolerance", Picture(40, 40, 0.95, 10), ""},
      {"a changed colour", Picture(40, 40, 0.5, 10), "400 pixels differ"},
      // A square one pixel larger on each side: 84 pixels, more than 1 in 200.
      {"a moved edge", Picture(40, 40, 1.0, 9), "84 pixels differ"},
      {"another size", Picture(40, 41, 1.0, 10), "40x40, the picture 40x41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = GoldenPngMismatch(golden, c.picture.get());
    // Agreement is an empty message, so it is compared whole; a difference need only contain the
    // fragment.
    if (*c.found == '\0') {
      EXPECT_EQ("", message);
    } else {
      EXPECT_NE(std::string::npos, message.find(c.found)) << message;
    }
  }
  EXPECT_EQ(bytes, vestamar::test::readFileText(golden)) << "a compare never writes";
}

TEST(GoldenPng, OnlyAnUpdateOfOneWritesAndAMissingGoldenFails) {
  vestamar::test::TempHome home;
  const auto kept = home.root() / "kept.png";
  // Its directory does not exist either, so the update has to create that as well before it can
  // write.
  const auto missing = home.root() / "new" / "missing.png";
  const Surface old = Picture(20, 20, 1.0, 5);
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(old.get(), kept.c_str()));
  const std::string oldBytes = vestamar::test::readFileText(kept);
  // Black in place of red over 10 by 10 of the 400 pixels, far more than 1 in 200.
  const Surface changed = Picture(20, 20, 0.0, 5);
  // No value here is exactly "1"; "11" would slip through a test of the first character alone.
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("0"),
        std::optional<std::string>("yes"), std::optional<std::string>("true"), std::optional<std::string>("11")}) {
    SCOPED_TRACE(value.value_or("(unset)"));
    home.setVariable("VESTAMAR_UPDATE_GOLDENS", value);
    EXPECT_NE("", GoldenPngMismatch(kept, changed.get()));
    EXPECT_EQ(oldBytes, vestamar::test::readFileText(kept)) << "rewritten without an update";
    EXPECT_NE(std::string::npos, GoldenPngMismatch(missing, changed.get()).find("no golden"));
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing golden was written";
  }
  home.setVariable("VESTAMAR_UPDATE_GOLDENS", "1");
  EXPECT_EQ("", GoldenPngMismatch(kept, changed.get()));
  EXPECT_EQ("", GoldenPngMismatch(missing, changed.get()));
  // With the variable unset again these calls compare, so an empty message proves what the update
  // stored.
  home.setVariable("VESTAMAR_UPDATE_GOLDENS", std::nullopt);
  EXPECT_EQ("", GoldenPngMismatch(kept, changed.get())) << "the update wrote the new picture";
  EXPECT_EQ("", GoldenPngMismatch(missing, changed.get()));
}

}  // namespace

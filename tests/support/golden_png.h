// Picture goldens: what a Cairo image surface shows compared with a
// committed PNG, every channel within a tolerance but for a few pixels of
// antialiased edges. The rule is the text goldens' (golden_text.h): only
// VESTAMAR_UPDATE_GOLDENS=1 (as scripts/update-goldens sets it) rewrites a
// golden, for review of the diff; a missing golden fails and is never written
// by an ordinary run.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vestamar::test {

// How near a picture must come to its golden.
struct PngTolerance {
  int channel = 24;  // the most a channel may be off
  int oneIn = 200;   // one pixel in this many may be further off
  // Compare the stored premultiplied pixels, alpha included (for goldens
  // with transparency), instead of the straight colour against an opaque
  // golden.
  bool premultiplied = false;
};

// Empty when `actual` (an ARGB32 image surface) matches the golden: the
// same size, and no more pixels off than the tolerance allows. Else why not:
// the missing or unreadable golden, another size, or how many pixels differ.
// When updating, writes `actual` as the golden (making its folder) and
// answers empty.
std::string GoldenPngMismatch(const std::filesystem::path& golden, cairo_surface_t* actual,
                              const PngTolerance& tolerance = {});

// tests/data/<area>/golden/<name>.png in the source tree.
std::filesystem::path GoldenPngPath(std::string_view area, std::string_view name);

}  // namespace vestamar::test

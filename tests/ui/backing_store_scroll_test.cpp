#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/view/cairo/cairo_device.h"
#include "platform/view/cairo/cairo_host_view.h"

namespace {

using platform::ViewRect;
using platform::ViewSize;

// A 40 by 40 store with a red band at rows 10..19 and a blue one at columns
// 30..39; each case scrolls and reads pixels and the mark back.
struct ScrollCase {
  const char* name;
  ViewRect rect;
  ViewSize delta;
  std::vector<std::pair<int, int>> red;    // pixels that must be red after
  std::vector<std::pair<int, int>> white;  // pixels that must be white after
  ViewRect marked;
};

TEST(BackingStoreScroll, MovesPixelsAndMarksTheUncoveredBand) {
  const std::vector<ScrollCase> cases = {
      {"up by 5", {0, 0, 40, 40}, {0, -5}, {{2, 5}, {2, 14}}, {{2, 15}, {2, 4}}, {0, 35, 40, 5}},
      {"down by 5", {0, 0, 40, 40}, {0, 5}, {{2, 15}, {2, 24}}, {{2, 14}, {2, 25}}, {0, 0, 40, 5}},
      {"left by 8 inside a part", {0, 0, 20, 40}, {-8, 0}, {{2, 12}, {11, 12}}, {{2, 25}}, {12, 0, 8, 40}},
      {"both ways: all marked", {0, 0, 40, 40}, {3, 3}, {{2, 12}}, {{2, 25}}, {0, 0, 40, 40}},
      {"further than its size: all marked", {0, 0, 40, 40}, {0, -60}, {{2, 12}}, {{2, 25}}, {0, 0, 40, 40}},
  };
  platform::CairoDevice device;
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::CairoHostView view(device, {0, 0, 40, 40});
    view.drawRectangle({0, 10, 30, 10}, platform::DeviceColor{1, 0, 0, 1});
    view.drawRectangle({30, 0, 10, 40}, platform::DeviceColor{0, 0, 1, 1});
    view.clearNeedsDisplay();
    view.scrollRect(c.rect, c.delta);
    for (auto [x, y] : c.red) EXPECT_EQ(0xFF0000FFu, view.pixelRgba(x, y)) << x << "," << y;
    for (auto [x, y] : c.white) EXPECT_EQ(0xFFFFFFFFu, view.pixelRgba(x, y)) << x << "," << y;
    // Outside the scrolled rectangle nothing moves.
    EXPECT_EQ(0x0000FFFFu, view.pixelRgba(35, 20));
    EXPECT_EQ(c.marked, view.dirtyRect());
  }
}

}  // namespace

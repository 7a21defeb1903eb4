/*
 * Runs FillShading against a device context whose view writes each drawing call down as text, then
 * compares that text with strings built from the expected rectangle and colour. The fixture
 * installs the device and the view before it takes the context. Calls pile up in the view until
 * clearCalls, so a test that fills more than once clears between fills or copies the result first.
 * Colours go in as 0x00BBGGRR numbers and come out as fractions of red, green and blue.
 */
#include "layout/shading/cell_shading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "support/captured_log.h"

namespace {

using Calls = std::vector<std::string>;
using vestamar::test::CapturedLog;

// A colour as the recording view writes it.
std::string Rgba(unsigned red, unsigned green, unsigned blue) {
  // %g keeps six significant digits, so 128 becomes 0.501961. The text is compared whole, so a
  // change of format on either side breaks the comparisons.
  char text[96];
  std::snprintf(text, sizeof text, "rgba(%g %g %g 1)", red / 255.0, green / 255.0, blue / 255.0);
  return text;
}

// Takes a width and a height, while FillShading takes right and bottom edges: a call with 10, 20,
// 30, 40 is expected here as 10, 20, 20, 20.
std::string ShadingFill(int x, int y, int width, int height, const std::string& color) {
  return "drawRectangle {" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
         std::to_string(height) + "} withBrush " + color;
}

const std::string kShadingWhite = Rgba(255, 255, 255);
const std::string kShadingBlack = Rgba(0, 0, 0);

// GoogleTest builds a new fixture for each test, so every test starts with an empty call list.
class FillShadingTest : public ::testing::Test {
 protected:
  // The rectangle fills alone, without the colour and mode changes around them.
  Calls fills() const {
    Calls out;
    for (const std::string& call : view.calls())
      if (call.rfind("drawRectangle", 0) == 0) out.push_back(call);
    return out;
  }

  // The order of these members matters: the installation refers to the device, and the context
  // comes from the installed view. They are destroyed in reverse, so the device goes last.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 200, 200}};
  CDC* dc = VWndView::Install(view).cdc();
};

TEST_F(FillShadingTest, ClearShadingIsTransparentOnlyWithTheFlag) {
  // The braces hold pattern, foreground and background, and -1 asks for the default colour: black
  // in front, white behind.
  FillShading({kShadingClear, -1, -1}, dc, 10, 20, 30, 40, kShadingTransparentBackground);
  EXPECT_EQ(Calls{}, view.calls());

  FillShading({kShadingClear, -1, -1}, dc, 10, 20, 30, 40, 0);
  // Colours set, the rectangle filled, the colours put back in reverse order.
  EXPECT_EQ(
      (Calls{"setBkColor " + kShadingWhite, "setTextColor " + kShadingBlack, ShadingFill(10, 20, 20, 20, kShadingWhite),
             "setTextColor " + kShadingBlack, "setBkColor " + kShadingWhite}),
      view.calls());

  view.clearCalls();
  // A background of its own is drawn whatever the flag says.
  FillShading({kShadingClear, -1, 0x00FF00}, dc, 0, 0, 5, 5, kShadingTransparentBackground);
  // Only the fill counts here. The background is explicit, so the flag that suppressed the default
  // one above has no effect.
  EXPECT_EQ(Calls{ShadingFill(0, 0, 5, 5, Rgba(0, 255, 0))}, fills());
}

TEST_F(FillShadingTest, PatternsChooseTheirBrush) {
  struct Case {
    const char* name;
    CellShading shading;
    // An empty list means that the pattern must not fill at all.
    Calls expected;
  };
  // Each channel is mixed on its own. Red over blue at 2500: red is 0 + 255 × 2500 / 10000 = 63,
  // blue is 255 - 63 = 192. At 1 the step truncates to 0 and leaves 255; at 9999 it is 254 and
  // leaves 1, so a tint below 10000 never quite reaches the foreground.
  const Case cases[] = {
      // 255 + (0 - 255) × 5000 / 10000, the quotient truncated toward zero.
      {"half tint black on white", {5000, 0, 0xFFFFFF}, {ShadingFill(1, 2, 3, 4, Rgba(128, 128, 128))}},
      {"tint of the defaults", {5000, -1, -1}, {ShadingFill(1, 2, 3, 4, Rgba(128, 128, 128))}},
      {"tint red over blue", {2500, 0x0000FF, 0xFF0000}, {ShadingFill(1, 2, 3, 4, Rgba(63, 0, 192))}},
      {"thinnest tint", {1, 0, 0xFFFFFF}, {ShadingFill(1, 2, 3, 4, Rgba(255, 255, 255))}},
      {"fullest tint", {9999, 0, 0xFFFFFF}, {ShadingFill(1, 2, 3, 4, Rgba(1, 1, 1))}},
      {"solid default foreground", {kShadingSolid, -1, 0x123456}, {ShadingFill(1, 2, 3, 4, kShadingBlack)}},
      {"solid foreground", {kShadingSolid, 0x0080FF, -1}, {ShadingFill(1, 2, 3, 4, Rgba(255, 128, 0))}},
      {"last hatch", {11005, 0x0080FF, -1}, {ShadingFill(1, 2, 3, 4, Rgba(255, 128, 0))}},
      {"between solid and hatches", {10001, 0, 0}, {}},
      {"after the hatches", {11006, 0, 0}, {}},
      {"after the gradients", {12004, 0, 0}, {}},
      {"negative", {-5, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.clearCalls();
    // The corners (1, 2) and (4, 6) give the 3 by 4 rectangle of the expected strings.
    FillShading(c.shading, dc, 1, 2, 4, 6, kShadingTransparentBackground);
    EXPECT_EQ(c.expected, fills());
  }
}

TEST_F(FillShadingTest, HatchesFillSolidWithTheirDebugLine) {
  // The log has to be captured before the first fill, and it stays open over both, so that a
  // message from the solid fill would be seen as well.
  CapturedLog log(3, CapturedLog::StandardError::kSwallow);
  FillShading({11003, 0x0000FF, -1}, dc, 0, 0, 10, 10, kShadingTransparentBackground);
  // Copied before clearCalls, because the same view records the solid fill that it is compared
  // with.
  const Calls hatch = fills();
  view.clearCalls();
  FillShading({kShadingSolid, 0x0000FF, -1}, dc, 0, 0, 10, 10, kShadingTransparentBackground);
  EXPECT_EQ(fills(), hatch);
  EXPECT_EQ((Calls{ShadingFill(0, 0, 10, 10, Rgba(255, 0, 0))}), hatch);
  const std::string text = log.text();
  const std::size_t line = text.find("Need to implement!");
  ASSERT_NE(std::string::npos, line) << text;
  EXPECT_EQ(std::string::npos, text.find("Need to implement!", line + 1)) << text;  // only the hatch
  EXPECT_NE(std::string::npos, text.find("Port")) << text;
}

// Band i of 32 has the tint 10000 (i - 1) / 32 of black over white.
std::string BandColor(int i) {
  // Integer division truncates twice. Band 1 has share 0 and stays 255, band 2 has 312 and gives
  // 248, band 32 has 9687 and gives 8, so the last band stops short of black.
  const int share = 10000 * (i - 1) / 32;
  const unsigned channel = static_cast<unsigned>(255 + (0 - 255) * share / 10000);
  return Rgba(channel, channel, channel);
}

TEST_F(FillShadingTest, GradientTopDownFillsThirtyTwoBandsFromTheBackground) {
  // 64 units of height over 32 bands make bands of 2, and the edges 5 and 25 make them 20 wide.
  FillShading({12000, -1, -1}, dc, 5, 0, 25, 64, kShadingTransparentBackground);
  Calls expected;
  for (int i = 1; i <= 32; ++i) expected.push_back(ShadingFill(5, 2 * (i - 1), 20, 2, BandColor(i)));
  EXPECT_EQ(expected, fills());
  EXPECT_EQ(ShadingFill(5, 0, 20, 2, kShadingWhite), fills().front());
}

// 12002 and 12003 mirror 12000 and 12001: the background band is still drawn first, but at the
// bottom or right edge, and the drawing moves back towards the origin.
TEST_F(FillShadingTest, GradientsRunInTheirDirections) {
  struct Case {
    int pattern;
    std::string firstBand;
    std::string lastBand;
  };
  // 64 by 96 at (0, 0): bands of 2 across or 3 down.
  const Case cases[] = {
      {12000, ShadingFill(0, 0, 64, 3, BandColor(1)), ShadingFill(0, 93, 64, 3, BandColor(32))},
      {12001, ShadingFill(0, 0, 2, 96, BandColor(1)), ShadingFill(62, 0, 2, 96, BandColor(32))},
      {12002, ShadingFill(0, 93, 64, 3, BandColor(1)), ShadingFill(0, 0, 64, 3, BandColor(32))},
      {12003, ShadingFill(62, 0, 2, 96, BandColor(1)), ShadingFill(0, 0, 2, 96, BandColor(32))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    view.clearCalls();
    FillShading({c.pattern, 0, 0xFFFFFF}, dc, 0, 0, 64, 96, 0);
    const Calls calls = fills();
    // Must stop the test on failure, since front and back of an empty list are undefined.
    ASSERT_EQ(32u, calls.size());
    EXPECT_EQ(c.firstBand, calls.front());
    EXPECT_EQ(c.lastBand, calls.back());
  }
}

TEST_F(FillShadingTest, UnevenGradientBandsCoverTheRectangleWithoutGaps) {
  // 45 units do not divide by 32, so the band heights have to differ.
  FillShading({12000, 0, 0xFFFFFF}, dc, 0, 10, 8, 10 + 45, 0);
  int next = 10;
  int filled = 0;
  for (const std::string& call : fills()) {
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(4, std::sscanf(call.c_str(), "drawRectangle {%d %d %d %d}", &x, &y, &width, &height)) << call;
    // Each band must start exactly where the one before ended, which rules out both a gap and an
    // overlap.
    EXPECT_EQ(next, y) << call;
    next = y + height;
    filled += height;
  }
  EXPECT_EQ(55, next);
  EXPECT_EQ(45, filled);
}

TEST_F(FillShadingTest, NoContextDrawsNothing) {
  // The whole call list is checked, not just the fills, so a colour change would fail the test
  // too.
  FillShading({kShadingSolid, 0, 0}, nullptr, 0, 0, 10, 10, 0);
  EXPECT_EQ(Calls{}, view.calls());
}

}  // namespace

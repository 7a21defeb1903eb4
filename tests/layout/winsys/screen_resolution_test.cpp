#include "layout/winsys/screen_resolution.h"

#include <gtest/gtest.h>

#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace {

// One test: the resolution is process-wide, and the first case needs a
// process in which no context has been seen yet.
TEST(ScreenResolution, PointsBecomePixelsAtTheLastResolutionSeen) {
  EXPECT_EQ(0, PointsToPixelsX(12, nullptr));
  EXPECT_EQ(0, PointsToPixelsY(12, nullptr));

  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 100, 100}};
  CDC* dc = VWndView::Install(view).cdc();
  ASSERT_EQ(96, dc->GetDeviceCaps(0));

  EXPECT_EQ(16, PointsToPixelsX(12, dc));
  EXPECT_EQ(-16, PointsToPixelsX(-12, dc));
  EXPECT_EQ(16, PointsToPixelsY(12, dc));
  EXPECT_EQ(1, PointsToPixelsX(1, dc));    // 96/72 truncated
  EXPECT_EQ(-1, PointsToPixelsY(-1, dc));  // toward zero
  // Without a context the last resolution seen holds.
  EXPECT_EQ(16, PointsToPixelsX(12, nullptr));
  EXPECT_EQ(16, PointsToPixelsY(12, nullptr));
  // A length whose product passes 32 bits still converts.
  EXPECT_EQ(40'000'000, PointsToPixelsX(30'000'000, nullptr));
}

}  // namespace

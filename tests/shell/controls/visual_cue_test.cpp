/*
 * Checks a short-lived starburst window that is shown at a point, switches between two frames,
 * fades and hides itself after one second. The tests step the fake loop to chosen moments and read
 * the cue's frame, opacity and visibility there. Others show it again while it runs, or over a
 * window that closes, since the cue shares that window's close handler and has to leave it
 * working.
 */
#include "shell/controls/visual_cue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"

namespace {

using namespace std::chrono_literals;
using platform::ViewRect;
using platform::ui::FakeToolkit;
using platform::ui::FakeWindow;
using shell::VVisualCue;

FakeWindow& CueWindow(VVisualCue& cue) { return dynamic_cast<FakeWindow&>(cue.window()); }

TEST(VisualCue, IsABorderlessWindowAboveOthersThatLetsPressesThrough) {
  FakeToolkit toolkit;
  auto cue = VVisualCue::visualcueWithType(toolkit, "jump");
  FakeWindow& window = CueWindow(*cue);
  EXPECT_EQ(window.style(), platform::ui::WindowStyle::kPopUp);
  EXPECT_TRUE(window.ignoresMouse());
  EXPECT_TRUE(window.clearBackground());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(cue->cueType(), "jump");
  cue->orderFrontAtPoint({400, 300});
  EXPECT_FALSE(window.isKey());
  // The frame is the 80-point starburst centred on the point.
  EXPECT_EQ(window.frame(), (ViewRect{360, 260, 80, 80}));
}

// The animation as seen at each step: the second frame from 0.2 to 0.4 and
// from 0.6 to 0.8 seconds, opaque until 0.75, hidden at 1.0.
TEST(VisualCue, AlternatesFramesForOneSecondThenHides) {
  struct Step {
    int ms;
    bool visible;
    std::size_t frame;
    bool opaque;
  };
  const std::vector<Step> steps = {
      {0, true, 0, true},     {50, true, 0, true},    {150, true, 0, true},   {200, true, 1, true},
      {350, true, 1, true},   {400, true, 0, true},   {550, true, 0, true},   {600, true, 1, true},
      {750, true, 1, true},   {800, true, 0, false},  {950, true, 0, false},  {1000, false, 0, false},
  };
  FakeToolkit toolkit;
  VVisualCue cue(toolkit);
  cue.setCueType("any");
  cue.orderFrontAtPoint({100, 100});
  int now = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.ms);
    // Steps are timed from the showing, but advance takes a duration, so the loop moves by the
    // difference: from 150 to 200 it moves 50 ms.
    toolkit.fakeLoop().advance(std::chrono::milliseconds(step.ms - now));
    now = step.ms;
    EXPECT_EQ(CueWindow(cue).isVisible(), step.visible);
    // Frame and opacity are compared while the cue is visible, so those two values in the 1000 ms
    // row are fillers.
    if (!step.visible) continue;
    EXPECT_EQ(cue.frameShown(), step.frame);
    if (step.opaque) {
      EXPECT_EQ(CueWindow(cue).opacity(), 1.0);
    } else {
      EXPECT_LT(CueWindow(cue).opacity(), 1.0);
    }
  }
  EXPECT_FALSE(cue.isRunning());
  EXPECT_EQ(toolkit.fakeLoop().pendingTimers(), 0u);
}

TEST(VisualCue, ShownAgainWithinItsSecondStartsOverAtTheNewPoint) {
  FakeToolkit toolkit;
  VVisualCue cue(toolkit);
  cue.setCueType("jump");
  cue.orderFrontAtPoint({100, 100});
  // 650 ms falls in the second frame's span from 600 to 800, so the return to frame 0 below can
  // only come from starting over.
  toolkit.fakeLoop().advance(650ms);
  ASSERT_EQ(cue.frameShown(), 1u);
  // The first showing had 350 ms left. Being still visible 950 ms from here shows that its end no
  // longer applies. The new frame starts 40 points before the point both ways: 460 and 160.
  cue.orderFrontAtPoint({500, 200});
  EXPECT_EQ(cue.frameShown(), 0u);
  EXPECT_EQ(CueWindow(cue).frame(), (ViewRect{460, 160, 80, 80}));
  toolkit.fakeLoop().advance(950ms);  // 1.6 s after the first showing
  EXPECT_TRUE(CueWindow(cue).isVisible());
  toolkit.fakeLoop().advance(50ms);
  EXPECT_FALSE(CueWindow(cue).isVisible());
  EXPECT_EQ(toolkit.fakeLoop().pendingTimers(), 0u);
}

TEST(VisualCue, EndsAtOnceWhenTheWindowItIsShownOverCloses) {
  FakeToolkit toolkit;
  auto resource = toolkit.makeWindow({"resource", "KJV", {0, 0, 600, 400}});
  int closedCalls = 0;
  // Set before the cue is shown, so the cue finds a handler already there and must both notice the
  // close and pass it on.
  resource->onClosed = [&] { ++closedCalls; };
  VVisualCue cue(toolkit);
  cue.setCueType("jump");
  cue.orderFrontAtPoint({300, 200}, resource.get());
  EXPECT_EQ(CueWindow(cue).parent(), resource.get());
  toolkit.fakeLoop().advance(300ms);
  resource->close();
  EXPECT_FALSE(CueWindow(cue).isVisible());
  EXPECT_FALSE(cue.isRunning());
  EXPECT_EQ(closedCalls, 1);  // the window's own handler still ran
  EXPECT_EQ(CueWindow(cue).parent(), nullptr);
  // Runs past the second the cue had left, so that a forgotten timer would show itself by bringing
  // the window back.
  toolkit.fakeLoop().advance(1s);
  EXPECT_FALSE(CueWindow(cue).isVisible());
}

TEST(VisualCue, GivesTheWindowItsCloseHandlerBackWhenDone) {
  FakeToolkit toolkit;
  auto resource = toolkit.makeWindow({"resource", "KJV", {0, 0, 600, 400}});
  int closedCalls = 0;
  resource->onClosed = [&] { ++closedCalls; };
  {
    // Two ways of ending are covered in turn: the first showing runs its full second, the second
    // is cut short by the cue's destructor. After both, the close must reach the test's handler
    // once, neither lost nor doubled.
    VVisualCue cue(toolkit);
    cue.orderFrontAtPoint({300, 200}, resource.get());
    toolkit.fakeLoop().advance(1s);
    EXPECT_FALSE(cue.isRunning());
    cue.orderFrontAtPoint({300, 200}, resource.get());
  }  // gone while running
  resource->close();
  EXPECT_EQ(closedCalls, 1);
}

}  // namespace

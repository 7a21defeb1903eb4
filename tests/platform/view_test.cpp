#include "platform/view/view.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/view/recording/recording_device.h"

namespace {

using platform::DragEvent;
using platform::View;
using platform::ViewRect;

TEST(ViewTest, MarkedRectanglesGrowIntoTheirUnion) {
  View view(ViewRect{0, 0, 100, 100});
  EXPECT_FALSE(view.needsDisplay());
  view.setNeedsDisplayInRect({10, 10, 0, 5});  // empty: nothing to draw
  EXPECT_FALSE(view.needsDisplay());
  view.setNeedsDisplayInRect({10, 10, 20, 20});
  view.setNeedsDisplayInRect({50, 5, 10, 10});
  EXPECT_EQ((ViewRect{10, 5, 50, 25}), view.dirtyRect());
  EXPECT_FALSE(view.needsDisplayAll());
  view.clearNeedsDisplay();
  EXPECT_FALSE(view.needsDisplay());
}

TEST(ViewTest, TreeSurvivesEitherEndGoingFirst) {
  auto parent = std::make_unique<View>(ViewRect{0, 0, 100, 100});
  auto child = std::make_unique<View>(ViewRect{0, 0, 10, 10});
  View other(ViewRect{0, 0, 50, 50});
  parent->addSubview(*child);
  other.addSubview(*child);  // moves
  EXPECT_TRUE(parent->subviews().empty());
  EXPECT_EQ(&other, child->superview());
  child.reset();
  EXPECT_TRUE(other.subviews().empty());

  View orphan(ViewRect{0, 0, 10, 10});
  parent->addSubview(orphan);
  parent.reset();
  EXPECT_EQ(nullptr, orphan.superview());
}

TEST(ViewTest, ConversionsFollowTheFlippedTreeAndTheWindowOrigin) {
  View window(ViewRect{0, 0, 400, 300});
  window.setWindowOrigin({1000, 200});
  View inner(ViewRect{30, 40, 100, 100});
  View innermost(ViewRect{5, 6, 10, 10});
  window.addSubview(inner);
  inner.addSubview(innermost);
  EXPECT_EQ((platform::ViewPoint{36, 300 - 47}), innermost.convertToWindow({1, 1}));
  EXPECT_EQ((platform::ViewPoint{1, 1}), innermost.convertFromWindow({36, 253}));
  EXPECT_EQ((platform::ViewPoint{1036, 453}), innermost.convertToScreen({1, 1}));
  EXPECT_EQ((platform::ViewPoint{1, 1}), innermost.convertFromScreen({1036, 453}));
}

TEST(ViewTest, DragEventsComeFromTheWindowQueueAndEndInARelease) {
  View window(ViewRect{0, 0, 400, 300});
  View inner(ViewRect{30, 40, 100, 100});
  window.addSubview(inner);
  EXPECT_EQ(DragEvent::Kind::kRelease, inner.nextDragEvent().kind);

  platform::ScriptedDragEvents events;
  events.add({DragEvent::Kind::kDrag, {5, 6}, platform::kShiftKeyMask});
  window.setDragEventSource(&events);
  const DragEvent drag = inner.nextDragEvent();
  EXPECT_EQ(DragEvent::Kind::kDrag, drag.kind);
  EXPECT_EQ(platform::kShiftKeyMask, drag.modifierFlags);
  for (int i = 0; i < 3; ++i) {
    const DragEvent release = inner.nextDragEvent();
    EXPECT_EQ(DragEvent::Kind::kRelease, release.kind);
    EXPECT_EQ((platform::ViewPoint{5, 6}), release.locationInWindow);
  }
}

TEST(ViewTest, RecordingDeviceAndItsPictures) {
  platform::RecordingDevice device;
  EXPECT_EQ(&device.desktop, &device.desktopView());
  const char header[] = "IMG 300 200";
  const auto image = device.decodeImage(std::as_bytes(std::span(header)));
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(300, image->pixelWidth());
  const char junk[] = "PNG";
  EXPECT_EQ(nullptr, device.decodeImage(std::as_bytes(std::span(junk))));
  device.knownFaces = {"Gentium"};
  EXPECT_EQ(nullptr, device.makeFont({"Nothing", 12, false, 0}));
  EXPECT_NE(nullptr, device.makeFont({"Gentium", 12, false, 0}));
  EXPECT_EQ(2u, device.fontRequests.size());
  // Without an installed device every answer is neutral.
  EXPECT_EQ(0, platform::currentDevice().bitsPerPixel());
  EXPECT_EQ(nullptr, platform::currentDevice().makeFont({"Gentium", 12, false, 0}));
}

}  // namespace

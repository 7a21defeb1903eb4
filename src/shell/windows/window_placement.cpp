/*
 * Computes window frames as plain arithmetic on rectangles, with no state of its own. The caller
 * keeps the cascade point and passes in the frames already in use. Since y grows upwards, a
 * window's top edge is y + height, and moving it down means lowering y.
 */
#include "shell/windows/window_placement.h"

#include <algorithm>
#include <cmath>

namespace shell {

using platform::ViewPoint;
using platform::ViewRect;

ViewRect FrameForWindowType(const ViewRect& available, int windowType, bool* known) {
  const auto [x, y, w, h] = available;
  if (known != nullptr) *known = true;
  switch (windowType) {
    case 1:
    case 2:
      return {x, y, w * 0.5, h};
    case 3:
      return {x, y, w, h * 0.5};
    case 4:
      return {x + w * 0.5, y + h * 0.5, w * 0.5, h * 0.5};
    case 5:
      return {x + w * 0.5, y, w * 0.5, h * 0.5};
    case 6:
      return {x + w * 0.5, y, w * 0.5, h};
    default:
      if (known != nullptr) *known = false;
      return available;
  }
}

ViewRect CascadeFrame(const ViewRect& available, const ViewPoint& cascadePoint) {
  // The bottom edge stays on the area's bottom: in a 900 high area, a point at y 900 gives height
  // 900 and the next, at 880, gives 880.
  return {cascadePoint.x, available.y, available.width * 0.5, cascadePoint.y - available.y};
}

ViewPoint NextCascadePoint(const ViewPoint& cascadePoint) { return {cascadePoint.x + 20, cascadePoint.y - 20}; }

namespace {

// `frame` moved `steps` steps right and down (y grows upwards), its right
// and bottom edges kept inside `available`.
ViewRect Stepped(const ViewRect& frame, int steps, const ViewRect& available) {
  const double offset = steps * kCascadeStep;
  ViewRect moved{frame.x + offset, frame.y - offset, frame.width, frame.height};
  moved.width = std::min(moved.width, available.x + available.width - moved.x);
  if (moved.y < available.y) {
    // The top edge stays where the step put it; only the part below the area is cut off.
    moved.height -= available.y - moved.y;
    moved.y = available.y;
  }
  return moved;
}

}  // namespace

ViewRect CascadedFrame(const ViewRect& frame, const std::vector<ViewRect>& taken, const ViewRect& available) {
  auto isTaken = [&](const ViewRect& place) {
    return std::any_of(taken.begin(), taken.end(), [&](const ViewRect& other) {
      // Top edges are compared, not y, because frames cut at the bottom share the same y.
      return std::abs(other.x - place.x) < kCascadeStep / 2 &&
             std::abs((other.y + other.height) - (place.y + place.height)) < kCascadeStep / 2;
    });
  };
  // A bound, should the area be empty or not a number.
  constexpr int kMostPlaces = 64;
  int places = 0;
  for (; places < kMostPlaces; ++places) {
    const ViewRect place = Stepped(frame, places, available);
    if (place.width < frame.width / 2 || place.height < frame.height / 2) break;
    if (!isTaken(place)) return place;
  }
  // With a left half of 800 by 900 in a 1600 by 900 area, steps 0 to 14 keep half the height (452
  // at step 14), so there are 15 places; 17 taken frames then give step 2. The test for 0 avoids a
  // division by zero when even the unstepped frame does not fit.
  return Stepped(frame, places == 0 ? 0 : static_cast<int>(taken.size() % static_cast<std::size_t>(places)),
                 available);
}

ViewRect CentredFrame(const ViewRect& frame, const ViewRect& available) {
  return {available.x + (available.width - frame.width) / 2, available.y + (available.height - frame.height) / 2,
          frame.width, frame.height};
}

ViewRect ScaledFrame(const ViewRect& frame, const ViewRect& prior, const ViewRect& current) {
  // The prior area must have a width and height above zero; reviseWindowFrame checks this before
  // it calls.
  const double sx = current.width / prior.width;
  const double sy = current.height / prior.height;
  return {current.x + (frame.x - prior.x) * sx, current.y + (frame.y - prior.y) * sy, frame.width * sx,
          frame.height * sy};
}

}  // namespace shell

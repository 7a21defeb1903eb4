#include "shell/windows/window_placement.h"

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
  return {cascadePoint.x, available.y, available.width * 0.5, cascadePoint.y - available.y};
}

ViewPoint NextCascadePoint(const ViewPoint& cascadePoint) { return {cascadePoint.x + 20, cascadePoint.y - 20}; }

ViewRect ScaledFrame(const ViewRect& frame, const ViewRect& prior, const ViewRect& current) {
  const double sx = current.width / prior.width;
  const double sy = current.height / prior.height;
  return {current.x + (frame.x - prior.x) * sx, current.y + (frame.y - prior.y) * sy, frame.width * sx,
          frame.height * sy};
}

}  // namespace shell

/*
 * Computes the next zoom percent in a wider type, so that stepping from the extremes of int cannot
 * overflow.
 */
#include "frontend/zoom_steps.h"

#include <algorithm>
#include <climits>

namespace frontend {

int SteppedZoom(int tag, int base) {
  const long long b = base;
  long long zoom = b;
  if (tag == kZoomInTag) {
    if (b >= 300) zoom = kLargestZoom;
    else if (b >= 200) zoom = b + 50;
    else zoom = b + 25;
  } else if (tag == kZoomOutTag) {
    // From 50 the last branch gives 0, which the floor raises back to 50.
    if (b >= 51 && b <= 200) zoom = b - 25;
    else if (b > 300) zoom = b - 100;
    else zoom = b - 50;
    zoom = std::max<long long>(zoom, kSmallestZoom);
  }
  return static_cast<int>(std::clamp<long long>(zoom, INT_MIN, INT_MAX));
}

}  // namespace frontend

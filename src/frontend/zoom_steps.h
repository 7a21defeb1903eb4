// The zoom steps every window's View menu takes: the items "Zoom In" (tag
// -1) and "Zoom Out" (tag -2) step through 50, 75, 100, 125, 150, 175, 200,
// 250, 300 and 400 percent; any other tag is a percent itself. Resource and
// report windows share them.
#pragma once

namespace frontend {

inline constexpr int kZoomInTag = -1;
inline constexpr int kZoomOutTag = -2;
inline constexpr int kSmallestZoom = 50;
inline constexpr int kLargestZoom = 400;

// The zoom one step in or out from `base` (a percent): in gives 400 from
// 300 or more, +50 from 200, else +25; out gives -25 from 51 to 200, -100
// above 300, else -50, never below 50. Another tag leaves `base`.
int SteppedZoom(int tag, int base);

}  // namespace frontend

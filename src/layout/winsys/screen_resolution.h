// Lengths in points to device pixels at the screen resolution last seen in a
// drawing context. The layout engine sizes pictures with them.
#pragma once

class CDC;

// Keeps the context's device capabilities 0 and 1 (pixels per inch across
// and down) as the screen resolution. Both are 0 until a context is seen.
void UpdateScreenResolution(const CDC* dc);

// points × resolution ÷ 72, truncated toward zero. With a context, its
// resolution is taken first; without one, the one last seen (0 before any).
int PointsToPixelsX(int points, const CDC* dc);
int PointsToPixelsY(int points, const CDC* dc);

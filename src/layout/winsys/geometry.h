// Points, sizes and rectangles of the window and drawing layer: signed 32-bit
// device units, origin top left, y downwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

struct CPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  friend bool operator==(const CRect&, const CRect&) = default;
};

// A point of a border line, in points.
struct FloatPoint {
  float x = 0;
  float y = 0;
};

// A view's float value as a device unit: toward zero; values beyond 32 bits
// (or no number at all) are cut to the nearest end rather than left undefined.
inline std::int32_t TruncateToDevice(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

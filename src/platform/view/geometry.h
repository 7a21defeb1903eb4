// Values the host views take and answer: points, sizes and rectangles in view
// points (floats, flipped: origin top left, y downwards) and device colours.
#pragma once

namespace platform {

struct ViewPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ViewSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

struct ViewRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  ViewPoint origin() const { return {x, y}; }
  ViewSize size() const { return {width, height}; }
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// Components from 0 to 1.
struct DeviceColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  friend bool operator==(const DeviceColor&, const DeviceColor&) = default;
};

}  // namespace platform

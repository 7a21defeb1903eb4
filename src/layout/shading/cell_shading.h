// The shading of a table cell's background: a plain colour, a tint between
// two colours, a hatch or a gradient, filled into a rectangle of a drawing
// context.
#pragma once

#include <cstdint>

class CDC;

struct CellShading {
  // 0 clear; 1 to 9999 a tint (the foreground's share in ten-thousandths);
  // 10000 solid foreground; 11000 to 11005 hatch styles 0 to 5; 12000 to
  // 12003 gradients from the background (top down, left to right, bottom up,
  // right to left). Other values draw nothing.
  std::int32_t pattern = 0;
  // 0x00BBGGRR; -1 takes the default (black foreground, white background).
  std::int32_t foreground = -1;
  std::int32_t background = -1;
};

inline constexpr std::int32_t kShadingClear = 0;
inline constexpr std::int32_t kShadingSolid = 10000;
inline constexpr std::int32_t kShadingFirstHatch = 11000;
inline constexpr std::int32_t kShadingLastHatch = 11005;
inline constexpr std::int32_t kShadingFirstGradient = 12000;
inline constexpr std::int32_t kShadingLastGradient = 12003;

// FillShading flag: a missing background colour leaves the background
// transparent (clear shading then draws nothing).
inline constexpr unsigned kShadingTransparentBackground = 0x1;

// Fills the rectangle with the shading. The context's text colour,
// background colour and background mode are put back afterwards. Hatches are
// filled solid in the foreground on this platform.
void FillShading(const CellShading& shading, CDC* dc, int left, int top, int right, int bottom, unsigned flags);

// Colour values of stored data and of the drawing layer: 0x00BBGGRR, red in
// the low byte.
#pragma once

#include <cstdint>

#include "platform/view/geometry.h"

using COLORREF = std::uint32_t;

inline constexpr COLORREF RGB(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
inline constexpr unsigned GetRValue(COLORREF color) { return color & 0xFF; }
inline constexpr unsigned GetGValue(COLORREF color) { return (color >> 8) & 0xFF; }
inline constexpr unsigned GetBValue(COLORREF color) { return (color >> 16) & 0xFF; }

// 0x00RRGGBB to 0x00BBGGRR and back.
inline constexpr COLORREF SwapRedBlue(COLORREF color) {
  return (color & 0xFF00FF00u) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
}

// Opaque, each component / 255.
platform::DeviceColor ColorFromRGB(COLORREF color);

// Colour arithmetic the format drawing asks for, not provided here: every
// answer is 0, so each colour computed through them is black.
COLORREF GetSysColorBlack(int index);
int GetColorLuminance(COLORREF color);
void ColorRGBToHLS(COLORREF color, std::uint16_t* hue, std::uint16_t* luminance, std::uint16_t* saturation);
COLORREF ColorHLSToRGB(std::uint16_t hue, std::uint16_t luminance, std::uint16_t saturation);

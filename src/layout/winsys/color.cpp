/*
 * Turns a stored colour into device components and answers the other colour questions with zero.
 */
#include "layout/winsys/color.h"

// 0x000080FF has red 255, green 128 and blue 0, giving about 1.0, 0.502 and 0.0.
platform::DeviceColor ColorFromRGB(COLORREF color) {
  return {GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0, 1.0};
}

COLORREF GetSysColorBlack(int /*index*/) { return 0; }

int GetColorLuminance(COLORREF /*color*/) { return 0; }

// Each output may be null and is then skipped.
void ColorRGBToHLS(COLORREF /*color*/, std::uint16_t* hue, std::uint16_t* luminance, std::uint16_t* saturation) {
  if (hue != nullptr) *hue = 0;
  if (luminance != nullptr) *luminance = 0;
  if (saturation != nullptr) *saturation = 0;
}

COLORREF ColorHLSToRGB(std::uint16_t /*hue*/, std::uint16_t /*luminance*/, std::uint16_t /*saturation*/) { return 0; }

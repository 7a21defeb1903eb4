// A Windows LOGFONT record in chunk data.
#pragma once

#include <cstdint>

namespace input {
class File;
}

// The 8-bit form of the Windows font description.
struct LOGFONT {
  static constexpr int FaceSize = 32;

  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[FaceSize] = {};
};

// Reads a LOGFONT record: up to version 2 the five sizes are 16-bit signed
// values, later 32-bit; then eight bytes and the 32-byte face name, which is
// always left with a terminating zero.
void ReadLogFont(LOGFONT& font, input::File& input, int version);

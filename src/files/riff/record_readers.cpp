// A LOGFONT record, little-endian:
//
//   size   | meaning
//   -------+------------------------------------------------------------
//   5*2 or | height, width, escapement, orientation, weight: 16-bit up
//   5*4    |   to version 2, 32-bit later, signed
//        8 | italic, underline, strike-out, character set, output
//          |   precision, clip precision, quality, pitch and family
//       32 | face name, 8-bit, zero-padded
#include "files/riff/record_readers.h"

#include "files/input/file.h"

void ReadLogFont(LOGFONT& font, input::File& input, int version) {
  std::int32_t* sizes[] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation,
                           &font.lfWeight};
  if (version <= 2) {
    std::uint16_t values[5] = {};
    input.readUInt16s(values, 5);
    for (int i = 0; i < 5; ++i) *sizes[i] = static_cast<std::int16_t>(values[i]);
  } else {
    std::uint32_t values[5] = {};
    input.readUInt32s(values, 5);
    for (int i = 0; i < 5; ++i) *sizes[i] = static_cast<std::int32_t>(values[i]);
  }
  std::uint8_t flags[8] = {};
  input.readBytes(flags, 8);
  font.lfItalic = flags[0];
  font.lfUnderline = flags[1];
  font.lfStrikeOut = flags[2];
  font.lfCharSet = flags[3];
  font.lfOutPrecision = flags[4];
  font.lfClipPrecision = flags[5];
  font.lfQuality = flags[6];
  font.lfPitchAndFamily = flags[7];
  input.readBytes(font.lfFaceName, LOGFONT::FaceSize);
  // The stored name need not end with a zero; callers treat it as C text.
  font.lfFaceName[LOGFONT::FaceSize - 1] = '\0';
}

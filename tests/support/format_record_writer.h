// Writer of the character format records of a title's style chunk (the
// layout is at the top of src/layout/format/format.h, the logical font's in
// log_font.h), for the style chunk's writer to reuse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/byte_writer.h"

namespace vestamar::test {

struct LogFontFields {
  std::int32_t height = 240;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string face = "Times New Roman";  // padded or cut to 32 bytes
};

struct FormatRecordFields {
  std::uint16_t version = 4;
  std::uint32_t flags = 0;
  std::uint32_t textColor = 0;
  std::uint32_t backColor = 0xFFFFFF;  // written from version 2
  std::uint16_t language = 1033;
  std::uint16_t offset = 0;
  std::int16_t charSpacing = 0;  // written from version 4
  std::uint32_t stored = 0;      // written from version 4
  LogFontFields font;
  // Written with the marker 1 after the first font; none writes marker 0.
  std::optional<LogFontFields> secondFont;
  // The marker word itself, to write a marker other than 0 and 1.
  std::optional<std::uint16_t> secondFontMarker;
};

// The logical font in its narrow (16-bit integers, versions 1 and 2) or wide
// form.
void writeLogFont(ByteWriter& out, const LogFontFields& font, bool wide);
void writeFormatRecord(ByteWriter& out, const FormatRecordFields& record);
std::vector<std::uint8_t> formatRecordBytes(const FormatRecordFields& record);

}  // namespace vestamar::test

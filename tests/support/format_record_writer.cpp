/*
 * Writes format records field by field, with the version deciding which fields are present and how
 * wide the font's integers are. The same font writer serves the first font and the optional second
 * one.
 */
#include "support/format_record_writer.h"

namespace vestamar::test {

// The five integers take 10 bytes narrow or 20 wide; with 8 single bytes and the 32-byte face, a
// font is 50 or 60 bytes.
void writeLogFont(ByteWriter& out, const LogFontFields& font, bool wide) {
  for (const std::int32_t value : {font.height, font.width, font.escapement, font.orientation, font.weight}) {
    if (wide) {
      out.i32(value);
    } else {
      out.i16(static_cast<std::int16_t>(value));
    }
  }
  out.u8(font.italic).u8(font.underline).u8(font.strikeOut).u8(font.charSet);
  out.u8(font.outPrecision).u8(font.clipPrecision).u8(font.quality).u8(font.pitchAndFamily);
  out.fixedName(font.face, 32);
}

void writeFormatRecord(ByteWriter& out, const FormatRecordFields& record) {
  out.u16(record.version).u32(record.flags).u32(record.textColor);
  if (record.version >= 2) out.u32(record.backColor);
  out.u16(record.language).u16(record.offset);
  if (record.version >= 4) out.i16(record.charSpacing).u32(record.stored);
  const bool wide = record.version >= 3;
  writeLogFont(out, record.font, wide);
  // An explicit marker replaces only this word. The second font is still written just when it is
  // set, so a test can make the two disagree.
  out.u16(record.secondFontMarker.value_or(record.secondFont ? 1 : 0));
  if (record.secondFont) writeLogFont(out, *record.secondFont, wide);
}

std::vector<std::uint8_t> formatRecordBytes(const FormatRecordFields& record) {
  ByteWriter out;
  writeFormatRecord(out, record);
  return out.take();
}

}  // namespace vestamar::test

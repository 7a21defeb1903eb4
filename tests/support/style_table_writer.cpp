/*
 * Writes paragraph styles field by field in the order of the record, which has no field markers,
 * so any change of order or width shifts everything after it. styleTable puts the count first and
 * calls writeStyle for each style, which writes its four borders through writeBorder.
 */
#include "support/style_table_writer.h"

namespace vestamar::test {

void writeBorder(ByteWriter& w, const BorderSpec& border) {
  w.u16(0).u16(border.type).i16(border.width).i16(border.spacing).u32(border.color);
}

void writeStyle(ByteWriter& w, const StyleSpec& s) {
  w.u16(s.version);
  for (const BorderSpec* border : {&s.left, &s.right, &s.top, &s.bottom}) writeBorder(w, *border);
  w.u32(s.patternFore).u32(s.patternBack);
  w.i16(s.number).i16(s.aux).i16(s.startIndent).i16(s.endIndent).i16(s.firstIndent);
  w.i16(s.spaceBefore).i16(s.spaceAfter).i16(s.shading).i16(s.formatIndex);
  w.u16(static_cast<std::uint16_t>(s.name.size())).text(s.name);
  // Version 2 has neither of these groups, version 3 only the line spacing, version 4 both.
  if (s.version > 2) w.i16(s.lineSpacing);
  if (s.version > 3) w.u16(s.dropCapLines).u16(s.dropCapChars);
  w.u16(s.flags);
  // A given tabCount changes only the stored number; the tabs written are still those in the list.
  w.u16(s.tabCount.value_or(static_cast<std::uint16_t>(s.tabs.size())));
  for (const TabSpec& tab : s.tabs) w.u16(0).u16(tab.type).i16(tab.position);
  // The word tells whether a picture follows. Without pictureValue, pictureRecord is left out even
  // when filled.
  w.u16(s.pictureValue.has_value() ? 1 : 0);
  if (s.pictureValue) w.u16(*s.pictureValue).bytes(s.pictureRecord);
}

std::vector<std::uint8_t> styleTable(const std::vector<StyleSpec>& styles, std::optional<std::uint16_t> storedCount) {
  ByteWriter w;
  w.u16(storedCount.value_or(static_cast<std::uint16_t>(styles.size())));
  for (const StyleSpec& style : styles) writeStyle(w, style);
  return w.take();
}

}  // namespace vestamar::test

/*
 * Encodes the "ttbl" chunk as font names, format records and an optional style table, and
 * separately prints the special-font list as XML. The record and style writers append to the same
 * ByteWriter, so call order is the layout.
 */
#include "support/ttbl_writer.h"

#include "support/byte_writer.h"
#include "support/xml_text.h"

namespace vestamar::test {
namespace {

void ttblString(ByteWriter& out, const std::string& text) {
  out.u16(static_cast<std::uint16_t>(text.size())).text(text);
}

// An unset value leaves the attribute out, while an empty one is written as an empty attribute.
void attributeText(std::string& out, const char* name, const std::optional<std::string>& value) {
  if (value) out += std::string(" ") + name + "=\"" + xmlEscaped(*value) + "\"";
}

}  // namespace

std::vector<std::uint8_t> ttblBytes(const TtblFields& fields) {
  ByteWriter out;
  out.u16(0);
  out.u16(0).u16(fields.fontNameCount.value_or(static_cast<std::uint16_t>(fields.fontNames.size())));
  for (const FontNameFields& entry : fields.fontNames) {
    ttblString(out, entry.name);
    ttblString(out, entry.face);
  }
  out.u16(fields.formatCount.value_or(static_cast<std::uint16_t>(fields.formats.size())));
  for (const FormatRecordFields& record : fields.formats) writeFormatRecord(out, record);
  // Without a style table even its count is missing: empty fields give 8 bytes then, and 10 with
  // the table.
  if (fields.styleTable) {
    out.u16(static_cast<std::uint16_t>(fields.styles.size()));
    for (const StyleSpec& style : fields.styles) writeStyle(out, style);
  }
  std::vector<std::uint8_t> bytes = out.take();
  // Applied to the finished bytes, so a cut may fall inside a record; a larger cutTo changes
  // nothing.
  if (fields.cutTo && *fields.cutTo < bytes.size()) bytes.resize(*fields.cutTo);
  return bytes;
}

std::string fontsXml(const std::vector<SpecialFontFields>& fonts) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<special-font-info>\n";
  for (const SpecialFontFields& font : fonts) {
    out += "  <font";
    attributeText(out, "name", font.name);
    attributeText(out, "lang", font.lang);
    attributeText(out, "export", font.exportValue);
    attributeText(out, "eight-bit", font.eightBit);
    out += "/>\n";
  }
  out += "</special-font-info>\n";
  return out;
}

}  // namespace vestamar::test

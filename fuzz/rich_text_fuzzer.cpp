// Feeds arbitrary bytes to the rich-text renderer and to the XML escaper.
// The first byte picks the render mode and whether a default language is
// used; the rest is the text: as UTF-8 for rendering, as 16-bit units for
// escaping. Neither may crash, whatever the text holds.
#include <cstdint>
#include <string>
#include <vector>

#include "entry_points.h"
#include "text/richtext/escape_xml.h"
#include "text/richtext/render_rich_text.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(rich_text)(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int mode = data[0] & 3;
  const int useDefault = (data[0] >> 2) & 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  unicode::ustring rendered;
  RenderRichText(mode, text.c_str(), rendered);
  EscapeXml(rendered, u"span", u"en", useDefault);

  std::vector<char16_t> units((size - 1) / 2 + 1, 0);
  for (std::size_t i = 0; i + 1 < size - 1; i += 2)
    units[i / 2] = static_cast<char16_t>(data[1 + i] | (data[2 + i] << 8));
  unicode::ustring raw(units.data(), static_cast<unicode::ustring::size_type>(units.size() - 1));
  EscapeXml(raw, (data[0] & 8) != 0 ? nullptr : u"span", (data[0] & 16) != 0 ? u"el" : nullptr, useDefault);
  RenderRichTextUnicode(mode, raw.c_str(), rendered);
  return 0;
}

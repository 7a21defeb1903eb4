// Parses arbitrary text as an advanced query: the bytes are 16-bit units
// (little endian) up to the first NUL, converted from markup first as the
// search windows do. The parse answers a tree rooted in "query" or a null
// element, and its root's children have spans inside the tagged text, whose
// positions count a byte of text 1 (up to 3 per unit) and a tag its units.
#include <cstdint>
#include <string>

#include "entry_points.h"
#include "searchui/query/advanced_query_parser.h"
#include "searchui/query/language_markup.h"
#include "searchui/query/query_parse_tree.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(advanced_query_parser)(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    units += unit;
  }
  const unicode::ustring tagged = searchui::ConvertLanguageMarkup(units.data(), static_cast<uint32_t>(units.size()));
  const XmlDom::XmlElement root = searchui::CQelAdvancedQueryParser().Parse(tagged.c_str());
  if (root.IsNull()) return 0;
  if (root.GetTagName() != "query") __builtin_trap();
  for (XmlDom::XmlNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    const XmlDom::XmlElement element(child);
    const int offset = searchui::ReadDecimalAttribute(element, "offset");
    const int length = searchui::ReadDecimalAttribute(element, "length");
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + length > 3 * std::size_t{tagged.size()})
      __builtin_trap();
  }
  if (root.GetXml().IsNull()) __builtin_trap();
  return 0;
}

/*
 * Reads the XML language table and expands its ranges into the single entries that the language
 * file writer takes. All attributes go through attribute, and the numeric ones also through
 * number, which throws on anything but a 16-bit value. Class and type ranges are gathered in
 * ordered maps, while case ranges become one list of pairs that is then sorted in two ways. Any
 * error ends the whole read, so no partly filled result is returned.
 */
#include "support/language_table_source.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "core/xml/xml_dom.h"
#include "support/files.h"

namespace vestamar::test {
namespace {

// A missing attribute reads as empty text. That is accepted for a name or font, but number and the
// direction check reject it.
std::string attribute(const XmlDom::XmlElement& e, const char* name) {
  const XmlDom::XmlString value = e.GetAttribute(name);
  return value.IsNull() ? std::string() : std::string(value.chars());
}

std::uint16_t number(const XmlDom::XmlElement& e, const char* name) {
  const std::string text = attribute(e, name);
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    // Base 0 lets the prefix choose the notation: "0x41" is 65, "65" is 65 and "010" is octal 8.
    // The used count exposes trailing characters, as in "12a".
    value = std::stoul(text, &used, 0);
  } catch (const std::exception&) {
    // Sends a failed conversion to the error below. Empty text needs its own test there, because
    // its size is 0 too.
    used = 0;
  }
  if (text.empty() || used != text.size() || value > 0xFFFF)
    throw std::runtime_error("attribute " + std::string(name) + " is not a 16-bit number: \"" + text + "\"");
  return static_cast<std::uint16_t>(value);
}

void addRange(const XmlDom::XmlElement& e, std::map<std::uint16_t, std::uint8_t>& table) {
  const std::uint16_t first = number(e, "first");
  const std::uint16_t last = number(e, "last");
  const std::uint16_t value = number(e, "value");
  if (last < first || value > 0x7F) throw std::runtime_error("bad character range or value");
  // The counter is wider than 16 bits because with last = 0xFFFF a 16-bit one would wrap to 0 and
  // the loop would not end. Where ranges overlap, the later element replaces the earlier value.
  for (std::uint32_t c = first; c <= last; ++c) table[static_cast<std::uint16_t>(c)] = static_cast<std::uint8_t>(value);
}

}  // namespace

LanguageFileContents readLanguageTableSource(const std::filesystem::path& path) {
  std::string text = readFileText(path);
  XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 1);
  if (document.IsNull()) throw std::runtime_error(path.string() + " is not well-formed XML");
  XmlDom::XmlElement root = document.GetDocumentElement();

  LanguageFileContents contents;
  if (root.HasAttribute("first-language")) contents.firstLanguage = number(root, "first-language");

  XmlDom::XmlNodeList languages = root.SelectNodes("language");
  for (unsigned i = 0; i < languages.GetLength(); ++i) {
    XmlDom::XmlElement e(languages.GetItem(i));
    LanguageRecordFields record;
    record.id = number(e, "id");
    record.group = number(e, "group");
    const std::string direction = attribute(e, "direction");
    if (direction != "ltr" && direction != "rtl") throw std::runtime_error("direction must be ltr or rtl");
    record.direction = direction == "rtl" ? 2 : 1;
    record.charSet = static_cast<std::uint8_t>(number(e, "charset"));
    record.name = attribute(e, "name");
    record.font = attribute(e, "font");
    contents.languages.push_back(record);
  }

  std::map<std::uint16_t, std::uint8_t> classes, types;
  XmlDom::XmlNodeList classNodes = root.SelectNodes("class");
  for (unsigned i = 0; i < classNodes.GetLength(); ++i) addRange(XmlDom::XmlElement(classNodes.GetItem(i)), classes);
  XmlDom::XmlNodeList typeNodes = root.SelectNodes("type");
  for (unsigned i = 0; i < typeNodes.GetLength(); ++i) addRange(XmlDom::XmlElement(typeNodes.GetItem(i)), types);
  // Coming from maps, the entries are in ascending order with one value per character.
  contents.classes.assign(classes.begin(), classes.end());
  contents.types.assign(types.begin(), types.end());

  XmlDom::XmlNodeList cases = root.SelectNodes("case");
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  for (unsigned i = 0; i < cases.GetLength(); ++i) {
    XmlDom::XmlElement e(cases.GetItem(i));
    const std::uint16_t first = number(e, "first");
    const std::uint16_t last = number(e, "last");
    const std::uint16_t lowerFirst = number(e, "lower-first");
    // The lower-case range has the same length as the upper one and must also end within 16 bits.
    // For 0x41 to 0x5A with lower-first 0x61 it ends at 0x61 + 25 = 0x7A.
    if (last < first || lowerFirst + (last - first) > 0xFFFF) throw std::runtime_error("bad case range");
    for (std::uint32_t c = first; c <= last; ++c)
      pairs.emplace_back(static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(lowerFirst + (c - first)));
  }
  // Both lists keep the (upper, lower) order within a pair. The default comparison already sorts
  // by upper, so only upperCasing needs a comparison of its own.
  contents.lowerCasing = pairs;
  std::sort(contents.lowerCasing.begin(), contents.lowerCasing.end());
  contents.upperCasing = pairs;
  std::sort(contents.upperCasing.begin(), contents.upperCasing.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  return contents;
}

}  // namespace vestamar::test

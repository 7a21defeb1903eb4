/*
 * Turns the XML definition of a template-based data type into entries of the caller's
 * CDieselScheme and returns the field marker. ReadDieselTemplateDefinition drives the work: it
 * finds the data element, reads the marker, then passes the parse section and the title tables to
 * their own readers. No state is kept here between calls; results go into the scheme. An absent
 * section is passed over, and an unusable title or marker is logged instead of failing the whole
 * read.
 */
#include "datatypes/stock/diesel_template_definition.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/log/log.h"
#include "core/port/cstringw.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_lang.h"
#include "diesel/xml/template_xml.h"

namespace DataTypeStockImpl {

namespace {

constexpr const char* kLogFacility = "DieselParseRender";

unicode::ustring TextOf(const XmlDom::XmlNode& node) { return XmlStringToText(node.GetText()); }

// A title number written as plain decimal digits, from 1 to the scheme's
// limit; 0 for anything else (a sign, a blank, a letter, too many digits).
int32_t ReadTitleNumber(const unicode::ustring& text) {
  if (text.empty()) return 0;
  int64_t value = 0;
  for (const char16_t unit : text.view()) {
    if (unit < u'0' || unit > u'9') return 0;
    value = value * 10 + (unit - u'0');
    // Checking after every digit keeps the running value near the limit, so a digit run of any
    // length stops here before it could overflow. Leading zeros are harmless: "007" reads as 7.
    if (value > CDieselScheme::kMaxTitleNumber) return 0;
  }
  return static_cast<int32_t>(value);
}

// Start or end pairs: the templates and maps walked together, surplus ones
// of either kind ignored.
void ReadParseMethods(const XmlDom::XmlElement& parse, const char* templateName, const char* mapName, bool start,
                      CDieselScheme& scheme) {
  XmlDom::XmlNodeList templates = parse.SelectNodes(templateName);
  XmlDom::XmlNodeList maps = parse.SelectNodes(mapName);
  // Position alone pairs a template with its map: with three templates and two maps, the third
  // template is never added.
  const unsigned pairs = std::min(templates.GetLength(), maps.GetLength());
  for (unsigned i = 0; i < pairs; ++i) {
    const QelUtil::CStringW pattern(TextOf(templates.GetItem(i)).c_str());
    const QelUtil::CStringW map(TextOf(maps.GetItem(i)).c_str());
    scheme.AddParseMethod(pattern, map, start);
  }
}

void ReadTitleTable(const XmlDom::XmlElement& table, CDieselScheme& scheme) {
  const unicode::ustring name = XmlStringToText(table.GetAttribute("name"));
  const unicode::ustring form = XmlStringToText(table.GetAttribute("form"));
  // The language is looked up once on the table and applies to all of its titles.
  const unicode::ustring language = GetXmlLang(table);
  XmlDom::XmlNodeList titles = table.SelectNodes("title");
  for (unsigned i = 0; i < titles.GetLength(); ++i) {
    const XmlDom::XmlElement title(titles.GetItem(i));
    // An empty number and an unusable one take different paths: empty falls back to the position,
    // while "0" or "x" gives 0 and is refused below. The position counts every title, so an
    // unnumbered third title gets 3 even when the second has num="5".
    const unicode::ustring numberText = XmlStringToText(title.GetAttribute("num"));
    // Unnumbered titles count from 1 in document order.
    const int32_t number = numberText.empty() ? static_cast<int32_t>(i + 1) : ReadTitleNumber(numberText);
    // The range test comes first, so AddTitle never sees a number below 1; a title that AddTitle
    // itself refuses is logged the same way.
    if (number < 1 || !scheme.AddTitle(name, form, number, TextOf(title), language)) {
      if (LogLevelEnabled(kLogError)) {
        LogMessage(kLogError, kLogFacility, "Title table %s: title %u has no usable number \"%s\"; skipped",
                   UnicodeRangeToUTF8(name.view()).c_str(), i + 1, UnicodeRangeToUTF8(numberText.view()).c_str());
      }
    }
  }
}

char16_t ReadFieldMarker(const XmlDom::XmlElement& data) {
  const unicode::ustring text = XmlStringToText(data.GetAttribute("fieldmarker"));
  if (text.empty()) return kDefaultFieldMarker;
  // Just the first unit counts; further characters of the attribute are ignored.
  const char16_t marker = text.view().front();
  // Half of a surrogate pair would cut characters of the output apart.
  if (marker >= 0xD800 && marker <= 0xDFFF) {
    if (LogLevelEnabled(kLogError)) {
      LogMessage(kLogError, kLogFacility, "Field marker \"%s\" is not one 16-bit unit; \"^\" is used",
                 UnicodeRangeToUTF8(text.view()).c_str());
    }
    return kDefaultFieldMarker;
  }
  return marker;
}

}  // namespace

char16_t ReadDieselTemplateDefinition(const XmlDom::XmlElement& element, CDieselScheme& scheme) {
  const XmlDom::XmlElement data = element.FindChildElement("data");
  // The scheme is left as it came when there is no data element.
  if (data.IsNull()) return kDefaultFieldMarker;
  const char16_t marker = ReadFieldMarker(data);

  const XmlDom::XmlElement parse = data.FindChildElement("parse");
  if (!parse.IsNull()) {
    ReadParseMethods(parse, "start-template", "start-map", true, scheme);
    ReadParseMethods(parse, "end-template", "end-map", false, scheme);
  }

  const XmlDom::XmlElement render = data.FindChildElement("render");
  const XmlDom::XmlElement renderTemplate = render.FindChildElement("template");
  if (!renderTemplate.IsNull()) scheme.SetRenderTemplate(TextOf(renderTemplate));

  XmlDom::XmlNodeList tables = data.SelectNodes("title-table");
  for (unsigned i = 0; i < tables.GetLength(); ++i) ReadTitleTable(XmlDom::XmlElement(tables.GetItem(i)), scheme);
  return marker;
}

}  // namespace DataTypeStockImpl

#include <iterator>
#include <string>

#include "core/unicode/utf8.h"
#include "diesel/xml/template_xml.h"

unicode::ustring XmlStringToText(const XmlDom::XmlString& text) {
  if (text.IsNull()) return {};
  std::u16string units;
  {
    StdUtil::UTF8ToUnicodeConverter converter(std::back_inserter(units));
    for (const XmlDom::XChar* byte = text.c_str(); *byte != 0; ++byte) converter.putByte(*byte);
  }
  // An overlong form of 0 decodes to the unit 0, which ends the text.
  const size_t end = units.find(u'\0');
  const char16_t* first = units.data();
  return unicode::ustring(first, first + (end == std::u16string::npos ? units.size() : end));
}

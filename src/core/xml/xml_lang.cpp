#include "core/xml/xml_lang.h"

#include <cstring>

#include "core/xml/xml_dom.h"

namespace {

// The namespace the XML standard binds to the prefix "xml".
constexpr char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";

}  // namespace

unicode::ustring GetXmlLang(const XmlDom::XmlElement& element) {
  const XmlDom::XmlString value = element.GetAttributeNS(XmlDom::XmlString(kXmlNamespace), XmlDom::XmlString("lang"));
  unicode::ustring result;
  if (!value.IsEmpty()) result.assign_utf8(value.chars(), static_cast<unicode::ustring::size_type>(std::strlen(value.chars())));
  return result;
}

// Text conversions the search agent shares between its sources.
#pragma once

#include <cstring>
#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"

namespace SearchAgent::detail {

// A missing attribute and an empty one both read as empty text, so callers cannot tell them apart.
inline unicode::ustring AttributeText(const XmlDom::XmlElement& element, const char* name) {
  const XmlDom::XmlString value = element.GetAttribute(name);
  if (value.IsNull()) return {};
  return UTF8ToUString(value.chars(), std::strlen(value.chars()));
}

// The converted string needs a name of its own: the pointer passed on must stay valid through the
// call.
inline void SetAttributeText(XmlDom::XmlElement& element, const char* name, const unicode::ustring& text) {
  const std::string utf8 = UnicodeRangeToUTF8(text.view());
  element.SetAttribute(name, utf8.c_str());
}

}  // namespace SearchAgent::detail

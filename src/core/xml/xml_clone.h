// Copies of template elements with some attribute texts replaced, for
// documents filled from templates.
#pragma once

#include <span>

#include "core/xml/xml_dom.h"

namespace XmlDom {

// An attribute's text for CloneWith; a null value leaves the attribute out.
struct AttributeText {
  const char* name;
  const char* value;
};

// A deep copy of the element, outside the tree like CloneNode's, whose
// attributes named in `texts` (by local name) carry those texts: each is
// written once rather than copied and then rewritten, which for documents
// filled from templates is most of their cost. Names the element lacks are
// not added. Null for a null element.
XmlElement CloneWith(const XmlElement& element, std::span<const AttributeText> texts);

}  // namespace XmlDom

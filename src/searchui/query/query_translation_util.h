// Small XML helpers the query translation shares.
#pragma once

#include <cstdint>
#include <string>

#include "core/xml/xml_dom.h"

namespace searchui {

// The element's name; "" for a null node.
std::string ElementName(const XmlDom::XmlNode& node);
// The count a counted attribute ("fields", "funcs", "refs") gives, cut to
// the element's number of attributes: a page's tree may claim any count,
// and items past that many cannot all exist.
int64_t CountedAttribute(const XmlDom::XmlElement& element, const char* name);
// True for a "term" or "terms" element.
bool IsTermOrList(const XmlDom::XmlNode& node);
// The attribute's text; "" when missing.
std::string AttributeText(const XmlDom::XmlElement& element, const char* name);
// All text below the node, untrimmed.
std::string ElementText(const XmlDom::XmlNode& node);
// A new element in the document of `near`, not attached.
XmlDom::XmlElement NewElement(const XmlDom::XmlNode& near, const char* name);
XmlDom::XmlElement AppendNewElement(XmlDom::XmlNode parent, const char* name);

}  // namespace searchui

namespace searchui {

// The within type ("" for none) and the offset added to min and max of a
// proximity operator; false for any other name.
bool ProximityOperator(const std::string& name, const char*& type, int& offset);
// Sets the distance of a within made for the proximity operator `s`. A near
// without distance gets max 48; with `nearAlwaysDefault` every near does.
void SetWithinDistance(XmlDom::XmlElement& within, const XmlDom::XmlElement& s, const char* type, int offset,
                       bool nearAlwaysDefault);

}  // namespace searchui

namespace searchui {

// A new element named `name` with the element's attributes and children,
// moved over in order, in the element's place; the old one is left empty
// and detached.
XmlDom::XmlElement RenameElement(const XmlDom::XmlElement& element, const char* name);

}  // namespace searchui

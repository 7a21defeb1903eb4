// Walking the child elements of a query document's element in order,
// passing over text, comments and other nodes.
#pragma once

#include "core/xml/xml_dom.h"

namespace SearchUtil {

inline XmlDom::XmlElement NextQueryElement(XmlDom::XmlNode node) {
  while (!node.IsNull() && node.GetNodeType() != XmlDom::kElementNode) node = node.GetNextSibling();
  return node.IsNull() ? XmlDom::XmlElement() : XmlDom::XmlElement(node);
}
// Null for a null parent.
inline XmlDom::XmlElement FirstChildElement(const XmlDom::XmlNode& parent) {
  return parent.IsNull() ? XmlDom::XmlElement() : NextQueryElement(parent.GetFirstChild());
}
inline XmlDom::XmlElement NextSiblingElement(const XmlDom::XmlElement& element) {
  return NextQueryElement(element.GetNextSibling());
}

}  // namespace SearchUtil

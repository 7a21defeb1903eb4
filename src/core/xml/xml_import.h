// Copies of nodes between documents. A node never moves from one document
// to another (each document frees its own), so a node of another document
// is imported: copied into the target, then linked there like any node.
#pragma once

#include "core/xml/xml_dom.h"

namespace XmlDom {

// A copy of a node of any document (the target included), made for
// `document` and not yet in its tree; `deep` copies the subtree too. Null
// for a null node. Documents, attributes and declarations cannot be
// imported (NotSupportedError); a null document gives InvalidStateError.
XmlNode ImportNode(const XmlDocument& document, const XmlNode& node, bool deep);

}  // namespace XmlDom

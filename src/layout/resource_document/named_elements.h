// Small element helpers of the resource document's field step: append an
// element, select one, find a child by its "name" attribute (or make it),
// and merge a named element with its copy in another document. Names and
// values arrive as 16-bit text and reach the XML layer as UTF-8. Names and
// texts are compared in code, never spliced into a query, so any text a
// resource carries (apostrophes, quotes, any length) matches as it is.
#pragma once

#include "core/xml/xml_dom.h"

namespace HvrUtil {

// A new element made in the parent's document and appended to it; null for a
// null parent or a null or empty name.
XmlDom::XmlElement AppendElement(const XmlDom::XmlElement& parent, const char16_t* name);

// The first node the XPath expression selects under the parent, as an
// element (a node of another kind throws InvalidCastException); null for a
// null parent, a null or empty path, or nothing selected.
XmlDom::XmlElement SelectElement(const XmlDom::XmlElement& parent, const char16_t* path);

// The first child element `elementName` whose "name" attribute is exactly
// `nameValue`; null when none, for a null parent, a null or empty element
// name, or a null name value (an empty one is looked for).
XmlDom::XmlElement FindNamedElement(const XmlDom::XmlElement& parent, const char16_t* elementName,
                                    const char16_t* nameValue);

// FindNamedElement, or else a new child `elementName` with "name" =
// `nameValue`; null where FindNamedElement's arguments are refused.
XmlDom::XmlElement FindOrAppendNamedElement(const XmlDom::XmlElement& parent, const char16_t* elementName,
                                            const char16_t* nameValue);

// Brings the named element of `source` (may be null) into `destination`: a
// deep copy when the destination has none; otherwise copies of the source's
// child elements the destination's element lacks (same tag, xml:lang and
// text count as present). Without a source element the destination gets an
// empty named element when it has none. Nothing happens for a null or empty
// element name, a null name value or a null destination.
void MergeNamedElement(const XmlDom::XmlElement& source, const char16_t* elementName, const char16_t* nameValue,
                       const XmlDom::XmlElement& destination);

}  // namespace HvrUtil

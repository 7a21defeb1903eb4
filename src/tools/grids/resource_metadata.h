// What handlers read of a resource's "metadata" element.
#pragma once

#include <memory>
#include <string_view>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

class IQelHasMetadata;

namespace LibraryTools {

// A handle on the resource's "metadata" element; null when there is none
// (or no owner). The resource keeps the handle it lends. A failing read
// throws its result code.
std::unique_ptr<XmlDom::XmlElement> ReadResourceMetadata(IQelHasMetadata* owner);

// Whether an XPath expression (relative to the element) selects a node.
bool SelectsNode(const XmlDom::XmlElement& element, std::u16string_view xpath);
// The text value of the first node an expression selects; empty when none.
unicode::ustring SelectText(const XmlDom::XmlElement& element, std::u16string_view xpath);

// `prefix`, the name as an XPath literal, and "]".
unicode::ustring NamedXPath(std::u16string_view prefix, const unicode::ustring& name);

}  // namespace LibraryTools

// The language of an XML element, from its standard xml:lang attribute.
#pragma once

#include "core/unicode/ustring.h"

namespace XmlDom {
class XmlElement;
}

// The element's xml:lang value decoded from UTF-8; empty when absent.
unicode::ustring GetXmlLang(const XmlDom::XmlElement& element);

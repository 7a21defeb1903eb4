// Namespaced names on elements built in memory. A plain SetAttribute of
// "xml:lang" or "xmlns" makes an attribute with that literal name and no
// namespace, which namespace-aware readers (XPath, GetXmlLang) never see;
// these put the names where a parsed document would have them.
#pragma once

#include "core/xml/xml_string.h"

namespace XmlDom {

class XmlElement;

// Sets the element's xml:lang attribute (in the XML namespace); added after
// the attributes already set, or replacing an earlier xml:lang in place.
void SetXmlLangAttribute(XmlElement& element, const XmlString& language);

// Declares `namespaceUri` as the element's default namespace and puts the
// element in it, as <name xmlns="namespaceUri"> reads.
void SetDefaultNamespace(XmlElement& element, const XmlString& namespaceUri);

}  // namespace XmlDom

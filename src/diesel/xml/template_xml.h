// XML helpers of the template hosts (data types, citation formats, the page
// scripting bridge): picking an element by language, quoting text for XPath
// and reading XML text as engine text.
#pragma once

#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

// The node of the list, read from its current position to its end, whose
// xml:lang best fits the blank-separated preference list (most preferred
// first; null reads as an empty list). A null handle for an empty list;
// the first node when nothing fits at all.
XmlDom::XmlNode MatchLanguage(const char16_t* languages, XmlDom::XmlNodeList& nodes);
// The same over nodes already picked out (a null handle when there are none).
XmlDom::XmlNode MatchLanguage(const char16_t* languages, const std::vector<XmlDom::XmlNode>& nodes);

// An XPath 1.0 expression whose value is exactly text: a string literal, or
// a concat() of literals when text holds both kinds of quotation mark. Use it
// for every outside text placed in an XPath expression.
unicode::ustring QuoteXPathLiteral(const unicode::ustring& text);

// The UTF-8 text as engine text, up to its first 0 unit; empty for null.
unicode::ustring XmlStringToText(const XmlDom::XmlString& text);

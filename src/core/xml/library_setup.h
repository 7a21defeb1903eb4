// Private to the XML document model: one-time set-up of libxml2 and libxslt
// and the safe configuration of every parser and XPath context it makes.
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>

namespace XmlDom {

// Initialises the libraries and routes their errors to the log; runs once per process.
void EnsureLibrarySetUp();

// Parsing never reaches outside the given bytes: no network, no external
// entities, no external DTD subsets. Errors go to the log, never to stderr.
void SecureParserContext(xmlParserCtxtPtr context);
// Parse options every parse adds to its own.
constexpr int kSafeParseOptions = XML_PARSE_NONET;

void RouteXPathErrors(xmlXPathContextPtr context);

}  // namespace XmlDom

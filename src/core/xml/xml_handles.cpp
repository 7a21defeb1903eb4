/*
 * Pairs each libxml2 or libxslt type with the library call that frees it, as overloads of one
 * deleter chosen by the pointer's type.
 */
#include "core/xml/xml_handles.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

namespace XmlDom::detail {

void XmlLibraryFree::operator()(unsigned char* text) const noexcept { xmlFree(text); }
void XmlLibraryFree::operator()(_xmlBuffer* buffer) const noexcept { xmlBufferFree(buffer); }
void XmlLibraryFree::operator()(_xmlDoc* document) const noexcept { xmlFreeDoc(document); }
// Frees the node with its children but does not unlink it, so a handle may only own a node that is
// outside any tree.
void XmlLibraryFree::operator()(_xmlNode* node) const noexcept { xmlFreeNode(node); }

// Whoever wants to keep the parsed document must take it out of myDoc before the context is freed.
void XmlLibraryFree::operator()(_xmlParserCtxt* context) const noexcept {
  // The library leaves a document it was building to the caller.
  if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
  context->myDoc = nullptr;
  xmlFreeParserCtxt(context);
}

void XmlLibraryFree::operator()(_xmlXPathCompExpr* expression) const noexcept { xmlXPathFreeCompExpr(expression); }
void XmlLibraryFree::operator()(_xmlXPathContext* context) const noexcept { xmlXPathFreeContext(context); }
void XmlLibraryFree::operator()(_xmlXPathObject* result) const noexcept { xmlXPathFreeObject(result); }
// This also frees the document the stylesheet was compiled from, so that document must not have a
// second owner.
void XmlLibraryFree::operator()(_xsltStylesheet* stylesheet) const noexcept { xsltFreeStylesheet(stylesheet); }
void XmlLibraryFree::operator()(_xsltTransformContext* context) const noexcept { xsltFreeTransformContext(context); }

}  // namespace XmlDom::detail

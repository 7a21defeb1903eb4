// Owning handles for the objects libxml2 and libxslt hand out. Each frees its
// object with the library's own function when it goes, so no path (early
// return or exception) can leak one or free it twice. Only the library's
// types are named here, so a header can hold a handle without including the
// libraries.
#pragma once

#include <memory>

struct _xmlBuffer;
struct _xmlDoc;
struct _xmlNode;
struct _xmlParserCtxt;
struct _xmlXPathCompExpr;
struct _xmlXPathContext;
struct _xmlXPathObject;
struct _xsltStylesheet;
struct _xsltTransformContext;

namespace XmlDom {
namespace detail {

// One deleter for every handle: the overload picks the library's free.
struct XmlLibraryFree {
  void operator()(unsigned char* text) const noexcept;  // xmlFree
  void operator()(_xmlBuffer* buffer) const noexcept;
  void operator()(_xmlDoc* document) const noexcept;
  // The node with its subtree; a node must be out of every tree.
  void operator()(_xmlNode* node) const noexcept;
  // Frees the context and the document it was still building, if any.
  void operator()(_xmlParserCtxt* context) const noexcept;
  void operator()(_xmlXPathCompExpr* expression) const noexcept;
  void operator()(_xmlXPathContext* context) const noexcept;
  void operator()(_xmlXPathObject* result) const noexcept;
  void operator()(_xsltStylesheet* stylesheet) const noexcept;
  void operator()(_xsltTransformContext* context) const noexcept;
};

}  // namespace detail

template <typename T>
using XmlHandle = std::unique_ptr<T, detail::XmlLibraryFree>;

using XmlCharsHandle = XmlHandle<unsigned char>;
using XmlBufferHandle = XmlHandle<_xmlBuffer>;
using XmlDocHandle = XmlHandle<_xmlDoc>;
using XmlNodeHandle = XmlHandle<_xmlNode>;
using XmlParserContextHandle = XmlHandle<_xmlParserCtxt>;
using XPathExpressionHandle = XmlHandle<_xmlXPathCompExpr>;
using XPathContextHandle = XmlHandle<_xmlXPathContext>;
using XPathObjectHandle = XmlHandle<_xmlXPathObject>;
using XsltStylesheetHandle = XmlHandle<_xsltStylesheet>;
using XsltTransformContextHandle = XmlHandle<_xsltTransformContext>;

}  // namespace XmlDom

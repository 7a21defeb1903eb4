/*
 * Puts names on an element through libxml2's namespace records, calling NoteEdit before the
 * element changes.
 */
#include "core/xml/xml_namespaces.h"

#include <libxml/tree.h>

#include <new>

#include "core/xml/document_record.h"
#include "core/xml/xml_dom.h"

namespace XmlDom {

void SetXmlLangAttribute(XmlElement& element, const XmlString& language) {
  xmlNodePtr node = detail::Access::Raw(element);
  if (node == nullptr || node->doc == nullptr || language.IsNull()) return;
  // The prefix "xml" is predeclared, so libxml2 finds it without a declaration in the tree.
  xmlNsPtr xmlNamespace = xmlSearchNs(node->doc, node, BAD_CAST "xml");
  NoteEdit(node);
  if (xmlNamespace == nullptr || xmlSetNsProp(node, xmlNamespace, BAD_CAST "lang", language.c_str()) == nullptr)
    throw std::bad_alloc();
}

void SetDefaultNamespace(XmlElement& element, const XmlString& namespaceUri) {
  xmlNodePtr node = detail::Access::Raw(element);
  if (node == nullptr || namespaceUri.IsNull()) return;
  NoteEdit(node);
  // This only adds the declaration; the element joins the namespace through xmlSetNs below.
  xmlNsPtr declared = xmlNewNs(node, namespaceUri.c_str(), nullptr);
  if (declared == nullptr) throw std::bad_alloc();
  xmlSetNs(node, declared);
}

}  // namespace XmlDom

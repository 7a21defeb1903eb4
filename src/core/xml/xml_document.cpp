/*
 * Creates documents and the loose nodes made for them. Each node goes from libxml2 through
 * Adopted, which registers it outside the tree, and then into a handle; putting it into the tree
 * is a separate step.
 */
#include <libxml/tree.h>

#include <new>

#include "core/xml/document_record.h"
#include "core/xml/library_setup.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {
namespace {

using detail::Access;

// Registers a node made for the document outside its tree; frees it when
// even that fails, so nothing leaks.
xmlNodePtr Adopted(xmlNodePtr made) {
  XmlNodeHandle node(made);
  if (!node) throw std::bad_alloc();
  Detach(node.get());
  return node.release();
}

}  // namespace

XmlDocument::XmlDocument(_xmlDoc* document) noexcept : XmlNode(reinterpret_cast<xmlNodePtr>(document)) {}

XmlDocument XmlDocument::CreateNew() {
  // The library setup has to come before the first libxml2 call here.
  EnsureLibrarySetUp();
  return Access::Adopt(XmlDocHandle(xmlNewDoc(BAD_CAST "1.0")));
}

XmlElement XmlDocument::GetDocumentElement() const {
  if (node_ == nullptr) return {};
  return Access::Element(xmlDocGetRootElement(document()));
}

XmlElement XmlDocument::CreateElement(const XChar* name) {
  // The operation name is empty because ThrowDomError replaces the whole message for this code.
  if (node_ == nullptr) ThrowDomError("", kInvalidStateError);
  return Access::Element(Adopted(xmlNewDocNode(document(), nullptr, name, nullptr)));
}

XmlNode XmlDocument::CreateTextNode(const XChar* text) {
  if (node_ == nullptr) ThrowDomError("", kInvalidStateError);
  return Access::Node(Adopted(xmlNewDocText(document(), text)));
}

XmlNode XmlDocument::CreateDocumentFragment() {
  if (node_ == nullptr) ThrowDomError("", kInvalidStateError);
  return Access::Node(Adopted(xmlNewDocFragment(document())));
}

XmlAttr XmlDocument::CreateAttribute(const XChar* name) {
  if (node_ == nullptr) ThrowDomError("", kInvalidStateError);
  xmlAttrPtr attribute = xmlNewDocProp(document(), name, nullptr);
  // xmlAttr starts with the same fields as xmlNode, so Adopted can take it as a node. A null from
  // a failed allocation survives the casts and becomes bad_alloc there.
  return Access::Attr(reinterpret_cast<xmlAttrPtr>(Adopted(reinterpret_cast<xmlNodePtr>(attribute))));
}

}  // namespace XmlDom

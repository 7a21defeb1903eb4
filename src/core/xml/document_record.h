// Private to the XML document model: the bookkeeping kept with each document
// and the friend through which the model's files build handles on raw nodes.
#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <unordered_set>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {

// One per document made by the model, stored in the document's _private.
struct DocumentRecord {
  int count = 0;
  xmlDocPtr document = nullptr;
  XPathContextHandle xpathContext;
  // The document's nodes outside its tree: made for it and not linked yet,
  // or cut out of it. Each heads a subtree of its own (no parent) and is
  // freed with the document; a node leaves the set when it is linked.
  std::unordered_set<xmlNodePtr> detached;
  // Edits made through the model, so that an index of the tree can tell
  // whether the tree changed since it last looked.
  std::uint64_t edits = 0;
};

DocumentRecord* RecordOf(const xmlDoc* document) noexcept;
void Retain(xmlDocPtr document) noexcept;
void Release(xmlDocPtr document) noexcept;
// Adds a node to its document's detached set.
void Detach(xmlNodePtr node);
// Takes a node just linked under a parent out of the detached set.
void Attached(xmlNodePtr node) noexcept;
// Counts an edit of the node's document.
void NoteEdit(const xmlNode* node) noexcept;
// The number of edits made so far; 0 for a document without a record.
std::uint64_t EditCount(const xmlDoc* document) noexcept;
// The shared XPath context of the document, made on first use; null when the
// document has no record or the context cannot be made.
xmlXPathContextPtr XPathContextOf(xmlDocPtr document);

namespace detail {

struct Access {
  static XmlNode Node(xmlNodePtr node) noexcept;
  static XmlElement Element(xmlNodePtr node) noexcept { return XmlElement(node); }
  static XmlAttr Attr(xmlAttrPtr attribute) noexcept { return XmlAttr(reinterpret_cast<xmlNodePtr>(attribute)); }
  static XmlDocument Document(xmlDocPtr document) noexcept { return XmlDocument(document); }
  // Gives a fresh document its record and a first handle; a null handle (the
  // document freed) when there is no document or the record cannot be made.
  static XmlDocument Adopt(XmlDocHandle document) noexcept;
  static xmlNodePtr Raw(const XmlNode& handle) noexcept { return handle.node_; }
  static XmlNodeList ChildList(xmlDocPtr document, xmlNodePtr first) noexcept;
  static XmlNodeList SelectionList(xmlDocPtr document, XPathObjectHandle result) noexcept;
  static XmlNamedNodeMap AttributeMap(xmlDocPtr document, xmlNodePtr element) noexcept;
};

}  // namespace detail
}  // namespace XmlDom

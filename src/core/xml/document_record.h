// Private to the XML document model: the bookkeeping kept with each document
// and the friend through which the model's files build handles on raw nodes.
#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>
#include <vector>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {

// One per document made by the model, stored in the document's _private.
struct DocumentRecord {
  int count = 0;
  xmlDocPtr document = nullptr;
  XPathContextHandle xpathContext;
  // The document's nodes outside its tree, noted as each left it or was made
  // for it: a node may be noted more than once and may since have been
  // linked. Those without a parent when the document goes head subtrees of
  // their own and are freed with it. Noting is a push: a set kept exact
  // cost a node allocation and a free for every node made and linked.
  std::vector<xmlNodePtr> detached;
  // Past this size the notes are cut back to the nodes still outside.
  std::size_t detachedLimit = 1024;
  // Edits made through the model, so that an index of the tree can tell
  // whether the tree changed since it last looked.
  std::uint64_t edits = 0;
};

DocumentRecord* RecordOf(const xmlDoc* document) noexcept;
void Retain(xmlDocPtr document) noexcept;
void Release(xmlDocPtr document) noexcept;
// Notes a node that is outside its document's tree (made, or cut out).
void Detach(xmlNodePtr node);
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

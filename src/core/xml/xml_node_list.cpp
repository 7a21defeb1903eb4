/*
 * Provides the lists that node queries return. A node list works in one of two ways: with a result
 * it indexes a fixed XPath node set, and without one it follows the sibling links from a first
 * node, so it shows later edits. The attribute map walks an element's property list in the same
 * way. Lists and maps hold their document, so the nodes they point at are not freed under them.
 */
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include "core/xml/document_record.h"
#include "core/xml/tree_edit.h"
#include "core/xml/xml_handles.h"
#include "core/xml/xml_dom.h"

namespace XmlDom {

using detail::Access;

namespace {

// Frees a selection's result, then lets its document go.
struct SelectionDeleter {
  // shared_ptr destroys its deleter after calling it, so the document outlives the result. The
  // order matters because freeing a node set looks at the type of each node in it.
  DocumentRef document;
  void operator()(xmlXPathObjectPtr result) const noexcept { xmlXPathFreeObject(result); }
};

}  // namespace

XmlNodeList Access::ChildList(xmlDocPtr document, xmlNodePtr first) noexcept {
  XmlNodeList list;
  list.document_ = DocumentRef(document);
  // The start is kept beside the cursor so that Reset can go back to it.
  list.first_ = list.current_ = first;
  return list;
}

// The result's deleter holds the document for a selection list; the list
// needs no hold of its own.
XmlNodeList Access::SelectionList(xmlDocPtr document, XPathObjectHandle result) noexcept {
  XmlNodeList list;
  try {
    // On failure to allocate its count, shared_ptr frees the result itself.
    list.result_ = std::shared_ptr<xmlXPathObject>(result.release(), SelectionDeleter{DocumentRef(document)});
  } catch (...) {
    return ChildList(document, nullptr);
  }
  return list;
}

unsigned XmlNodeList::GetLength() const noexcept {
  // No null check is needed: SelectNodes passes on only results with a non-empty node set.
  if (result_) return static_cast<unsigned>(result_->nodesetval->nodeNr);
  unsigned length = 0;
  for (xmlNodePtr n = first_; n != nullptr; n = n->next) ++length;
  return length;
}

XmlNode XmlNodeList::GetItem(unsigned long index) const {
  if (result_) {
    const xmlNodeSet* set = result_->nodesetval;
    if (index >= static_cast<unsigned long>(set->nodeNr)) return {};
    return Access::Node(set->nodeTab[index]);
  }
  xmlNodePtr n = first_;
  // Each call walks from the first node, so a loop over indexes costs quadratic time; NextNode
  // goes one step per call. An index past the end gives a null node.
  for (; n != nullptr && index > 0; --index) n = n->next;
  return Access::Node(n);
}

XmlNode XmlNodeList::NextNode() {
  if (result_) return GetItem(index_.value++);
  xmlNodePtr n = current_;
  // The cursor moves on before the node is returned, so the caller may remove that node and still
  // get the next one.
  if (n != nullptr) current_ = n->next;
  return Access::Node(n);
}

void XmlNodeList::Reset() noexcept {
  index_.value = 0;
  current_ = first_;
}

XmlNamedNodeMap Access::AttributeMap(xmlDocPtr document, xmlNodePtr element) noexcept {
  XmlNamedNodeMap map;
  map.document_ = DocumentRef(document);
  map.element_ = element;
  return map;
}

unsigned XmlNamedNodeMap::GetLength() const noexcept {
  if (element_ == nullptr) return 0;
  unsigned length = 0;
  for (xmlAttrPtr a = element_->properties; a != nullptr; a = a->next) ++length;
  return length;
}

XmlNode XmlNamedNodeMap::GetItem(unsigned long index) const {
  if (element_ == nullptr) return {};
  xmlAttrPtr a = element_->properties;
  for (; a != nullptr && index > 0; --index) a = a->next;
  return Access::Attr(a);
}

XmlNode XmlNamedNodeMap::GetNamedItem(const XChar* name) const {
  return Access::Attr(FindAttribute(element_, name));
}

XmlNode XmlNamedNodeMap::NextNode() {
  if (element_ == nullptr) return {};
  xmlAttrPtr next = nullptr;
  if (!started_) {
    started_ = true;
    next = element_->properties;
  } else if (current_ != nullptr && current_->parent == element_) {
    // The map remembers the attribute it returned last, not the one after it. If that attribute
    // has since left the element, its link no longer leads through this list, and the walk ends
    // with null.
    next = reinterpret_cast<xmlAttrPtr>(current_)->next;
  }
  current_ = reinterpret_cast<xmlNodePtr>(next);
  return Access::Attr(next);
}

XmlNode XmlNamedNodeMap::SetNamedItem(const XmlNode& attribute) {
  static const char kOperation[] = "XmlNamedNodeMap::SetNamedItem";
  xmlNodePtr node = Access::Raw(attribute);
  if (element_ == nullptr || node == nullptr) return {};
  if (DocOf(node) != element_->doc) ThrowDomError(kOperation, kWrongDocumentError);
  if (node->type != XML_ATTRIBUTE_NODE) ThrowDomError(kOperation, kNotSupportedError, node->type);
  // An attribute that already has a parent is refused, even when the parent is this same element.
  if (node->parent != nullptr) ThrowDomError(kOperation, kInUseAttributeError);
  auto* a = reinterpret_cast<xmlAttrPtr>(node);
  xmlAttrPtr replaced = FindSameAttribute(element_, a);
  // The caller gets the attribute that was displaced, or a null node when the element had none to
  // match.
  XmlNode result = Access::Attr(replaced);
  AttachAttribute(element_, a, replaced);
  return result;
}

}  // namespace XmlDom

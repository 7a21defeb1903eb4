/*
 * Implements the node handle over a raw libxml2 node: reading names, values and text, editing
 * child lists, cloning, and running XPath queries. Creating a handle retains the node's document
 * and destroying it releases that hold. AppendChild and InsertBefore finish all their checks
 * before they unlink or link a node, and SetText and ReplaceChild are built from these smaller
 * edits. Queries take the document's XPath context, evaluate an expression from the thread's cache
 * and pass the result to a selection list. Readers answer a null handle with a null, zero or empty
 * result.
 */
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <new>
#include <vector>

#include "core/xml/document_record.h"
#include "core/xml/tree_edit.h"
#include "core/xml/xml_dom.h"
#include "core/xml/xml_handles.h"
#include "core/xml/xpath_cache.h"

namespace XmlDom {
namespace {

using detail::Access;

bool IsBlank(xmlChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether xml:space="preserve" applies to the node: its own or the nearest
// ancestor's setting decides.
bool PreservesSpace(const xmlNode* node) {
  // The walk may start at a text node, which has no attributes of its own, so anything but an
  // element is passed over.
  for (const xmlNode* n = node; n != nullptr; n = n->parent) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const XmlCharsHandle space(xmlGetNsProp(n, BAD_CAST "space", XML_XML_NAMESPACE));
    if (!space) continue;
    // The first setting found ends the walk, whatever its value: inside <a xml:space="preserve"><b
    // xml:space="default">, text in b gives false although a says preserve.
    return xmlStrEqual(space.get(), BAD_CAST "preserve") != 0;
  }
  return false;
}

// Child types each parent type takes; entity references are left out because
// their child link points at the shared entity declaration.
bool AcceptsChild(int parentType, int childType) {
  // This table is stricter than CanBeChild: an attribute takes text and entity references but no
  // elements, and a document takes no text directly under it.
  switch (parentType) {
    case XML_ELEMENT_NODE:
    case XML_ENTITY_NODE:
    case XML_DOCUMENT_FRAG_NODE:
      return childType == XML_ELEMENT_NODE || childType == XML_TEXT_NODE || childType == XML_CDATA_SECTION_NODE ||
             childType == XML_ENTITY_REF_NODE || childType == XML_PI_NODE || childType == XML_COMMENT_NODE;
    case XML_ATTRIBUTE_NODE:
      return childType == XML_TEXT_NODE || childType == XML_ENTITY_REF_NODE;
    case XML_DOCUMENT_NODE:
      return childType == XML_PI_NODE || childType == XML_COMMENT_NODE || childType == XML_DOCUMENT_TYPE_NODE ||
             childType == XML_ELEMENT_NODE;
    default:
      return false;
  }
}

bool TakesChildren(int parentType) {
  return parentType == XML_ELEMENT_NODE || parentType == XML_ENTITY_NODE || parentType == XML_DOCUMENT_FRAG_NODE ||
         parentType == XML_ATTRIBUTE_NODE || parentType == XML_DOCUMENT_NODE;
}

// Node types that may be moved into a child list; declarations and DTDs stay
// where the parser put them.
bool CanBeChild(int type) {
  return type == XML_ELEMENT_NODE || type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE ||
         type == XML_ENTITY_REF_NODE || type == XML_PI_NODE || type == XML_COMMENT_NODE;
}

// Deep copies of a fragment's children, made in the target document before
// anything is linked so that a failure leaves the tree as it was.
std::vector<XmlNodeHandle> CopyFragmentChildren(const xmlNode* fragment, xmlDocPtr target) {
  // The handles own the copies until the caller releases them into the tree, so an exception half
  // way frees those already made.
  std::vector<XmlNodeHandle> copies;
  for (xmlNodePtr child = fragment->children; child != nullptr; child = child->next) {
    XmlNodeHandle copy(xmlDocCopyNode(child, target, 1));
    if (!copy) continue;  // declarations are not copied
    copies.push_back(std::move(copy));
  }
  return copies;
}

}  // namespace

XmlNode Access::Node(xmlNodePtr node) noexcept { return XmlNode(node); }

XmlNode::XmlNode(_xmlNode* node) noexcept {
  // XPath namespace nodes are not tree nodes; they have no handle.
  if (node != nullptr && node->type == XML_NAMESPACE_DECL) node = nullptr;
  // The handle stores the node before taking its hold; a null node goes through the same Retain
  // call, and the destructor mirrors it with Release.
  node_ = node;
  Retain(DocOf(node_));
}

XmlNode::XmlNode(const XmlNode& other) noexcept : node_(other.node_) { Retain(DocOf(node_)); }

XmlNode& XmlNode::operator=(const XmlNode& other) noexcept {
  Reset(other.node_);
  return *this;
}

XmlNode::~XmlNode() { Release(DocOf(node_)); }

void XmlNode::Reset(_xmlNode* node) noexcept {
  // The new document is retained before the old one is released. When both are the same document,
  // or a handle is assigned to itself, the hold count therefore cannot drop to nothing in between.
  Retain(DocOf(node));
  xmlDocPtr old = DocOf(node_);
  node_ = node;
  Release(old);
}

// Zero stands for a null handle; libxml2 numbers its node types from 1, so the two cannot be
// confused.
int XmlNode::GetNodeType() const noexcept { return node_ != nullptr ? static_cast<int>(node_->type) : 0; }

XmlString XmlNode::GetNodeName() const {
  if (node_ == nullptr) return {};
  switch (node_->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE: return "#document";
    case XML_DOCUMENT_FRAG_NODE: return "#document-fragment";
    // Elements, attributes and processing instructions carry their name in the node. The string is
    // borrowed from the tree, not copied.
    default: return node_->name;
  }
}

XmlString XmlNode::GetNodeValue() const {
  if (node_ == nullptr) return {};
  switch (node_->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
      return node_->content;
    case XML_ATTRIBUTE_NODE:
      // An attribute's text lies in its child nodes rather than in a content field, so XmlAttr has
      // to work the value out.
      return XmlAttr(*this).GetValue();
    default:
      return {};
  }
}

void XmlNode::SetNodeValue(const XChar* text) {
  const int type = GetNodeType();
  switch (type) {
    case XML_ATTRIBUTE_NODE:
      // An attribute gets its value as a new text child, so this takes the same path as setting an
      // element's text.
      SetText(text);
      return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
      NoteEdit(node_);
      // For these node types libxml2 stores the text as given; for an element the same call would
      // parse entity references in it.
      xmlNodeSetContent(node_, text);
      return;
    default:
      // A null handle arrives here too, with type 0, and throws like an element or any other type
      // without a settable value.
      ThrowDomError("XmlNode::SetNodeValue", kNotSupportedError, type);
  }
}

XmlNode XmlNode::GetParentNode() const { return XmlNode(node_ != nullptr ? node_->parent : nullptr); }
XmlNode XmlNode::GetFirstChild() const { return XmlNode(node_ != nullptr ? node_->children : nullptr); }
XmlNode XmlNode::GetLastChild() const { return XmlNode(node_ != nullptr ? node_->last : nullptr); }
XmlNode XmlNode::GetPreviousSibling() const { return XmlNode(node_ != nullptr ? node_->prev : nullptr); }
XmlNode XmlNode::GetNextSibling() const { return XmlNode(node_ != nullptr ? node_->next : nullptr); }
bool XmlNode::HasChildNodes() const noexcept { return node_ != nullptr && node_->children != nullptr; }

XmlNodeList XmlNode::GetChildNodes() const {
  return Access::ChildList(DocOf(node_), node_ != nullptr ? node_->children : nullptr);
}

XmlDocument XmlNode::GetOwnerDocument() const { return Access::Document(DocOf(node_)); }

XmlNamedNodeMap XmlNode::GetAttributes() const {
  const bool isElement = node_ != nullptr && node_->type == XML_ELEMENT_NODE;
  // Only elements have a property list. Other types pass a null element, which makes a map of
  // length 0.
  return Access::AttributeMap(DocOf(node_), isElement ? node_ : nullptr);
}

XmlString XmlNode::GetText() const {
  if (node_ == nullptr) return {};
  XmlString content = XmlString::Adopt(xmlNodeGetContent(node_));
  // The trimming below is the default; xml:space="preserve" on the node or above it returns the
  // content untouched.
  if (content.IsNull() || PreservesSpace(node_)) return content;
  const XChar* text = content.c_str();
  while (*text != 0 && IsBlank(*text)) ++text;
  // Text of blanks alone becomes a null string. Past this point at least one character is left, so
  // the index of the last byte below is 0 or more.
  if (*text == 0) return {};
  // Only copy when there is something to cut.
  if (text == content.c_str() && !IsBlank(content.c_str()[xmlStrlen(text) - 1])) return content;
  // For " a b\n" this gives "a b": blanks inside the text stay.
  return content.Trim();
}

XmlString XmlNode::GetRawText() const {
  if (node_ == nullptr) return {};
  return XmlString::Adopt(xmlNodeGetContent(node_));
}

XmlString XmlNode::GetXml() const {
  if (node_ == nullptr) return {};
  const XmlBufferHandle buffer(xmlBufferCreate());
  if (!buffer) return {};
  if (xmlNodeDump(buffer.get(), DocOf(node_), node_, 0, 0) < 0) return {};
  // Detaching takes the characters out of the buffer, so the handle frees just the emptied buffer
  // object and the string frees the text.
  return XmlString::Adopt(xmlBufferDetach(buffer.get()));
}

XmlString XmlNode::SetText(const XChar* text) {
  XmlString copy = XmlString::Copy(text);
  if (node_ == nullptr) return copy;
  // The old children go first, which leaves the new text node as the only child.
  RemoveChildren();
  XmlDocument owner = GetOwnerDocument();
  XmlNode textNode = owner.CreateTextNode(text);
  AppendChild(textNode);
  return copy;
}

XmlNode XmlNode::AppendChild(const XmlNode& child) {
  static const char kOperation[] = "XmlNode::AppendChild";
  xmlNodePtr c = child.node_;
  if (c == nullptr) return child;
  const int parentType = GetNodeType();
  if (!TakesChildren(parentType)) ThrowDomError(kOperation, kNotSupportedError, parentType);
  // A fragment is not linked itself. Its children are copied into this document, so the fragment
  // keeps its own and can be appended again, and it may come from another document because this
  // branch runs before the document check.
  if (c->type == XML_DOCUMENT_FRAG_NODE) {
    if (c == node_) ThrowDomError(kOperation, kHierarchyRequestError);
    // All copies exist before the first is linked. Each release hands one copy to the tree; the
    // handles not yet reached still own theirs.
    for (XmlNodeHandle& copy : CopyFragmentChildren(c, DocOf(node_))) LinkLastChild(node_, copy.release());
    return child;
  }
  if (!AcceptsChild(parentType, c->type)) ThrowDomError(kOperation, kHierarchyRequestError);
  // A document has one root element, so a second one is refused; comments and processing
  // instructions may still be added.
  if (parentType == XML_DOCUMENT_NODE && c->type == XML_ELEMENT_NODE &&
      xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(node_)) != nullptr)
    ThrowDomError(kOperation, kHierarchyRequestError);
  // A node never moves between documents: each document frees its own.
  if (DocOf(c) != DocOf(node_)) ThrowDomError(kOperation, kWrongDocumentError);
  // Linking a node under itself or its own descendant would close a loop, and walks up or down the
  // tree would not end.
  if (IsAncestorOrSelf(c, node_)) ThrowDomError(kOperation, kHierarchyRequestError);
  // Every check is behind us, so a refused append leaves the child in its old place.
  xmlUnlinkNode(c);  // a node still in the tree moves
  LinkLastChild(node_, c);
  return child;
}

XmlNode XmlNode::InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild) {
  static const char kOperation[] = "XmlNode::InsertBefore";
  xmlNodePtr c = newChild.node_;
  xmlNodePtr reference = referenceChild.node_;
  if (c == nullptr) return newChild;
  // A null reference means the end of the list, with the checks of AppendChild in place of those
  // below.
  if (reference == nullptr) return AppendChild(newChild);
  // The reference marks the place, so it must be a direct child of this node; a deeper descendant
  // gives NotFoundError.
  if (node_ == nullptr || reference->parent != node_) ThrowDomError(kOperation, kNotFoundError);
  if (DocOf(c) != DocOf(node_)) ThrowDomError(kOperation, kWrongDocumentError);
  if (c->type == XML_DOCUMENT_FRAG_NODE) {
    // Each copy goes right before the same reference, so children 1, 2, 3 end up in that order.
    for (XmlNodeHandle& copy : CopyFragmentChildren(c, DocOf(node_))) LinkBefore(reference, copy.release());
    return newChild;
  }
  // Guard the tree's shape: no cycles, no attributes or documents as children.
  if (!CanBeChild(c->type) || IsAncestorOrSelf(c, node_)) ThrowDomError(kOperation, kHierarchyRequestError);
  // Unlinking the node would also take the reference out of the list and leave no place to insert
  // at, so a node inserted before itself stays put.
  if (c == reference) return newChild;
  xmlUnlinkNode(c);
  LinkBefore(reference, c);
  return newChild;
}

XmlNode XmlNode::RemoveChild(const XmlNode& child) {
  xmlNodePtr c = child.node_;
  if (c == nullptr) return child;
  if (node_ == nullptr || c->parent != node_) ThrowDomError("XmlNode::RemoveChild", kNotFoundError);
  CutOut(c);
  return child;
}

XmlNode XmlNode::ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild) {
  // Without this test InsertBefore would leave the node where it is and RemoveChild would then cut
  // it out, losing it instead of replacing it with itself.
  if (newChild.node_ != nullptr && newChild.node_ == oldChild.node_ && oldChild.node_->parent == node_)
    return oldChild;
  // The old child has to stay until the new one is linked, because it marks the place. If it is
  // not a child of this node, this call throws before anything changes. A null old child turns the
  // whole call into an append.
  InsertBefore(newChild, oldChild);
  RemoveChild(oldChild);
  return oldChild;
}

// Cuts the first child until the list is empty, so the loop relies on CutOut taking the node out
// of its parent's list.
void XmlNode::RemoveChildren() {
  if (node_ == nullptr) return;
  while (node_->children != nullptr) CutOut(node_->children);
}

XmlNode XmlNode::CloneNode(bool deep) const {
  if (node_ == nullptr) return {};
  if (node_->type == XML_DOCUMENT_NODE) {
    // A copy of a document is a document of its own.
    return Access::Adopt(XmlDocHandle(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node_), deep ? 1 : 0)));
  }
  // Mode 1 copies the whole subtree; mode 2 copies the node with its attributes and namespaces but
  // without children, so a shallow clone of an element keeps its attributes.
  XmlNodeHandle copy(xmlDocCopyNode(node_, DocOf(node_), deep ? 1 : 2));
  if (!copy) return {};
  // The copy has no parent yet. It is entered as detached before the handle gives up ownership, so
  // that the document can answer for it.
  Detach(copy.get());
  return XmlNode(copy.release());
}

XmlNodeList XmlNode::SelectNodes(const XChar* expression) const {
  xmlDocPtr document = DocOf(node_);
  if (node_ == nullptr || expression == nullptr) return Access::ChildList(document, nullptr);
  xmlXPathContextPtr context = XPathContextOf(document);
  if (context == nullptr) return Access::ChildList(document, nullptr);
  // The context comes from the document and may still hold the node of an earlier query; relative
  // paths such as "item/name" start from the node set here.
  context->node = node_;
  // This local must outlive the evaluation: for an expression the cache does not keep, it is the
  // sole owner.
  const XPathExpressionCache::Compiled compiled = XPathExpressionCache::ForThisThread().Find(expression, context);
  if (!compiled) return Access::ChildList(document, nullptr);
  XPathObjectHandle result(xmlXPathCompiledEval(compiled.get(), context));
  // A selection list reads its node set without checking it, so only a non-empty set may go on. An
  // expression that yields a number, text or boolean, such as count(item), gives an empty list.
  if (!result || result->type != XPATH_NODESET || result->nodesetval == nullptr || result->nodesetval->nodeNr == 0)
    return Access::ChildList(document, nullptr);
  return Access::SelectionList(document, std::move(result));
}

XmlNodeList XmlNode::SelectNodes(const XmlString& expression) const { return SelectNodes(expression.c_str()); }

// The whole selection is evaluated and its first node taken; no match gives a null node.
XmlNode XmlNode::SelectSingleNode(const XChar* expression) const { return SelectNodes(expression).GetItem(0); }

XmlNode XmlNode::SelectSingleNode(const XmlString& expression) const { return SelectSingleNode(expression.c_str()); }

int XmlNode::RegisterNamespace(const XChar* prefix, const XChar* uri) {
  // The prefix is registered on the document's context, not on this node, so queries from other
  // nodes of the document see it too.
  xmlXPathContextPtr context = XPathContextOf(DocOf(node_));
  if (context == nullptr || prefix == nullptr) return -1;
  return xmlXPathRegisterNs(context, prefix, uri);
}

XmlString XmlNode::LookupNamespace(const XChar* prefix) const {
  xmlXPathContextPtr context = XPathContextOf(DocOf(node_));
  if (context == nullptr || prefix == nullptr) return {};
  // The string found belongs to the context, where a later registration of the prefix can replace
  // it, so the caller gets a copy.
  return XmlString::Copy(xmlXPathNsLookup(context, prefix));
}

}  // namespace XmlDom

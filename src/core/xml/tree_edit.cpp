/*
 * Finds, links, replaces and cuts out nodes and attributes by setting libxml2's tree pointers
 * directly. The functions that change links or content call NoteEdit before they do so, and a node
 * leaving the tree goes through Detach first. LinkLastChild and LinkBefore do not take a node out
 * of an earlier place, so it has to be unlinked when it gets here.
 */
#include "core/xml/tree_edit.h"

#include <new>

#include "core/xml/document_record.h"
#include "core/xml/xml_handles.h"

namespace XmlDom {

// xmlDoc and xmlNode begin with the same fields, so a document passed as a node is recognised by
// its type and cast back.
xmlDocPtr DocOf(const xmlNode* node) noexcept {
  if (node == nullptr) return nullptr;
  if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
    return reinterpret_cast<xmlDocPtr>(const_cast<xmlNode*>(node));
  return node->doc;
}

// Climbs the parent links, starting at the node itself. A null on either side gives false.
bool IsAncestorOrSelf(const xmlNode* candidate, const xmlNode* node) noexcept {
  for (const xmlNode* n = node; n != nullptr; n = n->parent)
    if (n == candidate) return true;
  return false;
}

// With children A and B, adding C sets C's prev to B, B's next to C and last to C. In an empty
// parent both children and last become C. The doc pointer is left alone, so the child must already
// belong to the parent's document.
void LinkLastChild(xmlNodePtr parent, xmlNodePtr child) noexcept {
  NoteEdit(parent);
  child->parent = parent;
  child->next = nullptr;
  child->prev = parent->last;
  if (parent->last != nullptr)
    parent->last->next = child;
  else
    parent->children = child;
  parent->last = child;
}

// The parent's last pointer needs no change, since the reference still follows the new node. A
// reference without a parent is accepted: then only the sibling links are set.
void LinkBefore(xmlNodePtr reference, xmlNodePtr node) noexcept {
  NoteEdit(reference);
  xmlNodePtr parent = reference->parent;
  node->parent = parent;
  node->next = reference;
  node->prev = reference->prev;
  if (reference->prev != nullptr)
    reference->prev->next = node;
  else if (parent != nullptr)
    parent->children = node;
  reference->prev = node;
}

void CutOut(xmlNodePtr node) {
  Detach(node);  // may throw; the tree is still whole then
  NoteEdit(node);
  xmlUnlinkNode(node);
}

xmlAttrPtr FindAttribute(const xmlNode* element, const xmlChar* localName) noexcept {
  if (element == nullptr || element->type != XML_ELEMENT_NODE || localName == nullptr) return nullptr;
  for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next)
    if (xmlStrEqual(a->name, localName)) return a;
  return nullptr;
}

// Compares namespace URIs, not prefixes. xmlStrEqual treats two nulls as equal, so attributes
// without a namespace match each other.
xmlAttrPtr FindSameAttribute(const xmlNode* element, const xmlAttr* like) noexcept {
  const xmlChar* href = like->ns != nullptr ? like->ns->href : nullptr;
  for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
    if (!xmlStrEqual(a->name, like->name)) continue;
    const xmlChar* otherHref = a->ns != nullptr ? a->ns->href : nullptr;
    if (xmlStrEqual(href, otherHref)) return a;
  }
  return nullptr;
}

void AttachAttribute(xmlNodePtr element, xmlAttrPtr attribute, xmlAttrPtr replaced) {
  // Detach comes before any pointer changes because it may throw, and the element's list must
  // still be whole then.
  if (replaced != nullptr) Detach(reinterpret_cast<xmlNodePtr>(replaced));
  NoteEdit(element);
  attribute->parent = element;
  attribute->next = nullptr;
  attribute->prev = nullptr;
  if (replaced != nullptr) {
    // The new attribute takes over the old one's position: replacing y in x, y, z gives x, new, z.
    attribute->prev = replaced->prev;
    attribute->next = replaced->next;
    if (replaced->prev != nullptr)
      replaced->prev->next = attribute;
    else
      element->properties = attribute;
    if (replaced->next != nullptr) replaced->next->prev = attribute;
    // Without a parent the replaced attribute counts as unowned, so SetAttributeNode will accept
    // it again.
    replaced->parent = nullptr;
    replaced->next = replaced->prev = nullptr;
    return;
  }
  if (element->properties == nullptr) {
    element->properties = attribute;
    return;
  }
  xmlAttrPtr last = element->properties;
  while (last->next != nullptr) last = last->next;
  last->next = attribute;
  attribute->prev = last;
}

void SetAttributeText(xmlAttrPtr attribute, const xmlChar* value) {
  auto* node = reinterpret_cast<xmlNodePtr>(attribute);
  // A value replacing a one-text value is written into that text: cutting
  // the old text out would keep it, detached, until the document goes, and
  // a document filled with thousands of values would hold as many dead texts.
  xmlNodePtr only = node->children;
  if (value != nullptr && only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE) {
    NoteEdit(node);
    xmlNodeSetContent(only, value);
    // The value is not null here, so null content can only mean that copying it failed.
    if (only->content == nullptr) throw std::bad_alloc();
    return;
  }
  // The new text is made before the old children are cut, so a failed allocation leaves the old
  // value in place. A null value makes no text, and the attribute stays on its element without
  // children.
  XmlNodeHandle text;
  if (value != nullptr) {
    text.reset(xmlNewDocText(attribute->doc, value));
    if (!text) throw std::bad_alloc();
  }
  while (node->children != nullptr) CutOut(node->children);
  if (text) LinkLastChild(node, text.release());
}

}  // namespace XmlDom

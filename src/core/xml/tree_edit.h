// Private to the XML document model: the tree edits behind the handles.
// Nodes are linked by hand rather than through xmlAddChild and friends,
// because those free nodes (merged text, replaced attributes) that live
// handles or the detached notes may still point at.
#pragma once

#include <libxml/tree.h>

namespace XmlDom {

// The document a node belongs to (a document is its own).
xmlDocPtr DocOf(const xmlNode* node) noexcept;

bool IsAncestorOrSelf(const xmlNode* candidate, const xmlNode* node) noexcept;

// Appends an unlinked node as the parent's last child (it leaves the
// detached notes).
void LinkLastChild(xmlNodePtr parent, xmlNodePtr child) noexcept;
// Links an unlinked node just before the reference node (it leaves the
// detached notes).
void LinkBefore(xmlNodePtr reference, xmlNodePtr node) noexcept;
// Unlinks the node and keeps it in its document's detached notes.
void CutOut(xmlNodePtr node);

// The first attribute of that local name, whatever its namespace.
xmlAttrPtr FindAttribute(const xmlNode* element, const xmlChar* localName) noexcept;
// The attribute with the same local name and namespace as `like`.
xmlAttrPtr FindSameAttribute(const xmlNode* element, const xmlAttr* like) noexcept;
// Links an unowned attribute into the element, in place of `replaced` when
// given (which is cut out into the detached notes).
void AttachAttribute(xmlNodePtr element, xmlAttrPtr attribute, xmlAttrPtr replaced);
// Replaces the attribute's children with one text node holding `value`.
void SetAttributeText(xmlAttrPtr attribute, const xmlChar* value);

}  // namespace XmlDom

/*
 * Implements the element and attribute handles, and the template copy CloneWith. Lookups by name
 * go through FindAttribute, which ignores namespaces, while GetAttributeNS and SetAttributeNode
 * take the namespace into account. Edits use the tree_edit functions, so that removed or replaced
 * attributes stay valid for handles still on them. CloneWith builds its result outside the tree
 * and registers it with Detach before handing it out.
 */
#include <libxml/tree.h>

#include <new>
#include <string>

#include "core/xml/document_record.h"
#include "core/xml/tree_edit.h"
#include "core/xml/xml_clone.h"
#include "core/xml/xml_dom.h"

namespace XmlDom {
namespace {

using detail::Access;

// Lets null through, so a null handle converts to a null element or attribute. Converting a text
// node, type 3, to an element throws "Cannot cast node type 3 to 1".
xmlNodePtr CheckedCast(const XmlNode& node, int expected) {
  xmlNodePtr raw = Access::Raw(node);
  if (raw != nullptr && static_cast<int>(raw->type) != expected)
    throw InvalidCastException("Cannot cast node type " + std::to_string(static_cast<int>(raw->type)) + " to " +
                               std::to_string(expected));
  return raw;
}

// Joins the attribute's children into one newly allocated string, with entity references replaced
// by their text; the XmlString takes that string over. An attribute without children yields an
// empty string, not a null one.
XmlString AttributeValue(const xmlAttr* attribute) {
  XChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
  if (value == nullptr) return XmlString::Copy("");
  return XmlString::Adopt(value);
}

}  // namespace

XmlElement::XmlElement(const XmlNode& node) : XmlNode(CheckedCast(node, XML_ELEMENT_NODE)) {}

XmlString XmlElement::GetTagName() const { return node_ != nullptr ? XmlString(node_->name) : XmlString(); }

// A missing attribute and an empty one both give an empty string; HasAttribute tells them apart.
XmlString XmlElement::GetAttribute(const XChar* name) const {
  xmlAttrPtr attribute = FindAttribute(node_, name);
  return attribute != nullptr ? AttributeValue(attribute) : XmlString::Copy("");
}

XmlString XmlElement::GetAttributeNS(const XChar* namespaceUri, const XChar* localName) const {
  if (node_ == nullptr || localName == nullptr) return XmlString::Copy("");
  // A null or empty URI asks for an attribute that has no namespace, not for one in any namespace.
  const bool noNamespace = namespaceUri == nullptr || namespaceUri[0] == 0;
  for (xmlAttrPtr a = node_->properties; a != nullptr; a = a->next) {
    if (!xmlStrEqual(a->name, localName)) continue;
    if (noNamespace ? a->ns == nullptr : (a->ns != nullptr && xmlStrEqual(a->ns->href, namespaceUri)))
      return AttributeValue(a);
  }
  return XmlString::Copy("");
}

void XmlElement::SetAttribute(const XChar* name, const XChar* value) {
  if (node_ == nullptr || name == nullptr) return;
  if (xmlAttrPtr attribute = FindAttribute(node_, name)) {
    // An existing attribute is kept and only its text changes, so handles on it stay valid and its
    // place in the list is the same.
    SetAttributeText(attribute, value);
    return;
  }
  // xmlNewProp stores the value as plain text and links the attribute last.
  NoteEdit(node_);
  if (xmlNewProp(node_, name, value) == nullptr) throw std::bad_alloc();
}

bool XmlElement::HasAttribute(const XChar* name) const { return FindAttribute(node_, name) != nullptr; }

XmlAttr XmlElement::GetAttributeNode(const XChar* name) const { return Access::Attr(FindAttribute(node_, name)); }

XmlAttr XmlElement::GetAttributeNode(const XmlString& name) const { return GetAttributeNode(name.c_str()); }

void XmlElement::RemoveAttribute(const XChar* name) {
  if (xmlAttrPtr attribute = FindAttribute(node_, name)) CutOut(reinterpret_cast<xmlNodePtr>(attribute));
}

// Puts the attribute node itself into the element, not a copy. It must be from the same document
// and have no owner, so one already on this very element is refused too. A null on either side
// changes nothing.
XmlAttr XmlElement::SetAttributeNode(const XmlAttr& attribute) {
  static const char kOperation[] = "XmlElement::SetAttributeNode";
  auto* a = reinterpret_cast<xmlAttrPtr>(Access::Raw(attribute));
  if (a == nullptr || node_ == nullptr) return attribute;
  if (a->doc != node_->doc) ThrowDomError(kOperation, kWrongDocumentError);
  if (a->parent != nullptr) ThrowDomError(kOperation, kInUseAttributeError);
  // Only an attribute with the same name and namespace is replaced; one that shares just the local
  // name stays.
  AttachAttribute(node_, a, FindSameAttribute(node_, a));
  return attribute;
}

XmlAttr XmlElement::RemoveAttributeNode(const XmlAttr& attribute) {
  xmlNodePtr a = Access::Raw(attribute);
  if (a == nullptr) return attribute;
  // Compares the node, not its name or text: an equally named attribute of another element is
  // reported as not found.
  if (node_ == nullptr || reinterpret_cast<xmlNodePtr>(FindAttribute(node_, a->name)) != a)
    ThrowDomError("XmlElement::RemoveAttributeNode", kNotFoundError);
  CutOut(a);
  return attribute;
}

// Looks at direct children only and compares local names, whatever their namespace.
XmlElement XmlElement::FindChildElement(const XChar* name) const {
  if (node_ == nullptr || name == nullptr) return {};
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, name)) return Access::Element(child);
  return {};
}

XmlElement XmlElement::FindChildElement(const XChar* name, const XChar* attribute, const XChar* value) const {
  if (node_ == nullptr || name == nullptr || attribute == nullptr || value == nullptr) return {};
  for (xmlNodePtr child = node_->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !xmlStrEqual(child->name, name)) continue;
    const xmlAttr* found = FindAttribute(child, attribute);
    if (found == nullptr) continue;
    // An attribute without children takes the joining path below and compares as an empty string.
    const xmlNode* text = found->children;
    // The usual attribute is one text node; anything else is joined first.
    const bool matches = text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE
                             ? xmlStrEqual(text->content, value) != 0
                             : AttributeValue(found) == value;
    if (matches) return Access::Element(child);
  }
  return {};
}

XmlElement CloneWith(const XmlElement& element, std::span<const AttributeText> texts) {
  xmlNodePtr node = Access::Raw(element);
  if (node == nullptr) return {};
  // Returns null when the name is not listed, which differs from an entry with a null value: the
  // first keeps the attribute's own text, the second leaves the attribute out.
  const auto textOf = [&texts](const XChar* name) -> const AttributeText* {
    const AttributeText* found = nullptr;  // the last of a name wins, as with SetAttribute
    for (const AttributeText& text : texts)
      if (text.name != nullptr && xmlStrEqual(name, reinterpret_cast<const XChar*>(text.name))) found = &text;
    return found;
  };
  bool namespaced = false;
  for (const xmlAttr* a = node->properties; a != nullptr && !namespaced; a = a->next) namespaced = a->ns != nullptr;
  if (namespaced) {
    // Names may repeat across namespaces and copying them may declare
    // namespaces on the copy: copied whole and rewritten, as the model does.
    XmlElement copy(element.CloneNode(true));
    for (const AttributeText& text : texts) {
      if (text.value == nullptr) {
        copy.RemoveAttribute(reinterpret_cast<const XChar*>(text.name));
      } else if (xmlAttrPtr a = FindAttribute(Access::Raw(copy), reinterpret_cast<const XChar*>(text.name))) {
        SetAttributeText(a, reinterpret_cast<const XChar*>(text.value));
      }
    }
    return copy;
  }
  // The element and its children are copied without the attributes, which
  // are then made once each, in their order.
  xmlAttrPtr attributes = node->properties;
  // The source element is changed for the length of one call, so that the copy skips its
  // attributes; those of its descendants are still copied. The list is put back before the result
  // is checked, so a failed copy leaves the source whole.
  node->properties = nullptr;
  XmlNodeHandle copy(xmlDocCopyNode(node, DocOf(node), 1));
  node->properties = attributes;
  if (!copy) throw std::bad_alloc();
  xmlAttrPtr last = nullptr;
  // With id="a", class="b" and lang="c", and texts giving class null and lang "x", the copy gets
  // id="a" and lang="x", and class is never made.
  for (const xmlAttr* a = attributes; a != nullptr; a = a->next) {
    const AttributeText* text = textOf(a->name);
    const xmlNode* only = a->children;
    xmlAttrPtr made = nullptr;
    if (text != nullptr) {
      if (text->value == nullptr) continue;
      made = xmlNewProp(copy.get(), a->name, reinterpret_cast<const XChar*>(text->value));
    } else if (only == nullptr || (only->next == nullptr && only->type == XML_TEXT_NODE)) {
      // The text is passed on as plain content, with no parsing for entities. An attribute without
      // children is made without any.
      made = xmlNewProp(copy.get(), a->name, only != nullptr ? only->content : nullptr);
    } else {
      // Entity references and the like are copied as they are.
      made = xmlCopyProp(copy.get(), const_cast<xmlAttrPtr>(a));
      // xmlCopyProp sets the parent but does not put the attribute into the element's list, as
      // xmlNewProp does, so it is linked here behind the last one made.
      if (made != nullptr) {
        made->prev = last;
        (last != nullptr ? last->next : copy->properties) = made;
      }
    }
    if (made == nullptr) throw std::bad_alloc();
    last = made;
  }
  // The handle still owns the copy during this call, so if registering throws, the copy is freed.
  Detach(copy.get());
  return Access::Element(copy.release());
}

XmlAttr::XmlAttr(const XmlNode& node) : XmlNode(CheckedCast(node, XML_ATTRIBUTE_NODE)) {}

XmlString XmlAttr::GetName() const { return node_ != nullptr ? XmlString(node_->name) : XmlString(); }

XmlString XmlAttr::GetValue() const {
  // Unlike an empty attribute, a null handle gives a null string.
  if (node_ == nullptr) return {};
  return AttributeValue(reinterpret_cast<xmlAttrPtr>(node_));
}

}  // namespace XmlDom

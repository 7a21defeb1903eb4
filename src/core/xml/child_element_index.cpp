#include "core/xml/child_element_index.h"

#include <libxml/tree.h>

#include <utility>

#include "core/xml/document_record.h"
#include "core/xml/tree_edit.h"

namespace XmlDom {
namespace {

const xmlChar* AsXml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// The attribute's text as FindChildElement compares it: the usual single text
// node in place, anything else joined.
std::string AttributeText(const xmlAttr* attribute) {
  const xmlNode* text = attribute->children;
  if (text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE)
    return text->content != nullptr ? reinterpret_cast<const char*>(text->content) : "";
  XmlString joined = XmlString::Adopt(xmlNodeListGetString(attribute->doc, attribute->children, 1));
  return joined.IsNull() ? std::string() : std::string(joined.chars());
}

}  // namespace

ChildElementIndex::ChildElementIndex(std::string tag, std::string attribute)
    : tag_(std::move(tag)), attribute_(std::move(attribute)) {}

ChildElementIndex::Children& ChildElementIndex::Build(xmlNodePtr parent) {
  Children& children = parents_[parent];
  children.clear();
  for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !xmlStrEqual(child->name, AsXml(tag_))) continue;
    const xmlAttr* found = FindAttribute(child, AsXml(attribute_));
    if (found != nullptr) children.emplace(AttributeText(found), child);  // the first one wins
  }
  return children;
}

XmlElement ChildElementIndex::Find(const XmlElement& parent, const XChar* value) {
  xmlNodePtr raw = detail::Access::Raw(parent);
  if (raw == nullptr || value == nullptr) return {};
  const std::string key(reinterpret_cast<const char*>(value));
  auto place = parents_.find(raw);
  Children& children = place != parents_.end() ? place->second : Build(raw);
  const auto hit = children.find(key);
  if (hit != children.end()) {
    const xmlNode* child = hit->second;
    const xmlAttr* found = child->parent == raw && child->type == XML_ELEMENT_NODE &&
                                   xmlStrEqual(child->name, AsXml(tag_))
                               ? FindAttribute(child, AsXml(attribute_))
                               : nullptr;
    if (found != nullptr && AttributeText(found) == key) return detail::Access::Element(hit->second);
  }
  // Missing, or the tree changed under the index: the tree answers, and the
  // index is made again when it knew the child.
  XmlElement inTree = parent.FindChildElement(AsXml(tag_), AsXml(attribute_), value);
  if (hit != children.end() || !inTree.IsNull()) Build(raw);
  return inTree;
}

}  // namespace XmlDom

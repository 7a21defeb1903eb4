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

void ChildElementIndex::Sync(const xmlDoc* document) {
  const std::uint64_t edits = EditCount(document);
  if (document == document_ && edits == edits_) return;
  parents_.clear();
  document_ = document;
  edits_ = edits;
}

std::string ChildElementIndex::NameOf(const xmlNode* child) const {
  if (child->type != XML_ELEMENT_NODE || !xmlStrEqual(child->name, AsXml(tag_))) return {};
  const xmlAttr* found = FindAttribute(child, AsXml(attribute_));
  return found != nullptr ? AttributeText(found) : std::string();
}

ChildElementIndex::Children& ChildElementIndex::Build(xmlNodePtr parent) {
  Children& children = parents_[parent];
  children.byName.clear();
  children.repeated = false;
  for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !xmlStrEqual(child->name, AsXml(tag_))) continue;
    const xmlAttr* found = FindAttribute(child, AsXml(attribute_));
    if (found == nullptr) continue;
    // The first one wins.
    if (!children.byName.emplace(AttributeText(found), child).second) children.repeated = true;
  }
  return children;
}

XmlElement ChildElementIndex::Find(const XmlElement& parent, const XChar* value) {
  xmlNodePtr raw = detail::Access::Raw(parent);
  if (raw == nullptr || value == nullptr) return {};
  Sync(DocOf(raw));
  auto place = parents_.find(raw);
  Children& children = place != parents_.end() ? place->second : Build(raw);
  const auto hit = children.byName.find(reinterpret_cast<const char*>(value));
  if (hit == children.byName.end()) return {};
  return detail::Access::Element(hit->second);
}

ChildElementIndex::Children* ChildElementIndex::AcceptEdit(const XmlElement& parent, const XmlElement& child) {
  if (detail::Access::Raw(parent) == nullptr || detail::Access::Raw(child) == nullptr) return nullptr;
  Accept(parent);
  const auto place = parents_.find(detail::Access::Raw(parent));
  return place != parents_.end() ? &place->second : nullptr;  // indexed at its first look-up
}

void ChildElementIndex::Added(const XmlElement& parent, const XmlElement& child) {
  Children* children = AcceptEdit(parent, child);
  xmlNodePtr raw = detail::Access::Raw(child);
  if (children == nullptr || raw->type != XML_ELEMENT_NODE || !xmlStrEqual(raw->name, AsXml(tag_)) ||
      FindAttribute(raw, AsXml(attribute_)) == nullptr)
    return;
  // Appended last: an earlier child of the same name still wins.
  if (!children->byName.emplace(NameOf(raw), raw).second) children->repeated = true;
}

void ChildElementIndex::Removed(const XmlElement& parent, const XmlElement& child) {
  Children* children = AcceptEdit(parent, child);
  if (children == nullptr) return;
  xmlNodePtr raw = detail::Access::Raw(child);
  const auto hit = children->byName.find(NameOf(raw));
  if (hit == children->byName.end() || hit->second != raw) return;
  // A later child of the same name takes its place: index the parent again.
  if (children->repeated)
    parents_.erase(detail::Access::Raw(parent));
  else
    children->byName.erase(hit);
}

void ChildElementIndex::Accept(const XmlNode& node) {
  const xmlDoc* document = DocOf(detail::Access::Raw(node));
  if (document != document_) {
    Clear();
    return;
  }
  edits_ = EditCount(document);
}

}  // namespace XmlDom

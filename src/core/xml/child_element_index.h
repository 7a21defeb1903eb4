// Child elements found by their tag and the text of one attribute in constant
// time, for callers that look up many siblings of the same parents (every key
// of a preference document, one at a time). A parent's children are indexed
// at its first look-up.
//
// The answers are the tree's. An edit made through the document model since
// the index last looked drops every entry, so edits behind the index's back
// are seen. A caller that edits the tree itself keeps the entries by
// reporting what it did: Added or Removed right after it linked or cut out a
// child of an indexed parent, and Accept after its other edits, which must
// leave the indexed children and their names alone. Clear() drops every
// index and must be called before the document is let go or replaced.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/xml/xml_dom.h"

struct _xmlDoc;

namespace XmlDom {

class ChildElementIndex {
 public:
  ChildElementIndex(std::string tag, std::string attribute);

  // The first child element of `parent` in document order named by the tag
  // whose attribute has exactly the text `value`; null when there is none.
  XmlElement Find(const XmlElement& parent, const XChar* value);
  // The caller's edits since the index last looked ended by appending
  // `child` as the last child of `parent`.
  void Added(const XmlElement& parent, const XmlElement& child);
  // The caller's edits since the index last looked ended by cutting `child`
  // out of `parent`.
  void Removed(const XmlElement& parent, const XmlElement& child);
  // The caller's edits since the index last looked changed no child of an
  // indexed parent (a value's text, say).
  void Accept(const XmlNode& node);
  void Clear() {
    parents_.clear();
    document_ = nullptr;
  }

 private:
  struct Children {
    std::unordered_map<std::string, _xmlNode*> byName;
    // Two children share a name: removing the first must find the next.
    bool repeated = false;
  };
  Children& Build(_xmlNode* parent);
  // Accepts the caller's edits; the parent's entries when it is indexed.
  Children* AcceptEdit(const XmlElement& parent, const XmlElement& child);
  // Drops every entry when the document was edited since the index looked.
  void Sync(const _xmlDoc* document);
  std::string NameOf(const _xmlNode* child) const;

  std::string tag_;
  std::string attribute_;
  std::unordered_map<const _xmlNode*, Children> parents_;
  const _xmlDoc* document_ = nullptr;
  std::uint64_t edits_ = 0;
};

}  // namespace XmlDom

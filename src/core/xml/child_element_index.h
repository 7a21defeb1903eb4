// Child elements found by their tag and the text of one attribute in constant
// time, for callers that look up many siblings of the same parents (every key
// of a preference document, one at a time). A parent's children are indexed
// at its first look-up.
//
// The answers are the tree's: a child found in the index is checked against
// the tree before it is handed out (still a child of that parent, with that
// tag and text; the model frees no element before its document), and a text
// the index lacks is looked for in the tree. Clear() drops every index and
// must be called before the document is let go or replaced.
#pragma once

#include <string>
#include <unordered_map>

#include "core/xml/xml_dom.h"

namespace XmlDom {

class ChildElementIndex {
 public:
  ChildElementIndex(std::string tag, std::string attribute);

  // The first child element of `parent` in document order named by the tag
  // whose attribute has exactly the text `value`; null when there is none.
  XmlElement Find(const XmlElement& parent, const XChar* value);
  void Clear() { parents_.clear(); }

 private:
  using Children = std::unordered_map<std::string, _xmlNode*>;
  Children& Build(_xmlNode* parent);

  std::string tag_;
  std::string attribute_;
  std::unordered_map<const _xmlNode*, Children> parents_;
};

}  // namespace XmlDom

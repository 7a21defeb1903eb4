// The tree of a preference document: keys and values as XML elements.
//
//   <preferences>
//   	<key name="LibrarySystem">
//   		<value name="RootFolder">/x</value>
//   		<value name="Banner" encoding="base64">IGhpIA==</value></key></preferences>
//
// The root element is the key with the empty path. A "key" element holds
// values and sub-keys in any mix; a "value" element holds one text node,
// its text or, with encoding="base64", the base64 of its UTF-8 bytes. Names
// are compared unit by unit among the direct children of one key, and the
// first match in document order wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/xml/child_element_index.h"
#include "core/xml/xml_dom.h"

namespace Preferences {

enum class ChildKind { kKey, kValue };

// Indexes of the keys' child keys and values by name, so that reading every
// key of a document, or filling a key value by value, costs time in
// proportion to its size. Valid for one document: cleared whenever the
// document is replaced. Edits made through FindChild, Removed and Accept keep
// them; any other edit of the tree makes them index it again.
struct ChildIndexes {
  ChildIndexes();
  XmlDom::ChildElementIndex keys;
  XmlDom::ChildElementIndex values;
  void Clear() {
    keys.Clear();
    values.Clear();
  }
  // `child`, a key or value, was just cut out of `parent`.
  void Removed(ChildKind kind, const XmlDom::XmlElement& parent, const XmlDom::XmlElement& child);
  // The edits since the last look-up left every key's child keys and values
  // and their names as they were (a value's text was set).
  void Accept(const XmlDom::XmlNode& node) {
    keys.Accept(node);
    values.Accept(node);
  }
};

// True when the text cannot travel as element text and read back unchanged:
// control units other than TAB, LF and CR, the non-characters U+FFFE and
// U+FFFF, unpaired surrogates, and leading or trailing blanks, tabs, line
// feeds or carriage returns (element text is read back trimmed).
bool NeedsBase64(std::u16string_view text);

// The key names of a path, split at "/" with empty pieces skipped; the
// empty list names the root.
std::vector<std::u16string_view> SplitKeyPath(std::u16string_view path);

// The child key or value named `name` of `parent`; null when there is none
// and `create` is false. A new child is appended after an indentation text
// node (LF and one TAB per level below the root). Looks up through `indexes`
// when given.
XmlDom::XmlElement FindChild(const XmlDom::XmlElement& parent, ChildKind kind,
                             std::u16string_view name, bool create,
                             ChildIndexes* indexes = nullptr);

// Keys nested deeper than this are never made: the XML reader refuses
// elements more than 256 levels down, so a deeper key would make a file that
// no longer loads.
inline constexpr std::size_t kMaxKeyDepth = 250;

// The key reached from the document's root element by `path`; null when a
// key is missing and `create` is false, or the document has no root. A path
// of more than kMaxKeyDepth keys names no key, and creating one throws
// std::length_error.
XmlDom::XmlElement FindKey(const XmlDom::XmlDocument& document, std::u16string_view path,
                           bool create, ChildIndexes* indexes = nullptr);

// Replaces the value element's content by `text`, as element text or as
// base64 (NeedsBase64).
void StoreValueText(XmlDom::XmlElement& value, std::u16string_view text);

// The text of a value element, decoded from base64 when it says so.
std::u16string ReadValueText(const XmlDom::XmlElement& value);

// The names of the key's child keys or values, in document order; a child
// without a name gives the empty text.
std::vector<std::u16string> ChildNames(const XmlDom::XmlElement& key, ChildKind kind);

// A new document whose only node is an empty "preferences" element.
XmlDom::XmlDocument NewPreferencesDocument();

}  // namespace Preferences

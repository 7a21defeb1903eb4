// Value handles over libxml2 documents. Every handle on a node counts towards
// its document; the document, with every node made for it or cut out of it,
// is freed when the last handle goes. Handles are cheap to copy and are
// passed by value; nothing here is ever freed by the caller.
//
// A document and all handles on it belong to one thread at a time.
#pragma once

#include <memory>

#include "core/xml/document_ref.h"
#include "core/xml/xml_exception.h"
#include "core/xml/xml_string.h"

struct _xmlNode;
struct _xmlDoc;
struct _xmlXPathObject;

namespace XmlDom {

class XmlAttr;
class XmlDocument;
class XmlElement;
class XmlNamedNodeMap;
class XmlNodeList;
namespace detail { struct Access; }

// GetNodeType() of an element.
inline constexpr int kElementNode = 1;

class XmlNode {
 public:
  XmlNode() noexcept = default;
  XmlNode(const XmlNode& other) noexcept;
  XmlNode& operator=(const XmlNode& other) noexcept;
  ~XmlNode();

  bool IsNull() const noexcept { return node_ == nullptr; }
  int IsNullBool() const noexcept { return IsNull() ? -1 : 0; }
  // True when both handles are on the same node (or both null).
  bool IsSameNode(const XmlNode& other) const noexcept { return node_ == other.node_; }

  // The tree library's node type number; 0 for a null handle.
  int GetNodeType() const noexcept;
  XmlString GetNodeName() const;
  XmlString GetNodeValue() const;
  void SetNodeValue(const XChar* text);
  void SetNodeValue(const XmlString& text) { SetNodeValue(text.c_str()); }

  XmlNode GetParentNode() const;
  XmlNode GetFirstChild() const;
  XmlNode GetLastChild() const;
  XmlNode GetPreviousSibling() const;
  XmlNode GetNextSibling() const;
  bool HasChildNodes() const noexcept;
  XmlNodeList GetChildNodes() const;
  XmlDocument GetOwnerDocument() const;
  XmlNamedNodeMap GetAttributes() const;

  // Text content, trimmed unless xml:space="preserve" applies; null when blank.
  XmlString GetText() const;
  XmlString GetRawText() const;
  XmlString GetXml() const;
  XmlString SetText(const XChar* text);
  XmlString SetText(const XmlString& text) { return SetText(text.c_str()); }

  XmlNode AppendChild(const XmlNode& child);
  XmlNode InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild);
  XmlNode RemoveChild(const XmlNode& child);
  XmlNode ReplaceChild(const XmlNode& newChild, const XmlNode& oldChild);
  void RemoveChildren();
  XmlNode CloneNode(bool deep) const;

  XmlNodeList SelectNodes(const XChar* expression) const;
  XmlNodeList SelectNodes(const XmlString& expression) const;
  XmlNode SelectSingleNode(const XChar* expression) const;
  XmlNode SelectSingleNode(const XmlString& expression) const;
  // Binds a prefix for every later selection on any handle of this document.
  int RegisterNamespace(const XChar* prefix, const XChar* uri);
  int RegisterNamespace(const XmlString& prefix, const XmlString& uri) {
    return RegisterNamespace(prefix.c_str(), uri.c_str());
  }
  XmlString LookupNamespace(const XChar* prefix) const;
  XmlString LookupNamespace(const XmlString& prefix) const { return LookupNamespace(prefix.c_str()); }

 protected:
  explicit XmlNode(_xmlNode* node) noexcept;
  void Reset(_xmlNode* node) noexcept;

  _xmlNode* node_ = nullptr;

  friend struct detail::Access;
};

class XmlElement : public XmlNode {
 public:
  XmlElement() noexcept = default;
  // Throws InvalidCastException for a non-null node that is not an element.
  XmlElement(const XmlNode& node);  // NOLINT: implicit like a checked cast

  XmlString GetTagName() const;
  XmlString GetAttribute(const XChar* name) const;
  XmlString GetAttribute(const XmlString& name) const { return GetAttribute(name.c_str()); }
  XmlString GetAttributeNS(const XChar* namespaceUri, const XChar* localName) const;
  XmlString GetAttributeNS(const XmlString& namespaceUri, const XmlString& localName) const {
    return GetAttributeNS(namespaceUri.c_str(), localName.c_str());
  }
  void SetAttribute(const XChar* name, const XChar* value);
  void SetAttribute(const XmlString& name, const XmlString& value) { SetAttribute(name.c_str(), value.c_str()); }
  bool HasAttribute(const XChar* name) const;
  bool HasAttribute(const XmlString& name) const { return HasAttribute(name.c_str()); }
  XmlAttr GetAttributeNode(const XChar* name) const;
  XmlAttr GetAttributeNode(const XmlString& name) const;
  void RemoveAttribute(const XChar* name);
  void RemoveAttribute(const XmlString& name) { RemoveAttribute(name.c_str()); }
  XmlAttr SetAttributeNode(const XmlAttr& attribute);
  XmlAttr RemoveAttributeNode(const XmlAttr& attribute);
  XmlElement FindChildElement(const XChar* name) const;
  XmlElement FindChildElement(const XmlString& name) const { return FindChildElement(name.c_str()); }
  // The first child element named `name` that has the attribute `attribute`
  // (any namespace) with exactly the text `value`. Compares in place, without
  // copying attribute texts, for lookups over many siblings.
  XmlElement FindChildElement(const XChar* name, const XChar* attribute, const XChar* value) const;

 private:
  explicit XmlElement(_xmlNode* node) noexcept : XmlNode(node) {}
  friend struct detail::Access;
};

class XmlAttr : public XmlNode {
 public:
  XmlAttr() noexcept = default;
  // Throws InvalidCastException for a non-null node that is not an attribute.
  XmlAttr(const XmlNode& node);  // NOLINT: implicit like a checked cast

  XmlString GetName() const;
  XmlString GetValue() const;

 private:
  explicit XmlAttr(_xmlNode* node) noexcept : XmlNode(node) {}
  friend struct detail::Access;
};

// How TransformNode reads the values of its stylesheet parameters.
enum class XsltParameterValues {
  Expressions,  // XPath expressions, evaluated by the stylesheet
  Text,         // plain text, whatever it holds (quotes included)
};

class XmlDocument : public XmlNode {
 public:
  XmlDocument() noexcept = default;

  // A new empty document (version "1.0"); null when it cannot be made.
  static XmlDocument CreateNew();

  _xmlDoc* document() const noexcept { return reinterpret_cast<_xmlDoc*>(node_); }

  XmlElement GetDocumentElement() const;
  XmlElement CreateElement(const XChar* name);
  XmlElement CreateElement(const XmlString& name) { return CreateElement(name.c_str()); }
  XmlNode CreateTextNode(const XChar* text);
  XmlNode CreateTextNode(const XmlString& text) { return CreateTextNode(text.c_str()); }
  XmlNode CreateDocumentFragment();
  XmlAttr CreateAttribute(const XChar* name);
  XmlAttr CreateAttribute(const XmlString& name) { return CreateAttribute(name.c_str()); }

  // Applies an XSLT stylesheet to this document and returns the serialised
  // result; null when the stylesheet does not compile or the transform fails.
  // `parameters` is libxslt's NUL-terminated array of names and values.
  XmlString TransformNode(const XmlDocument& stylesheet, const char** parameters = nullptr,
                          XsltParameterValues values = XsltParameterValues::Expressions) const;

 private:
  explicit XmlDocument(_xmlDoc* document) noexcept;
  friend struct detail::Access;
};

// The children of a node, or the nodes an XPath selection found. A copy of a
// child list goes on from where the original is; a copy of a selection walks
// it again from the first node.
class XmlNodeList {
 public:
  unsigned GetLength() const noexcept;
  XmlNode GetItem(unsigned long index) const;
  XmlNode NextNode();
  void Reset() noexcept;
  bool IsNull() const noexcept { return false; }
  int IsNullBool() const noexcept { return 0; }

 private:
  // The next position in a selection; copies start at 0.
  class SelectionIndex {
   public:
    SelectionIndex() noexcept = default;
    SelectionIndex(const SelectionIndex&) noexcept {}
    SelectionIndex& operator=(const SelectionIndex&) noexcept {
      value = 0;
      return *this;
    }
    unsigned long value = 0;
  };

  DocumentRef document_;  // a child list's hold
  _xmlNode* first_ = nullptr;
  _xmlNode* current_ = nullptr;
  // A selection's result; it holds the document itself, so that the result
  // is always freed before its document.
  std::shared_ptr<_xmlXPathObject> result_;
  SelectionIndex index_;

  friend struct detail::Access;
};

// The attributes of one element, always read from its current attribute list.
class XmlNamedNodeMap {
 public:
  unsigned GetLength() const noexcept;
  XmlNode GetItem(unsigned long index) const;
  XmlNode GetNamedItem(const XChar* name) const;
  XmlNode GetNamedItem(const XmlString& name) const { return GetNamedItem(name.c_str()); }
  XmlNode NextNode();
  XmlNode SetNamedItem(const XmlNode& attribute);

 private:
  DocumentRef document_;
  _xmlNode* element_ = nullptr;
  _xmlNode* current_ = nullptr;
  bool started_ = false;

  friend struct detail::Access;
};

// Parsing from memory. Kind 1: UTF-8 after the XHTML namespace step (which
// changes the caller's buffer); 2: UTF-16; 3: UTF-32; other: UTF-8 as it is.
// Blank text nodes are dropped. Null on failure. External entities, external
// DTDs and network access are never loaded.
XmlDocument ParseXmlMemory(char* bytes, int length, int kind);
// The same, keeping blank text nodes.
XmlDocument ParseXmlMemoryKeepBlanks(char* bytes, int length, int kind);
// Bytes as a file holds them: the encoding comes from a byte-order mark or
// the XML declaration, else UTF-8. Blank text nodes are dropped.
XmlDocument ParseXmlBytes(const char* bytes, int length);

}  // namespace XmlDom

// Renames the XHTML namespace in UTF-8 text to one of its own by replacing the
// URI's last letter with "_", in place; true when anything changed. Pages in
// XHTML are then read as plain data rather than as XHTML markup.
bool DisableXhtmlNamespace(char* text, int length);

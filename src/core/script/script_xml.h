// The XML objects scripts and the front end share, with the names of a COM
// XML parser: the document (VXmlDocument), a node of any kind (VXmlElement)
// and a node list (VXmlNodeList), over the XML document model's handles.
// Every wrapper keeps its document alive; wrappers are made anew on every
// read, so two reads give two objects over one node. Main thread only.
//
// Errors of the document model raised inside a script call reach the script
// as exceptions carrying the model's text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "platform/script_value.h"

class VXmlElement;
class VXmlNodeList;

class VXmlDocument final : public platform::ScriptHostObject {
 public:
  // A new empty document (version "1.0", no root element).
  VXmlDocument();
  // A wrapper over an existing document, which it then shares.
  explicit VXmlDocument(XmlDom::XmlDocument document) : document_(std::move(document)) {}

  const platform::ScriptClass& scriptClass() const override;

  // A new wrapper over the same document, without XSLT parameters.
  std::shared_ptr<VXmlDocument> copy() const { return std::make_shared<VXmlDocument>(document_); }
  const XmlDom::XmlDocument& xmlDocument() const { return document_; }

  // Replaces this wrapper's document with the parse of `text` (UTF-8); on
  // failure the wrapper holds a null document. True when it parsed.
  bool loadXml(const std::string& text);
  // Text beginning with "<" is loadXml; anything else is a path inside the
  // Shell folder. A file outside it (by "..", a link or otherwise), missing
  // or unreadable gives false and keeps the current document.
  bool load(const std::string& argument);

  // The root element, or a null handle.
  XmlDom::XmlElement documentElement() const;
  // Null for a null document or one without a root element.
  std::shared_ptr<VXmlNodeList> selectNodes(const std::string& expression) const;
  // Appends the element as the root, or as the root's last child; throws the
  // model's errors.
  void appendChild(const XmlDom::XmlNode& element);

  // Parameters in the order they were first set.
  const std::vector<std::pair<std::string, std::string>>& xsltParameters() const { return xsltParameters_; }
  void updateXslParameter(const std::string& name, const std::string& value);
  // This document transformed by `stylesheet` with the stylesheet wrapper's
  // parameters as text; none when the transform gave nothing. Throws
  // "XmlDocument is Null." for a null document.
  std::optional<std::string> transformNode(const VXmlDocument& stylesheet) const;

 private:
  XmlDom::XmlDocument document_;
  std::vector<std::pair<std::string, std::string>> xsltParameters_;
};

class VXmlElement final : public platform::ScriptHostObject {
 public:
  explicit VXmlElement(XmlDom::XmlNode node) : node_(std::move(node)) {}

  const platform::ScriptClass& scriptClass() const override;
  // The node's XML, so a node used as text shows its markup.
  std::string description() const override;

  const XmlDom::XmlNode& xmlNode() const { return node_; }
  // The handle when the node is an element, else null.
  XmlDom::XmlElement xmlElement() const;

  // All descendant text, trimmed; "" (with a logged warning) when blank.
  std::string elementText() const;
  // Replaces all children with one text node.
  void setElementText(const std::string& text);
  std::string attribute(const std::string& name) const;
  XmlDom::XmlNode lastChild() const { return node_.GetLastChild(); }
  bool hasChildNodes() const { return node_.HasChildNodes(); }
  // Unlinks the child element; throws the model's error when it is no child.
  void removeChild(const VXmlElement& child);
  // A copy without children, in the same document, not attached.
  XmlDom::XmlNode cloneNode() const { return node_.CloneNode(false); }

 private:
  XmlDom::XmlNode node_;
};

// A snapshot of a selection, or a walk along a node's children from the
// child that was first when the list was made. Its length never changes.
class VXmlNodeList final : public platform::ScriptHostObject {
 public:
  explicit VXmlNodeList(XmlDom::XmlNodeList list) : list_(std::move(list)), length_(list_.GetLength()) {}

  const platform::ScriptClass& scriptClass() const override;

  unsigned length() const { return length_; }
  XmlDom::XmlNode item(unsigned long index) const { return list_.GetItem(index); }
  XmlDom::XmlNode nextNode() { return list_.NextNode(); }
  void reset() { list_.Reset(); }

 private:
  XmlDom::XmlNodeList list_;
  unsigned length_;
};

namespace script {

// The folder "Shell" of the program's data: pages, page kits and the user
// interface tables.
std::filesystem::path ShellFolder();

// The real path of a file inside the Shell folder, or nothing. The argument
// names a path below the folder even when it begins with "/"; "..", links
// leading out and anything but a regular file are refused.
std::optional<std::filesystem::path> ShellFile(const std::string& argument);

// A file's bytes, or nothing when it cannot be read or passes INT_MAX bytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// A node object for scripts, or null for a null handle.
platform::ScriptValue NodeValue(const XmlDom::XmlNode& node);

}  // namespace script

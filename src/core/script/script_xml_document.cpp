/*
 * Backs the script object for an XML document: script calls enter through the method and property
 * tables, are cast to VXmlDocument and end in its methods below. Input is either markup or a file
 * name, which is resolved inside the shell folder, read whole and parsed. The operations share the
 * document_ handle, which a parse replaces, so after a failed one they meet a null document. Nodes
 * leave as script objects through NodeValue, and tree edits run inside GuardDom.
 */
#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/script/script_xml_guard.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace script {

// Turns a script's file name into a real path below the shell folder, or nothing. Names with a
// ".." part are dropped first; then folder and file are both made canonical, so links are followed
// before the two are compared.
std::optional<fs::path> ShellFile(const std::string& argument) {
  // The system reads a path only up to its first NUL, so the name checked and the name opened
  // would differ.
  if (argument.find('\0') != std::string::npos) return std::nullopt;
  const fs::path given(argument);
  for (const fs::path& part : given) {
    if (part == "..") return std::nullopt;
  }
  // Drops any root, so "/a/b.xml" means a/b.xml under the shell folder; joining an absolute path
  // would replace the folder instead of extending it. An empty name or a bare "/" leaves nothing
  // and is refused.
  const fs::path relative = given.relative_path();
  if (relative.empty()) return std::nullopt;
  std::error_code error;
  const fs::path shell = fs::canonical(script::ShellFolder(), error);
  if (error) return std::nullopt;
  const fs::path real = fs::canonical(shell / relative, error);
  if (error) return std::nullopt;
  // Compares whole path components, not characters: with the folder /d/Shell, the file
  // /d/Shell2/a.xml differs at the third component and is refused. If real runs out too, the path
  // is the folder itself.
  const auto [inShell, inReal] = std::mismatch(shell.begin(), shell.end(), real.begin(), real.end());
  if (inShell != shell.end() || inReal == real.end()) return std::nullopt;
  if (!fs::is_regular_file(real, error) || error) return std::nullopt;
  return real;
}

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  // Callers pass the length to the parser as an int, so larger files are refused before any
  // reading.
  if (error || size > static_cast<std::uintmax_t>(INT_MAX)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Tested again on what was read, as the file may have grown since file_size.
  if (file.bad() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  return bytes;
}

}  // namespace script

namespace {

using script::ReadFileBytes;
using script::ShellFile;

// The cast is unchecked: it relies on being reached through kDocumentClass, which
// VXmlDocument::scriptClass returns for its own objects.
VXmlDocument& DocumentOf(ScriptHostObject& self) { return static_cast<VXmlDocument&>(self); }

const ScriptMethod kDocumentMethods[] = {
    {"loadXML", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(DocumentOf(self).loadXml(script::RequiredText(arguments, 0, "dataString != nil")));
     }},
    {"load", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& argument = script::RequiredText(
           arguments, 0, "loadPath != nil && ![loadPath isKindOfClass:[WebUndefined class]]");
       return ScriptValue::boolean(DocumentOf(self).load(argument));
     }},
    {"createElement", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "newElementName != nil");
       return script::GuardDom([&] {
         XmlDom::XmlDocument document = DocumentOf(self).xmlDocument();
         return script::NodeValue(document.CreateElement(name.c_str()));
       });
     }},
    {"createTextNode", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string text = script::RequiredValueText(arguments, 0, "newText != nil");
       return script::GuardDom([&] {
         XmlDom::XmlDocument document = DocumentOf(self).xmlDocument();
         return script::NodeValue(document.CreateTextNode(text.c_str()));
       });
     }},
    {"appendChild", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const VXmlElement& child = script::NodeArgument(arguments, 0, "child != nil");
       return script::GuardDom([&] {
         auto& document = DocumentOf(self);
         document.appendChild(child.xmlNode());
         return script::NodeValue(document.documentElement());
       });
     }},
    {"selectNodes", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& expression = script::RequiredText(arguments, 0, "queryString != nil");
       auto list = DocumentOf(self).selectNodes(expression);
       // The list is null when the document has no root element; an expression without matches
       // still gives a list object.
       return list ? ScriptValue::hostObject(std::move(list)) : ScriptValue::null();
     }},
    {"selectSingleNode", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& expression = script::RequiredText(arguments, 0, "queryString != nil");
       const auto list = DocumentOf(self).selectNodes(expression);
       return list ? script::NodeValue(list->item(0)) : ScriptValue::null();
     }},
    {"transformNode", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const auto* stylesheet = arguments[0].hostObjectAs<VXmlDocument>();
       script::CheckParameter(stylesheet != nullptr, "xsltDoc != nil");
       return script::GuardDom([&] {
         const auto text = DocumentOf(self).transformNode(*stylesheet);
         return text ? ScriptValue::string(*text) : ScriptValue::null();
       });
     }},
    {"registerNamespace", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string prefix = script::OptionalText(arguments, 0);
       const std::string uri = script::OptionalText(arguments, 1);
       XmlDom::XmlDocument document = DocumentOf(self).xmlDocument();
       if (!document.IsNull()) document.RegisterNamespace(prefix.c_str(), uri.c_str());
       return ScriptValue();
     }},
};
const ScriptProperty kDocumentProperties[] = {
    {"documentElement",
     [](ScriptHostObject& self) { return script::NodeValue(DocumentOf(self).documentElement()); }},
    {"nodeType", [](ScriptHostObject&) { return ScriptValue::number(9); }},
};
const ScriptClass kDocumentClass{"VXmlDocument", kDocumentMethods, kDocumentProperties};

}  // namespace

namespace script {

fs::path ShellFolder() { return platform::Folders::systemData() / "Shell"; }

}  // namespace script

VXmlDocument::VXmlDocument() : document_(XmlDom::XmlDocument::CreateNew()) {}

const ScriptClass& VXmlDocument::scriptClass() const { return kDocumentClass; }

bool VXmlDocument::loadXml(const std::string& text) {
  // Cleared first, so an oversized or malformed text leaves no document rather than the previous
  // one.
  document_ = XmlDom::XmlDocument();
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // The parser takes a buffer it may change; the caller's text stays as it is.
  std::string bytes = text;
  document_ = XmlDom::ParseXmlMemory(bytes.data(), static_cast<int>(bytes.size()), 0);
  return !document_.IsNull();
}

// The first character decides: "<a/>" is parsed as markup, while " <a/>" with a leading space is
// taken as a file name. A name that cannot be resolved or read returns false and keeps the current
// document; once parsing starts, its result replaces document_ even when null.
bool VXmlDocument::load(const std::string& argument) {
  if (!argument.empty() && argument[0] == '<') return loadXml(argument);
  const auto path = ShellFile(argument);
  if (!path) return false;
  const auto bytes = ReadFileBytes(*path);
  if (!bytes) return false;
  document_ = XmlDom::ParseXmlBytes(bytes->data(), static_cast<int>(bytes->size()));
  return !document_.IsNull();
}

XmlDom::XmlElement VXmlDocument::documentElement() const { return document_.GetDocumentElement(); }

std::shared_ptr<VXmlNodeList> VXmlDocument::selectNodes(const std::string& expression) const {
  // Expressions start at the root element, as the pages expect.
  const XmlDom::XmlElement root = documentElement();
  if (root.IsNull()) return nullptr;
  return std::make_shared<VXmlNodeList>(root.SelectNodes(reinterpret_cast<const XmlDom::XChar*>(expression.c_str())));
}

// The first element appended to an empty document becomes its root; later ones go under that root,
// since XML allows a single one. Appending a and then b puts b inside a, and the script method
// returns a both times.
void VXmlDocument::appendChild(const XmlDom::XmlNode& element) {
  if (document_.IsNull()) XmlDom::ThrowDomError("", XmlDom::kInvalidStateError);
  if (element.GetNodeType() != 1) throw platform::ScriptException("appendChild on a document takes an element");
  XmlDom::XmlElement root = documentElement();
  if (root.IsNull()) {
    document_.AppendChild(element);
  } else {
    root.AppendChild(element);
  }
}

// Keeps each name once, so transformNode passes one value per name.
void VXmlDocument::updateXslParameter(const std::string& name, const std::string& value) {
  for (auto& parameter : xsltParameters_) {
    if (parameter.first == name) {
      parameter.second = value;
      return;
    }
  }
  xsltParameters_.emplace_back(name, value);
}

// Parameters come from the stylesheet, not from this document. They are laid out flat and closed
// by a null pointer: a=1 and b=2 become a, 1, b, 2, null. An empty result counts as none, which
// the script method turns into null.
std::optional<std::string> VXmlDocument::transformNode(const VXmlDocument& stylesheet) const {
  std::vector<const char*> parameters;
  for (const auto& [name, value] : stylesheet.xsltParameters()) {
    parameters.push_back(name.c_str());
    parameters.push_back(value.c_str());
  }
  parameters.push_back(nullptr);
  const XmlDom::XmlString result = document_.TransformNode(stylesheet.xmlDocument(), parameters.data(),
                                                           XmlDom::XsltParameterValues::Text);
  if (result.IsEmpty()) return std::nullopt;
  return std::string(result.chars());
}

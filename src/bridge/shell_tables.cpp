/*
 * Loads the Shell folder's two tables and answers page scripts from them. ReadShellTables parses
 * each file, visits the elements an XPath expression selects and fills plain maps. Name lookups
 * then use those maps, while selectNodes runs new expressions against the document that was kept.
 * The files are read independently, so losing one leaves the other's data usable. The options
 * object stands apart from both: its language is a constant and its citation format comes from the
 * user defaults at each access.
 */
#include "bridge/shell_tables.h"

#include <climits>
#include <system_error>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/xml/xml_exception.h"
#include "platform/user_defaults.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kFacility = "Application";
constexpr const char* kNamedFileTableName = "NamedFileTable.xml";
constexpr const char* kStringTableName = "StringTable.xml";
// The paths are absolute, so only direct children of the root match. All four kinds share one set
// of names: a report and a script-class both called "Grid" write to the same map key.
constexpr const char* kEntryPath =
    "/qel-user-interface/report |/qel-user-interface/script-class | /qel-user-interface/named-file | "
    "/qel-user-interface/info-window-plugin";
constexpr const char* kStringPath = "/qel-user-interface/string";

// This only views the string's bytes, so the pointer is good while the text is alive and
// unchanged.
const XmlDom::XChar* XText(const std::string& text) { return reinterpret_cast<const XmlDom::XChar*>(text.c_str()); }

// A null pointer must not reach std::string's constructor. Turning it into an empty string also
// lets callers test for absent and empty in one way.
std::string Text(const XmlDom::XmlString& text) {
  return text.c_str() ? std::string(reinterpret_cast<const char*>(text.c_str())) : std::string();
}

ScriptValue OptionalValue(const std::optional<std::string>& text) {
  return text ? ScriptValue::string(*text) : ScriptValue::null();
}

// The document of a table, or a null one (logged) when the file is missing,
// unreadable or does not parse.
XmlDom::XmlDocument ReadTable(const std::filesystem::path& file) {
  std::optional<std::string> bytes;
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing, so a missing file or a
  // directory simply leaves bytes unset and the document null.
  if (std::filesystem::is_regular_file(file, error)) bytes = script::ReadFileBytes(file);
  XmlDom::XmlDocument document;
  if (bytes) document = XmlDom::ParseXmlMemory(bytes->data(), static_cast<int>(bytes->size()), 0);
  if (document.IsNull() && LogLevelEnabled(kLogWarning)) {
    LogMessage(kLogWarning, kFacility, "Could not load user interface table: %s", file.c_str());
  }
  return document;
}

// Every element the expression selects from the document; others are skipped.
template <class Visit>
void ForEachElement(const XmlDom::XmlDocument& document, const char* expression, Visit&& visit) {
  XmlDom::XmlNodeList nodes = document.SelectNodes(expression);
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    // 1 is the DOM's element node type. The check comes before the XmlElement is made from the
    // node.
    if (node.GetNodeType() != 1) continue;
    visit(XmlDom::XmlElement(node));
  }
}

VNamedFileTable& TableOf(ScriptHostObject& self) { return static_cast<VNamedFileTable&>(self); }
VUserInterfaceData& DataOf(ScriptHostObject& self) { return static_cast<VUserInterfaceData&>(self); }

const ScriptMethod kTableMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return OptionalValue(TableOf(self).fileForName(script::OptionalText(arguments, 0)));
     }},
};
const ScriptClass kTableClass{"VNamedFileTable", kTableMethods, {}};

const ScriptMethod kDataMethods[] = {
    {"GetDepends", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return OptionalValue(DataOf(self).dependenciesForJSClass(script::OptionalText(arguments, 0)));
     }},
    {"selectNodes", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::hostObject(
           std::make_shared<VXmlNodeList>(DataOf(self).selectNodes(script::OptionalText(arguments, 0))));
     }},
    {"selectSingleNode", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       // An empty selection hands NodeValue a null node instead of asking GetItem for a first
       // entry that is not there.
       XmlDom::XmlNodeList nodes = DataOf(self).selectNodes(script::OptionalText(arguments, 0));
       return script::NodeValue(nodes.GetLength() > 0 ? nodes.GetItem(0) : XmlDom::XmlNode());
     }},
};
const ScriptClass kDataClass{"VUserInterfaceData", kDataMethods, {}};

const ScriptProperty kOptionsProperties[] = {
    {"Language", [](ScriptHostObject&) { return ScriptValue::string(VApplicationOptions::kLanguage); }},
    {"DefaultCitationFormat",
     [](ScriptHostObject& self) {
       return OptionalValue(static_cast<VApplicationOptions&>(self).defaultCitationFormat());
     }},
};
const ScriptClass kOptionsClass{"VApplicationOptions", {}, kOptionsProperties};

}  // namespace

const ScriptClass& VNamedFileTable::scriptClass() const { return kTableClass; }
const ScriptClass& VUserInterfaceData::scriptClass() const { return kDataClass; }
const ScriptClass& VApplicationOptions::scriptClass() const { return kOptionsClass; }

// The match is exact and case-sensitive: "grid" does not find "Grid". Using find also keeps a
// failed lookup from adding an entry.
std::optional<std::string> VNamedFileTable::fileForName(const std::string& name) const {
  const auto found = fileMap.find(name);
  if (found == fileMap.end()) return std::nullopt;
  return found->second;
}

VUserInterfaceData::VUserInterfaceData(const XmlDom::XmlDocument& document)
    : userInterfaceElement(document.GetDocumentElement()) {}

std::optional<std::string> VUserInterfaceData::dependenciesForJSClass(const std::string& name) const {
  const auto found = nameToDependsMap.find(name);
  if (found == nameToDependsMap.end()) return std::nullopt;
  return found->second;
}

XmlDom::XmlNodeList VUserInterfaceData::selectNodes(const std::string& expression) const {
  // These cases return an empty list before the expression is evaluated: no root element, an empty
  // expression, or one longer than an int can count.
  if (userInterfaceElement.IsNull() || expression.empty() || expression.size() > INT_MAX) return {};
  try {
    return userInterfaceElement.SelectNodes(XText(expression));
  } catch (const XmlDom::XmlDomException&) {
    // A page cannot tell a malformed expression from one that matched nothing, since both give an
    // empty list.
    return {};
  }
}

std::optional<std::string> VApplicationOptions::defaultCitationFormat() const {
  const auto value = defaults_.value("CitationStyle");
  if (!value) return std::nullopt;
  // get gives a pointer into value, null when the default holds another type. A CitationStyle that
  // is not a string therefore counts as unset, and the text is copied out before value goes.
  if (const auto* text = value->get<std::string>()) return *text;
  return std::nullopt;
}

ShellTables ReadShellTables(const std::filesystem::path& shellFolder) {
  // The named-file table exists from the start, empty, so it can be used even when its file fails.
  // The user-interface data stays null until its document has been read.
  ShellTables tables;
  const XmlDom::XmlDocument named = ReadTable(shellFolder / kNamedFileTableName);
  if (!named.IsNull()) {
    auto data = std::make_shared<VUserInterfaceData>(named);
    ForEachElement(named, kEntryPath, [&](const XmlDom::XmlElement& entry) {
      const std::string name = Text(entry.GetAttribute("name"));
      // This return leaves only the lambda, so the walk goes on with the next entry.
      if (name.empty()) return;
      const std::string path = Text(entry.GetAttribute("path"));
      const std::string depends = Text(entry.GetAttribute("depends"));
      // Path and depends are stored separately. If "Grid" appears first with path a.js and depends
      // Util, then again with only path b.js, the file becomes b.js and the dependency stays Util.
      if (!path.empty()) tables.namedFileTable->addFile(path, name);
      if (!depends.empty()) data->setClassDependentOn(name, depends);
    });
    tables.userInterfaceData = std::move(data);
  }
  const XmlDom::XmlDocument strings = ReadTable(shellFolder / kStringTableName);
  if (!strings.IsNull()) {
    ForEachElement(strings, kStringPath, [&](const XmlDom::XmlElement& entry) {
      const std::string name = Text(entry.GetAttribute("name"));
      std::string text = Text(entry.GetText());
      // An entry needs both a name and a text, so a later one with empty text does not erase an
      // earlier string of the same name.
      if (!name.empty() && !text.empty()) tables.stringTable[name] = std::move(text);
    });
  }
  return tables;
}

}  // namespace bridge

// The user-interface tables of the Shell folder and the small objects that
// hand them to pages: the named-file table (`VNamedFileTable`, "Item"), the
// user-interface data (`VUserInterfaceData`: "GetDepends", "selectNodes",
// "selectSingleNode") and the options (`VApplicationOptions`: "Language",
// "DefaultCitationFormat").
//
// "NamedFileTable.xml" and "StringTable.xml" have the root
// "qel-user-interface" and are read as UTF-8 whatever they declare:
//
//   <qel-user-interface>
//     <script-class name="Grid" path="Scripts/grid.js" depends="Util"/>
//     <string name="Title">Vestamar</string>
//   </qel-user-interface>
//
// Entries of the named-file table are the root's children "report",
// "script-class", "named-file" and "info-window-plugin"; an empty attribute
// counts as absent, an entry without a name counts not at all, and a repeated
// name keeps its last entry. The tables do not change once read.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/xml/xml_dom.h"
#include "platform/script_value.h"

namespace platform {
class UserDefaults;
}

namespace bridge {

class VNamedFileTable final : public platform::ScriptHostObject {
 public:
  const platform::ScriptClass& scriptClass() const override;

  // The path under the name, or nothing.
  std::optional<std::string> fileForName(const std::string& name) const;
  void addFile(std::string path, const std::string& name) { fileMap[name] = std::move(path); }

  std::map<std::string, std::string> fileMap;
};

class VUserInterfaceData final : public platform::ScriptHostObject {
 public:
  // Keeps the document alive through its root element.
  explicit VUserInterfaceData(const XmlDom::XmlDocument& document);
  const platform::ScriptClass& scriptClass() const override;

  std::optional<std::string> dependenciesForJSClass(const std::string& name) const;
  void setClassDependentOn(const std::string& name, std::string depends) {
    nameToDependsMap[name] = std::move(depends);
  }
  // Relative expressions start at the root element. A bad expression selects
  // nothing.
  XmlDom::XmlNodeList selectNodes(const std::string& expression) const;

  std::map<std::string, std::string> nameToDependsMap;
  XmlDom::XmlElement userInterfaceElement;
};

class VApplicationOptions final : public platform::ScriptHostObject {
 public:
  // `defaults` outlives the object.
  explicit VApplicationOptions(const platform::UserDefaults& defaults) : defaults_(defaults) {}
  const platform::ScriptClass& scriptClass() const override;

  static constexpr const char* kLanguage = "en";
  // The user default "CitationStyle" at the moment of reading.
  std::optional<std::string> defaultCitationFormat() const;

 private:
  const platform::UserDefaults& defaults_;
};

// What start-up reads from the Shell folder.
struct ShellTables {
  std::shared_ptr<VNamedFileTable> namedFileTable = std::make_shared<VNamedFileTable>();
  // None when "NamedFileTable.xml" is missing or does not parse.
  std::shared_ptr<VUserInterfaceData> userInterfaceData;
  std::map<std::string, std::string> stringTable;
};

// Reads both tables from `shellFolder`; a missing or unparsable file leaves
// its part empty and is logged under "Application".
ShellTables ReadShellTables(const std::filesystem::path& shellFolder);

}  // namespace bridge

/*
 * Loads the string table from an XML file and answers look-ups from one process-wide copy.
 * ReadMainStrings only builds and returns a table; look-ups see it once SetMainStrings has
 * installed it, and until then each key comes back as its own text. Nothing here locks the shared
 * table.
 */
#include "frontend/main_strings.h"

#include <optional>
#include <system_error>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_xml.h"
#include "core/xml/xml_dom.h"
#include "platform/folders.h"

namespace frontend {
namespace {

MainStringTable& Table() {
  static MainStringTable table;
  return table;
}

std::string Text(const XmlDom::XmlString& text) {
  return text.c_str() ? std::string(reinterpret_cast<const char*>(text.c_str())) : std::string();
}

}  // namespace

std::filesystem::path MainStringsFile() { return platform::Folders::systemData() / "Strings" / "Main.xml"; }

MainStringTable ReadMainStrings(const std::filesystem::path& file) {
  MainStringTable table;
  std::optional<std::string> bytes;
  std::error_code error;
  // With the error code overload, a missing or unreadable path yields false instead of throwing.
  // The document then stays null and ends in the same warning and empty table as a failed parse.
  if (std::filesystem::is_regular_file(file, error)) bytes = script::ReadFileBytes(file);
  XmlDom::XmlDocument document;
  if (bytes && !bytes->empty()) document = XmlDom::ParseXmlMemory(bytes->data(), static_cast<int>(bytes->size()), 0);
  if (document.IsNull()) {
    if (LogLevelEnabled(kLogWarning))
      LogMessage(kLogWarning, "Application", "Could not load strings: %s", file.c_str());
    return table;
  }
  XmlDom::XmlNodeList nodes =
      document.SelectNodes(reinterpret_cast<const XmlDom::XChar*>("/qel-user-interface/string"));
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) {
    if (node.GetNodeType() != 1) continue;
    const XmlDom::XmlElement entry(node);
    std::string name = Text(entry.GetAttribute(reinterpret_cast<const XmlDom::XChar*>("name")));
    std::string text = Text(entry.GetText());
    // When a name occurs twice, the later entry replaces the earlier one.
    if (!name.empty() && !text.empty()) table[std::move(name)] = std::move(text);
  }
  return table;
}

// Replaces the whole table; entries of the previous one are not merged in.
void SetMainStrings(MainStringTable table) { Table() = std::move(table); }

std::string LocalizedString(std::string_view key) {
  const MainStringTable& table = Table();
  auto found = table.find(key);
  return found != table.end() ? found->second : std::string(key);
}

}  // namespace frontend

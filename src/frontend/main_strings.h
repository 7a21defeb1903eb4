// The program's main string table: the text each window shows for an
// English key (titles, labels, tooltips, menu entries). Read once at
// start-up from the system data's "Strings/Main.xml":
//
//   <qel-user-interface>
//     <string name="bibleversion a version...">Choose a version...</string>
//   </qel-user-interface>
//
// A key without an entry shows as itself. Set on the main thread before
// the first window; read on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace frontend {

using MainStringTable = std::map<std::string, std::string, std::less<>>;

// "Strings/Main.xml" of the system data.
std::filesystem::path MainStringsFile();
// The entries of a table file; empty (and logged) when it is missing or
// does not parse. An entry without a name or a text counts not at all.
MainStringTable ReadMainStrings(const std::filesystem::path& file);
// The table every later look-up reads.
void SetMainStrings(MainStringTable table);
// The key's text, or the key itself.
std::string LocalizedString(std::string_view key);

}  // namespace frontend

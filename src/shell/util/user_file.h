// The small XML files the program keeps for the user (favourites,
// bookmarks): reading with damaged files moved aside, atomic writing with
// failures logged, and the XML escaping of their written form.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The file's bytes; nothing when it does not exist (silently). A file that
// exists but cannot be read is moved aside like a damaged one.
std::optional<std::string> readUserFile(const std::filesystem::path& file, const char* facility);

// Keeps a damaged file for whoever wants to look at it: renamed with ".bad"
// added (".bad1", ".bad2" … when one is there already), one line at level 3
// under `facility` with `reason`. The next save then writes a new file.
void moveUserFileAside(const std::filesystem::path& file, const char* facility, const std::string& reason);

// Makes the folder and writes the file atomically; a failure is logged at
// level 3 under `facility` and answered false (the caller keeps its data and
// writes it again at its next save).
bool writeUserFile(const std::filesystem::path& file, std::string_view text, const char* facility);

// Appends `text` escaped for element content or for a double-quoted
// attribute value. Characters XML 1.0 cannot hold (most C0 controls, broken
// UTF-8) are left out, so that what is written always reads back.
void appendXmlText(std::string& out, std::string_view text);
void appendXmlAttribute(std::string& out, std::string_view text);

}  // namespace shell

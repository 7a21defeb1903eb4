// Small file-system functions over UTF-8 (or 16-bit) paths that answer with
// plain values. None throws for a file-system condition: each answers 0,
// false, an empty value or a null element. Allocation failures propagate.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"

// Kinds of FileOrFolderExists.
inline constexpr int kPathMissing = 0;
inline constexpr int kPathFile = 1;
inline constexpr int kPathFolder = 2;
// ClassifyPath only: a network or volume location ("//x", "\\x", "a:b").
inline constexpr int kPathLocation = 3;

// 0 missing (or null or empty), 1 anything but a folder, 2 a folder.
int FileOrFolderExists(const char* path);

// True when the path is a folder, making it and its missing parents first;
// false for null, empty, a path that is something else, or a failure.
bool EnsureDirectoryExists(const char* path);

// The user's home folder followed directly by suffix (which brings its own "/").
std::string GetHomeRelativePath(const char* suffix);

// Every folder below folder, at any depth, as (folder, path relative to it);
// files are left out, symbolic links are not followed into. Null or empty
// gives nothing.
std::vector<std::pair<std::string, std::string>> ListSubfolders(const char* folder);

// Copies source to destination after making the destination's folder (the
// text before its last "/"). False when the source is missing, the folder
// cannot be made, or the copy fails (a destination that exists is not replaced).
bool CopyFileCreatingFolder(const char* source, const char* destination);

// The root element of an XML file shipped with the program, from the system
// data folder; the name's own extension is replaced by ".xml". Null when the
// file is missing or does not parse, or the name holds a path.
XmlDom::XmlElement LoadBundleXml(const unicode::ustring& fileName);

// The name with each control character U+0001..U+001F and each of \ / ? * " :
// < > | replaced by "-"; the length and every other character stay. A name
// that is to become one file of a folder goes through here first.
//   StringByReplacingIllegalFilenameCharacters("Acts 2:1/4") == "Acts 2-1-4"
std::string StringByReplacingIllegalFilenameCharacters(std::string_view name);

// 3 for "//...", "\\..." or a path containing ":", decided without touching
// the disk; otherwise 0 missing or another kind of object (pipe, socket, a
// link that leads nowhere), 1 a regular file or a device, 2 a folder.
int ClassifyPath(const unicode::ustring& path);

// base classified: a file gives its folder (up to and with its last "/")
// followed by relative; a folder gives base followed directly by relative
// (callers pass folders ending in "/"); anything else gives "".
unicode::ustring ResolveRelativePath(const unicode::ustring& base, const unicode::ustring& relative);

// The canonical path of `path` when it is a regular file (links followed);
// nothing otherwise.
std::optional<std::filesystem::path> CanonicalRegularFile(const std::filesystem::path& path);

// True when the canonical path lies below the folder `root` (compared by
// the folder's own canonical path); the folder itself is not below itself.
bool IsBelowFolder(const std::filesystem::path& canonical, const std::filesystem::path& root);

// The canonical path of `path` when it is a regular file below one of
// `roots`: "..", links and relative forms are resolved first, so none leads
// out. Empty roots hold nothing.
std::optional<std::filesystem::path> RegularFileBelowRoots(const std::vector<std::filesystem::path>& roots,
                                                           const std::filesystem::path& path);

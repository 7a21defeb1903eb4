// File-system helpers of the shell: names made safe for files, and folders
// made level by level.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The name with each control character U+0001..U+001F and each of \ / ? * " :
// < > | replaced by "-"; the length and every other character stay.
//   StringByReplacingIllegalFilenameCharacters("Acts 2:1/4") == "Acts 2-1-4"
std::string StringByReplacingIllegalFilenameCharacters(std::string_view name);

// Creates each missing folder from the path's first component down to the
// whole path, with `permissions` when given. Anything already at a prefix
// (a file too) counts as existing. False at the first folder that cannot be
// made; true otherwise.
bool CreateDirectoriesAtPath(const std::filesystem::path& path,
                             std::optional<std::filesystem::perms> permissions = std::nullopt);

}  // namespace shell

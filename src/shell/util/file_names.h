// File-system helpers of the shell: folders made level by level. Names made
// safe for files are core's (core/fs/file_system.h).
#pragma once

#include <filesystem>
#include <optional>

namespace shell {

// Creates each missing folder from the path's first component down to the
// whole path, with `permissions` when given. Anything already at a prefix
// (a file too) counts as existing. False at the first folder that cannot be
// made; true otherwise.
bool CreateDirectoriesAtPath(const std::filesystem::path& path,
                             std::optional<std::filesystem::perms> permissions = std::nullopt);

}  // namespace shell

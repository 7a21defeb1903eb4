/*
 * Makes a folder path one level at a time: "a/b/c" tries "a", then "a/b", then "a/b/c".
 */
#include "shell/util/file_names.h"

#include <system_error>

namespace shell {

bool CreateDirectoriesAtPath(const std::filesystem::path& path, std::optional<std::filesystem::perms> permissions) {
  namespace fs = std::filesystem;
  fs::path prefix;
  for (const fs::path& component : path) {
    prefix /= component;
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as existing.
    if (fs::exists(fs::symlink_status(prefix, error))) continue;
    if (!fs::create_directory(prefix, error) || error) return false;
    if (permissions) {
      fs::permissions(prefix, *permissions, error);
      if (error) return false;
    }
  }
  return true;
}

}  // namespace shell

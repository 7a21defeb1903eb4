#include "shell/util/file_names.h"

#include <system_error>

namespace shell {

std::string StringByReplacingIllegalFilenameCharacters(std::string_view name) {
  // Every replaced character is one byte in UTF-8 and no byte of a longer
  // sequence is below 0x80, so bytes can be replaced in place.
  std::string cleaned(name);
  for (char& c : cleaned) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x01 && byte <= 0x1F) || std::string_view("\\/?*\":<>|").find(c) != std::string_view::npos) c = '-';
  }
  return cleaned;
}

bool CreateDirectoriesAtPath(const std::filesystem::path& path, std::optional<std::filesystem::perms> permissions) {
  namespace fs = std::filesystem;
  fs::path prefix;
  for (const fs::path& component : path) {
    prefix /= component;
    std::error_code error;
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

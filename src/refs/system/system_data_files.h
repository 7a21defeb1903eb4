// Finding the Bible data files of the system data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace refs {

// The folder of the Bible data files: "QWSystem" in the system data folder.
std::filesystem::path BibleDataFolder();

// The regular files of the folder whose name, from its last ".", equals the
// extension (".VMP", ".RCM" ...) in any case, in listing order; nothing when
// the folder cannot be listed.
std::optional<std::vector<std::filesystem::path>> ListSystemDataFiles(const std::filesystem::path& folder,
                                                                       std::string_view extension);

}  // namespace refs

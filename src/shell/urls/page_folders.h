// Where our pages lie in the system data: the Shell folder, and three page
// folders beside it that vshell paths name by their first step.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace shell::urls {

inline constexpr const char* kShellFolder = "Shell";
inline constexpr std::array<const char*, 3> kOtherPageFolders = {"Home Page", "Substitute Resource Views",
                                                                 "BibleTools"};

// The canonical page file of a vshell path relative to its root; nothing for
// a path that leaves its folder, a folder, a missing file or a file of the
// system data that is no page file.
std::optional<std::filesystem::path> pageFile(const std::filesystem::path& systemData, const std::string& relative);

}  // namespace shell::urls

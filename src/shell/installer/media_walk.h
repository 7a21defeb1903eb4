// Walking a medium for resource files. What a disc holds is outside input: the
// walk never follows a symbolic link (a link to the medium's own root would
// keep it walking for ever), passes over folders it cannot read, and goes no
// deeper than kMaxWalkDepth folders, saying so once in the log. Entries of a
// folder are visited in name order, so a walk's order is the same every time.
// Safe on any thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string_view>

namespace shell {

inline constexpr int kMaxWalkDepth = 64;

// Whether a file's own name (folders left out: folder names hold dots too)
// ends in ".qelhvr", in any case.
bool isResourceFileName(std::string_view fileName);

// Calls `visit` with each resource file below `root` (the root's path joined
// with the file's path below it) until it answers false or `cancel` is set.
// Answers false when the walk was ended that way.
bool walkResourceFiles(const std::filesystem::path& root,
                       const std::function<bool(const std::filesystem::path&)>& visit,
                       const std::atomic<bool>* cancel = nullptr);

}  // namespace shell

// Saving a file so that readers see either the old content or the new, never a
// mix: write a temporary file beside the target, flush it, rename it over.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform {

// Throws platform::Error when any step fails; the old file is then untouched
// and no temporary file is left behind.
void saveFileAtomically(const std::filesystem::path& target, std::span<const std::byte> content);
void saveFileAtomically(const std::filesystem::path& target, std::string_view content);

}  // namespace platform

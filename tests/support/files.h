// Writing fixture files and reading files back in tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vestamar::test {

// Creates the parent folders; throws std::runtime_error on failure.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void writeFile(const std::filesystem::path& path, std::string_view text);
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
std::string readFileText(const std::filesystem::path& path);

// The conformance scripts of a folder: the names of its ".js" files without
// the extension, sorted; "prelude" (the assertions every script gets) is
// left out. Empty for a folder that cannot be read.
std::vector<std::string> scriptNames(const std::filesystem::path& folder);

}  // namespace vestamar::test

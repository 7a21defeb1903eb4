// The conformance scripts of a folder of tests/js: the stems of its ".js"
// files, sorted, so that each becomes one case of a parameterised test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vestamar::test {

// Empty for a missing folder (the caller's "are found" test then fails).
std::vector<std::string> ScriptNamesIn(const std::filesystem::path& folder);

}  // namespace vestamar::test

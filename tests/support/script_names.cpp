/*
 * Gathers the stems by walking the folder and then sorts them, since directory iteration promises
 * no order.
 */
#include "support/script_names.h"

#include <algorithm>

namespace vestamar::test {

std::vector<std::string> ScriptNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // Given an error_code, the iterator of an unopenable folder equals the end instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".js") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vestamar::test

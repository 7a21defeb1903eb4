/*
 * Locates the data folder and picks out its files by extension, without descending into
 * subfolders. A folder that cannot be listed gives nothing, while one without matching files gives
 * an empty list.
 */
#include "refs/system/system_data_files.h"

#include <system_error>

#include "platform/folders.h"

namespace refs {
namespace {

// Folds only a to z, so the result does not depend on the locale; other bytes must match exactly.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path BibleDataFolder() { return platform::Folders::engineSystemData(); }

std::optional<std::vector<std::filesystem::path>> ListSystemDataFiles(const std::filesystem::path& folder,
                                                                       std::string_view extension) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  std::vector<std::filesystem::path> files;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) return std::nullopt;
    // Only the file's own name counts: folder names may hold dots too.
    const std::string name = entries->path().filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || !equalIgnoringAsciiCase(std::string_view(name).substr(dot), extension)) continue;
    std::error_code typeError;
    // An entry whose type cannot be determined is skipped and does not fail the listing.
    if (!entries->is_regular_file(typeError)) continue;
    files.push_back(entries->path());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops and the error
  // is caught here.
  if (error) return std::nullopt;
  return files;
}

}  // namespace refs

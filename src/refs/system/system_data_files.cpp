#include "refs/system/system_data_files.h"

#include <system_error>

#include "files/input/errors.h"
#include "files/input/mmap_file.h"
#include "files/io/exceptions.h"
#include "files/riff/errors.h"
#include "platform/folders.h"

namespace refs {
namespace {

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
    if (!entries->is_regular_file(typeError)) continue;
    files.push_back(entries->path());
  }
  if (error) return std::nullopt;
  return files;
}

std::string DescribeLoadError(const std::exception& error) {
  // The file layer's errors carry their facts in fields, not in their text.
  if (const auto* e = dynamic_cast<const io::FileSysError*>(&error)) return "cannot open the file: " + e->systemText();
  if (const auto* e = dynamic_cast<const io::OverrunError*>(&error)) {
    return "the data ends early (reading " + std::to_string(e->request()) + " bytes at " +
           std::to_string(e->position()) + " of " + std::to_string(e->length()) + ")";
  }
  if (dynamic_cast<const input::MmapFile::FileSizeError*>(&error)) return "the file is too small or too large";
  if (dynamic_cast<const input::InvalidRangeError*>(&error)) return "a chunk lies outside the file";
  if (dynamic_cast<const riff::ChunkTypeMismatchError*>(&error)) return "not a chunk file";
  if (dynamic_cast<const riff::ChunkLengthMismatchError*>(&error)) return "the file's length does not match its header";
  if (const auto* e = dynamic_cast<const riff::ChunkFormMismatchError*>(&error))
    return "a chunk file of form \"" + riff::tagText(e->found()) + "\", not \"VMAP\"";
  if (dynamic_cast<const riff::ChunkVersionMismatchError*>(&error)) return "an unsupported chunk file version";
  if (dynamic_cast<const riff::Exception*>(&error)) return "not a valid chunk file";
  const std::string text = error.what();
  return text.empty() ? "unreadable file" : text;
}

}  // namespace refs

// Catalogues arbitrary bytes as one data file of each extension group (a
// plain XML ".qelcol" and a data type container ".qeladd") in a category
// folder. A file that cannot be read must be logged and left out; a crash,
// or a catalogued file of another category, is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "entry_points.h"
#include "library/filemanager/file_catalogue.h"

namespace {

// A folder in memory when the system has one: each input is written and
// catalogued from disk, and a disk write costs more than the cataloguing.
std::filesystem::path MemoryFolder() {
  std::error_code error;
  const std::filesystem::path shared("/dev/shm");
  if (std::filesystem::is_directory(shared, error) && ::access(shared.c_str(), W_OK) == 0) return shared;
  return std::filesystem::temp_directory_path();
}

// A category folder of this process's own, removed at exit.
class FuzzRoot {
 public:
  FuzzRoot() : path_(MemoryFolder() / ("vestamar-fuzz-catalogue-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_ / "Fuzz");
  }
  ~FuzzRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& Root() {
  static const FuzzRoot root;
  return root.path();
}

void Write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(data_file_catalogue)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Write(Root() / "Fuzz" / "input.qelcol", data, size);
  Write(Root() / "Fuzz" / "input.qeladd", data, size);
  FileManager::FileManagerData catalogue;
  catalogue.SetRootFolder(Root().string());
  catalogue.Update(true);
  for (const FileManager::FileRecord& file : catalogue.Files()) {
    if (*file.category != "Fuzz") std::abort();
  }
  return 0;
}

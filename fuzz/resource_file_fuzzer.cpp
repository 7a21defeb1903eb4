// Opens arbitrary bytes as a resource file (through a scratch file, since
// resource files are opened by path) and asks for every entry. Every failure
// must be a util::RuntimeError; anything else is a crash for the fuzzer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/input/file.h"
#include "files/resfile/resource_file.h"

namespace {

std::string& scratchFolder() {
  static std::string folder;
  return folder;
}

const std::string& scratchPath() {
  static const std::string path = [] {
    std::string& folder = scratchFolder();
    folder = (std::filesystem::temp_directory_path() / "vestamar-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    // Replayed by every test run: leave no folder behind.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return folder + "/resource.vsr";
  }();
  return path;
}

void readAll(input::File* entry) {
  if (!entry) return;
  char buffer[512];
  entry->seek(0);
  while (entry->length() - entry->position() > 0) {
    io::offset_t n = std::min<io::offset_t>(entry->length() - entry->position(), sizeof buffer);
    entry->readBytes(buffer, n);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    qel::ResourceFile file(scratchPath().c_str());
    for (int round = 0; round < 2; ++round) {
      try {
        readAll(file.metadataEntry());
        readAll(file.contentEntry());
        readAll(file.indexEntry());
        readAll(file.searchIndexEntry());
      } catch (const util::RuntimeError&) {
      }
    }
  } catch (const util::RuntimeError&) {
  }
  return 0;
}

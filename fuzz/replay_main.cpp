// Runs a fuzz program's entry point once over every input given, as libFuzzer
// does with a corpus it is told not to grow. The test build links every fuzz
// program into one replay program with this main, each entry point named
// after its program (entry_points.h), and replays each one's seeds and
// saved crash inputs under the sanitizers, so a reader that breaks on any of
// them fails a test.
//
//   fuzz_replay <fuzz program> <folder or file>...
//
// Inputs are folders (every file directly inside, names starting with "."
// skipped) or single files. Inputs run in name order, each from a buffer of
// exactly its size so that a read past the end is caught.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "entry_points.h"

// Declares vestamar_fuzz_<name>(data, size) for every fuzz program.
#define VESTAMAR_FUZZ_PROGRAM(name) extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(name)(const std::uint8_t* data, std::size_t size);
#include "fuzz_programs.inc"
#undef VESTAMAR_FUZZ_PROGRAM

namespace {

using EntryPoint = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzProgram {
  std::string_view name;
  EntryPoint run;
};

constexpr FuzzProgram kPrograms[] = {
#define VESTAMAR_FUZZ_PROGRAM(name) {#name, &VESTAMAR_FUZZ_ENTRY_POINT(name)},
#include "fuzz_programs.inc"
#undef VESTAMAR_FUZZ_PROGRAM
};

EntryPoint findProgram(std::string_view name) {
  for (const FuzzProgram& program : kPrograms)
    if (program.name == name) return program.run;
  return nullptr;
}

namespace fs = std::filesystem;

bool collect(const fs::path& place, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (fs::is_regular_file(place, error)) {
    inputs.push_back(place);
    return true;
  }
  if (!fs::is_directory(place, error)) {
    std::cerr << place.string() << ": no such file or folder\n";
    return false;
  }
  std::vector<fs::path> found;
  for (fs::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(".")) continue;
    if (it->is_regular_file(error)) found.push_back(it->path());
  }
  if (error) {
    std::cerr << place.string() << ": " << error.message() << "\n";
    return false;
  }
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
  return true;
}

bool readWhole(const fs::path& path, std::unique_ptr<std::uint8_t[]>& data, std::size_t& size) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff length = in.tellg();
  if (length < 0) return false;
  size = static_cast<std::size_t>(length);
  data.reset(new std::uint8_t[size]);
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(data.get()), static_cast<std::streamsize>(size)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " <fuzz program> <folder or file>...\n";
    return 2;
  }
  const EntryPoint run = findProgram(argv[1]);
  if (!run) {
    std::cerr << argv[1] << ": no such fuzz program\n";
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i)
    if (!collect(argv[i], inputs)) return 2;
  if (inputs.empty()) {
    std::cerr << "no inputs to replay\n";
    return 2;
  }
  for (const fs::path& input : inputs) {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    if (!readWhole(input, data, size)) {
      std::cerr << input.string() << ": cannot read\n";
      return 2;
    }
    // Named before it runs, so a crash's output says which input it was.
    std::cout << input.string() << " (" << size << " bytes)" << std::endl;
    run(data.get(), size);
  }
  std::cout << "replayed " << inputs.size() << " inputs\n";
  return 0;
}

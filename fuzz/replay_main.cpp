// Runs a fuzz program's entry point once over every input given, as libFuzzer
// does with a corpus it is told not to grow. The test build links every fuzz
// program into one replay program with this main, each entry point named
// after its program (entry_points.h), and replays each one's seeds and
// saved crash inputs under the sanitizers, so a reader that breaks on any of
// them fails a test.
//
//   fuzz_replay <fuzz program> <folder or file>...
//   fuzz_replay --all <seeds folder> <regressions folder> [<shard> <shards>]
//
// The second form replays every program (or every <shards>-th from the
// <shard>-th) over <seeds folder>/<name> and, where it exists,
// <regressions folder>/<name>, each in a child of one process: starting a
// sanitized program that loads the engine costs more than most replays.
// Inputs are folders (every file directly inside, names starting with "."
// skipped) or single files. Inputs run in name order, each from a buffer of
// exactly its size so that a read past the end is caught.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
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

// Replays every input found in the places; 0 when all ran, 2 when an input
// or a place could not be read.
int replay(const EntryPoint run, const std::vector<fs::path>& places) {
  std::vector<fs::path> inputs;
  for (const fs::path& place : places)
    if (!collect(place, inputs)) return 2;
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

bool parseCount(std::string_view text, std::size_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Each program replays in a child forked from this process: the programs keep
// their own statics (a registration, a home, a fixture world) apart as they
// would in processes of their own, and the child skips the loading and
// relocation of the engine, which are most of a sanitized program's start.
int replayAll(const fs::path& seeds, const fs::path& regressions, std::size_t shard, std::size_t shards) {
  int status = 0;
  std::size_t index = 0;
  for (const FuzzProgram& program : kPrograms) {
    if (index++ % shards != shard) continue;
    std::vector<fs::path> places{seeds / program.name};
    std::error_code error;
    if (fs::is_directory(regressions / program.name, error)) places.push_back(regressions / program.name);
    std::cout << "== " << program.name << std::endl;
    std::cerr.flush();
    const pid_t child = fork();
    if (child < 0) {
      std::cerr << program.name << ": cannot start a process for it\n";
      return 2;
    }
    // exit, not _exit: the sanitizers' leak check runs at exit.
    if (child == 0) std::exit(replay(program.run, places));
    int wait = 0;
    while (waitpid(child, &wait, 0) < 0) {
      if (errno != EINTR) {
        std::cerr << program.name << ": lost its process\n";
        return 2;
      }
    }
    if (WIFEXITED(wait) && WEXITSTATUS(wait) == 0) continue;
    if (WIFSIGNALED(wait))
      std::cerr << program.name << ": stopped by signal " << WTERMSIG(wait) << "\n";
    else
      std::cerr << program.name << ": failed (" << WEXITSTATUS(wait) << ")\n";
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--all") {
    std::size_t shard = 0;
    std::size_t shards = 1;
    const bool sharded = argc == 6 && parseCount(argv[4], shard) && parseCount(argv[5], shards);
    if ((argc != 4 && !sharded) || shards == 0 || shard >= shards) {
      std::cerr << "usage: " << argv[0] << " --all <seeds folder> <regressions folder> [<shard> <shards>]\n";
      return 2;
    }
    return replayAll(argv[2], argv[3], shard, shards);
  }
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " <fuzz program> <folder or file>...\n";
    return 2;
  }
  const EntryPoint run = findProgram(argv[1]);
  if (!run) {
    std::cerr << argv[1] << ": no such fuzz program\n";
    return 2;
  }
  return replay(run, std::vector<fs::path>(argv + 2, argv + argc));
}

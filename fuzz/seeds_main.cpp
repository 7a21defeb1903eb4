// Writes the starting inputs of the fuzz programs. Every fuzz/make_*seeds.cpp
// is linked into this one program, its main named after its file
// (entry_points.h), and chosen by that name:
//
//   fuzz_seeds <seed writer> <corpus folder>     e.g. fuzz_seeds make_btree_seeds corpus
//   fuzz_seeds all <corpus folder>
//
// Each writer puts its files into <corpus folder>/<fuzz program>/.
#include <iostream>
#include <string>
#include <string_view>

#include "entry_points.h"

// Declares vestamar_seeds_<name>(argc, argv) for every seed writer.
#define VESTAMAR_SEED_WRITER(name) int VESTAMAR_SEED_WRITER_MAIN(name)(int argc, char** argv);
#include "seed_writers.inc"
#undef VESTAMAR_SEED_WRITER

namespace {

struct SeedWriter {
  std::string_view name;
  int (*run)(int argc, char** argv);
};

constexpr SeedWriter kWriters[] = {
#define VESTAMAR_SEED_WRITER(name) {#name, &VESTAMAR_SEED_WRITER_MAIN(name)},
#include "seed_writers.inc"
#undef VESTAMAR_SEED_WRITER
};

// Runs one writer as if it were its own program given the folder.
int runWriter(const SeedWriter& writer, char* folder) {
  std::string program(writer.name);
  char* args[] = {program.data(), folder, nullptr};
  const int status = writer.run(2, args);
  if (status != 0) std::cerr << writer.name << ": failed (" << status << ")\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <seed writer>|all <corpus folder>\n";
    return 2;
  }
  const std::string_view chosen = argv[1];
  int status = 0;
  bool found = false;
  for (const SeedWriter& writer : kWriters) {
    if (chosen != "all" && writer.name != chosen) continue;
    found = true;
    if (runWriter(writer, argv[2]) != 0) status = 1;
  }
  if (!found) {
    std::cerr << chosen << ": no such seed writer\n";
    return 2;
  }
  return status;
}

// Writes starting inputs into <folder>/parallel_versions for
// fuzz_parallel_versions: the window tests' sheet cases as runs of steps
// (see parallel_versions_fuzzer.cpp for the bytes).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "joined_bytes.h"
#include "support/files.h"

namespace {

// Each file written here is one run of steps: a step byte, the operands that step takes, then the
// next step, with no separator between them. StepText builds the steps that carry text, plain byte
// lists give the others, and Join puts the pieces together. An enumerator's position is its byte
// in the file, from kAnswer 0 to kQuery 7, so reordering them changes what the written inputs
// mean.
enum Step : std::uint8_t { kAnswer, kOpen, kChoose, kRemove, kSet, kOK, kCancel, kQuery };

// Only kAnswer gets the kind byte; for other steps the argument is dropped. The length has one
// byte, so text over 255 bytes would have a wrapped count but still be appended whole.
// StepText(kAnswer, 0, "B;A") gives 0, 0, 3, 'B', ';', 'A'.
std::vector<std::uint8_t> StepText(Step step, std::uint8_t kind, const std::string& text) {
  std::vector<std::uint8_t> bytes{step};
  if (step == kAnswer) bytes.push_back(kind);
  bytes.push_back(static_cast<std::uint8_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

using vestamar::fuzzing::Join;

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_parallel_versions_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_parallel_versions_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "parallel_versions";
  using vestamar::test::writeFile;
  const auto bxa = StepText(kAnswer, 0, "B;X;A");
  writeFile(folder / "unknown_dropped", Join({bxa, {kOpen, kOK}}));
  writeFile(folder / "append_and_twice", Join({bxa, {kOpen, kChoose, 2, 3, kChoose, 0, 1, kOK}}));
  writeFile(folder / "remove_all", Join({StepText(kAnswer, 0, "B;A"), {kOpen, kRemove, 1, kRemove, 0, kRemove, 0, kOK}}));
  writeFile(folder / "placeholder_row", Join({StepText(kAnswer, 0, "B;A"), {kOpen, kChoose, 0, 0, kOK}}));
  writeFile(folder / "cancel_then_open", Join({bxa, {kOpen, kRemove, 0, kCancel, kOpen, kOK}}));
  // Kinds 1 to 3 are spelled out because StepText would put a length byte after the kind: 1 is
  // followed by 42, while 2 and 3 go straight on to kOpen.
  writeFile(
      folder / "other_answers",
      Join({{kAnswer, 1, 42, kOpen, kOK, kAnswer, 2, kOpen, kOK, kAnswer, 3, kOpen, kOK, kAnswer, 4, 0, kOpen, kOK},
            StepText(kAnswer, 0, ";;C;"),
            {kOpen, kOK}}));
  // Three operand bytes follow each kSet, so the 5 and the 1 among them are not kOK and kOpen.
  writeFile(folder / "row_past_add_row",
            Join({StepText(kAnswer, 0, "A"), {kOpen, kSet, 0, 5, 2, kSet, 1, 0xff, 0, kSet, 2, 0, 1, kOK}}));
  writeFile(folder / "query_texts", Join({StepText(kQuery, 0, "ActiveReference"), StepText(kQuery, 0, "ActiveDataType"),
                                          StepText(kQuery, 0, "ActiveVersions"), StepText(kQuery, 0, "\"); x(\"")}));
  return 0;
}

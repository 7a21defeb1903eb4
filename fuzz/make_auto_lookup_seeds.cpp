// Writes starting inputs into <folder>/auto_lookup for fuzz_auto_lookup:
// the window tests' cases as runs of steps (see auto_lookup_fuzzer.cpp for
// the bytes).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "joined_bytes.h"
#include "support/files.h"

namespace {

// Spells out step sequences as raw bytes, one file for each case. The enumerators are the step
// numbers themselves, from 0 for kOpen to 6 for kChanged, so their order has to agree with the
// fuzz program that reads them. Open builds the longest step, and Join strings such steps and
// short literal lists together. Nothing separates one step from the next, so a missing or extra
// operand shifts the meaning of all that follows.
enum Step : std::uint8_t { kOpen, kClose, kActivate, kAnswer, kChoose, kPress, kChanged };

// Each length goes into one byte, so key and title must stay below 256 bytes. Open("kjv1", "A")
// gives 0, 4, the four key bytes, 1, 'A' and 0.
std::vector<std::uint8_t> Open(const std::string& key, const std::string& title, bool substitute = false) {
  std::vector<std::uint8_t> bytes{kOpen, static_cast<std::uint8_t>(key.size())};
  bytes.insert(bytes.end(), key.begin(), key.end());
  bytes.push_back(static_cast<std::uint8_t>(title.size()));
  bytes.insert(bytes.end(), title.begin(), title.end());
  bytes.push_back(substitute ? 1 : 0);
  return bytes;
}

using vestamar::fuzzing::Join;

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_auto_lookup_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_auto_lookup_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "auto_lookup";
  using vestamar::test::writeFile;
  writeFile(folder / "no_windows", Join({{kAnswer, 5, 0, kPress, 0, kPress, 2, kPress, 3}}));
  writeFile(folder / "substitute_left_out",
            Join({Open("kjv1", "King James Version"), Open("gone1", "Missing", true), {kChanged}}));
  writeFile(folder / "keep_then_close_chosen", Join({Open("kjv1", "King James Version"),
                                                     Open("web1", "World English Bible"),
                                                     {kChoose, 1},
                                                     Open("greek1", "Strong's Greek"),
                                                     {kActivate, 1, kClose, 0}}));
  writeFile(folder / "answers",
            Join({Open("kjv1", "King James Version"),
                  {kAnswer, 5, 0,      kPress, 2,       kAnswer, 5,       1, kPress,  3, kAnswer, 1,   7,   kPress, 2,
                   kAnswer, 2, kPress, 3,      kAnswer, 3,       kAnswer, 4, kAnswer, 0, 3,       'y', 'e', 's'}}));
  // Covers an empty key, an empty title, one key opened twice, and text that would end a script
  // string or element if it were inserted unescaped. The choices 255 and 9 both exceed the six
  // windows opened.
  writeFile(folder / "odd_titles_and_keys", Join({Open("", "No key"),
                                                  Open("untitled1", ""),
                                                  Open("kjv1", "A"),
                                                  Open("kjv1", "B"),
                                                  Open("q\"1", "\"); alert(1); (\""),
                                                  Open("</script>", "<b>bold</b>"),
                                                  {kChoose, 0xff, kChoose, 9}}));
  writeFile(folder / "show_context_twice",
            Join({Open("kjv1", "King James Version"), {kPress, 1, kPress, 1, kPress, 4}}));
  return 0;
}

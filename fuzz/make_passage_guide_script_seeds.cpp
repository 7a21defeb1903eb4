// Writes starting inputs into <folder>/passage_guide_script for
// fuzz_passage_guide_script: the window tests' cases as runs of calls (a
// call byte, a kind byte, then a length byte and the text for text
// arguments).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "script_call_seeds.h"
#include "support/files.h"

namespace {

// Turns lists of script calls into seed files. Each entry pairs a call from this enum with a kind
// of argument and, for kText, the text itself; GuideSeed hands the list to ScriptCallSeed for
// encoding, and the main function writes one file per list. The order of a list is the order of
// its calls. The enum's own order fixes the call bytes, from kExists 0 to kCancel 7, so a new call
// belongs at the end.
enum Call : std::uint8_t { kExists, kRange, kResources, kQuery, kChanged, kMark, kOK, kCancel };

using namespace vestamar::fuzzing;

std::vector<std::uint8_t> GuideSeed(const std::vector<ScriptCallStep>& steps) { return ScriptCallSeed(steps); }

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_passage_guide_script_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_passage_guide_script_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "passage_guide_script";
  using vestamar::test::writeFile;
  // The second title holds double quotes and a closing script tag, which would end a string
  // literal or a script element early if inserted unescaped.
  writeFile(folder / "ranges", GuideSeed({{kRange, kText, "Greek/Hebrew"},
                                     {kRange, kText, "Say \"hi\" </script>"},
                                     {kRange, kText, "Empty"},
                                     {kRange, kText, "No such collection"},
                                     {kResources, kText, "Greek/Hebrew"},
                                     {kExists, kText, "Empty"},
                                     {kExists, kText, "Gone"}}));
  // Here a title is replaced by no argument, null, undefined or a number. The last query has a
  // name and a colon but nothing after it.
  writeFile(folder / "missing_titles", GuideSeed({{kRange, kNone},
                                             {kRange, kNull},
                                             {kResources, kUndefined},
                                             {kExists, kNone},
                                             {kRange, kNumber},
                                             {kQuery, kNone},
                                             {kQuery, kText, "ActiveReference:"}}));
  // The marks are one, two and three letters long, so they can be told apart: one comes before the
  // change, one after it and one after the cancel.
  writeFile(folder / "sheet", GuideSeed({{kMark, kText, "a"},
                                    {kChanged, kText, "A'B<C/"},
                                    {kMark, kText, "bb"},
                                    {kCancel, kNone},
                                    {kMark, kText, "ccc"},
                                    {kOK, kNone},
                                    {kChanged, kNone},
                                    {kRange, kText, "A'B<C/"}}));
  return 0;
}

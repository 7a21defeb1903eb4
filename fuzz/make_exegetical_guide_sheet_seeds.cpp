// Writes starting inputs into <folder>/exegetical_guide_sheet for
// fuzz_exegetical_guide_sheet: the sheet tests' cases as runs of calls (a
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

// Describes runs of calls on the sheet and has ScriptCallSeed turn each run into the bytes of one
// corpus file. The enumerators number the calls from kTitles as 0 to kClose as 7, so their order
// is part of the seed format, and moving one changes what existing files mean. Each run is a list
// in the order the calls are to be made, with an open before the edits and a close after them.
enum Call : std::uint8_t { kTitles, kIDs, kMorphology, kOpen, kFilter, kLimit, kResource, kClose };

using namespace vestamar::fuzzing;

}  // namespace

// The counts run opens the sheet twice. The first time it closes with empty text, whose length 0
// is even and so means OK; the second time it closes with the single character c, which is odd and
// means Cancel.
int VESTAMAR_SEED_WRITER_MAIN(make_exegetical_guide_sheet_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_exegetical_guide_sheet_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "exegetical_guide_sheet";
  using vestamar::test::writeFile;
  // OK is an even length of text, Cancel an odd one.
  writeFile(folder / "counts", ScriptCallSeed({{kOpen, kNone},
                                               {kFilter, kText, "0"},
                                               {kFilter, kText, "10000"},
                                               {kFilter, kText, ""},
                                               {kLimit, kText, "7"},
                                               {kClose, kText, ""},
                                               {kOpen, kNone},
                                               {kLimit, kText, "1000"},
                                               {kLimit, kText, "x"},
                                               {kClose, kText, "c"}}));
  // The titles and IDs change between two openings, to a number and to null, so the second opening
  // follows arguments that are not texts.
  writeFile(folder / "resources", ScriptCallSeed({{kMorphology, kText, "SAMPLE:Gone"},
                                                  {kOpen, kNone},
                                                  {kResource, kText, "b"},
                                                  {kClose, kText, ""},
                                                  {kTitles, kNumber},
                                                  {kIDs, kNull},
                                                  {kOpen, kNone},
                                                  {kResource, kText, ""},
                                                  {kClose, kText, ""}}));
  // The IDs text holds a quotation mark and a closing script tag, which would end a string or a
  // script element if it were put into a page unescaped.
  writeFile(folder / "no_lists", ScriptCallSeed({{kTitles, kUndefined},
                                                 {kIDs, kText, "SAMPLE:KJV\"</script>"},
                                                 {kMorphology, kNumber},
                                                 {kOpen, kNone},
                                                 {kClose, kText, ""}}));
  return 0;
}

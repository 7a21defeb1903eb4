// Writes starting inputs into <folder>/bibliography_script for
// fuzz_bibliography_script: the window tests' cases as runs of calls (a call
// byte, a kind byte, then a length byte and the text for text arguments).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "script_call_seeds.h"
#include "support/files.h"

namespace {

// Builds four scenarios of script calls, each a list of steps that ScriptCallSeed turns into bytes
// and the main function writes to a file of its own. The enumerators number the calls by their
// place, from 0 for kSort to 6 for kCollectionsChanged, so moving one changes what inputs already
// stored mean. Steps stand in the order in which the calls are to be made.
enum Call : std::uint8_t { kSort, kStyle, kCollection, kSelected, kResources, kHitCount, kCollectionsChanged };

using namespace vestamar::fuzzing;

std::vector<std::uint8_t> BibliographySeed(const std::vector<ScriptCallStep>& steps) { return ScriptCallSeed(steps); }

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_bibliography_script_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_bibliography_script_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "bibliography_script";
  using vestamar::test::writeFile;
  // kSelected comes last, after four collection, three style and two sort calls, so it follows
  // choices that were replaced several times and not just made once.
  writeFile(folder / "setters", BibliographySeed({{kCollection, kText, "ALL:open"},
                                      {kCollection, kText, "*NotChosenYet*"},
                                      {kCollection, kText, "Psalms"},
                                      {kCollection, kText, "Hymns"},
                                      {kStyle, kText, "Standard"},
                                      {kStyle, kText, "styleLocations"},
                                      {kStyle, kText, "nope"},
                                      {kSort, kText, "title"},
                                      {kSort, kText, "other"},
                                      {kSelected, kNone}}));
  // These steps give no argument, null, undefined, a number or a list to calls that get text in
  // the other scenarios.
  writeFile(folder / "missing_arguments", BibliographySeed({{kSort, kNone},
                                                {kStyle, kNull},
                                                {kCollection, kUndefined},
                                                {kResources, kNone},
                                                {kCollection, kNumber},
                                                {kStyle, kList}}));
  // -99999999999 lies below the lowest 32-bit value, -2147483648, and "many" is no number at all,
  // so reading a count from text meets more than the plain 12.
  writeFile(folder / "hit_counts", BibliographySeed({{kHitCount, kNumber},
                                         {kHitCount, kText, "12"},
                                         {kHitCount, kText, "many"},
                                         {kHitCount, kNone},
                                         {kHitCount, kText, "-99999999999"}}));
  // Psalms is chosen before kCollectionsChanged names Gospels alone, so kSelected then runs with a
  // choice that this list lacks. The quotes in the resources text need escaping wherever it is put
  // inside a quoted string.
  writeFile(folder / "collection_deleted", BibliographySeed({{kCollection, kText, "Psalms"},
                                                 {kCollectionsChanged, kText, "Gospels"},
                                                 {kSelected, kNone},
                                                 {kCollectionsChanged, kNone},
                                                 {kResources, kText, "Say \"hi\""},
                                                 {kResources, kText, "ALL:all"}}));
  return 0;
}

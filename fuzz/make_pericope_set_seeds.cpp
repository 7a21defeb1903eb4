// Writes the parts of pericope sets into <folder>/pericope_set as the starting
// corpus of fuzz_pericope_set: a byte choosing the part (0: compiled tables,
// 1: reference index entry), then the part, for trees of one to three levels.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"
#include "support/pericope_set_writer.h"
#include "support/pericope_source.h"
#include "support/vzcs_writer.h"

int VESTAMAR_SEED_WRITER_MAIN(make_pericope_set_seeds)(int argc, char** argv) {
  using namespace vestamar::test;
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_pericope_set_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "pericope_set";
  std::vector<PericopeFixture> pericopes;
  for (int i = 0; i < 12; ++i) {
    const std::u16string number(1, static_cast<char16_t>(u'A' + i));
    pericopes.push_back({u"Title " + number, number + number});
  }
  const auto tagged = [](std::uint8_t tag, std::vector<std::uint8_t> bytes) {
    bytes.insert(bytes.begin(), tag);
    return bytes;
  };
  writeFile(folder / "compiled", tagged(0, pericopeCompiledData(pericopes)));
  for (unsigned fanOut : {16u, 4u, 2u}) {
    const auto tree = pericopeReferenceTree(pericopes, fanOut);
    writeFile(folder / ("tree_" + std::to_string(fanOut)), tagged(1, tree));
    if (fanOut == 4) writeFile(folder / "tree_vzcs", tagged(1, writeVzcs(tree, {8, 6})));
  }
  // The parts of the sets shipped with the program, as their maker writes them.
  const std::filesystem::path data(VESTAMAR_SHIPPED_DATA);
  for (const char* set : {"GospelSections", "RomansSections"}) {
    const PericopeSource source = readPericopeSource(
        readFileText(data / "LibraryData/PericopeSets" / (std::string(set) + ".txt")),
        readFileText(data / "booknames/Default.bnm.txt"), readFileText(data / "versification/Default.vmap.txt"));
    writeFile(folder / (std::string("shipped_compiled_") + set), tagged(0, pericopeCompiledData(source.pericopes)));
    writeFile(folder / (std::string("shipped_tree_") + set),
              tagged(1, pericopeReferenceTree(source.pericopes, source.options.fanOut)));
  }
  return 0;
}

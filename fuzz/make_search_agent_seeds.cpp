// Writes starting inputs into <folder>/search_agent for fuzz_search_agent:
// the range's content, a NUL byte, then the results template's content.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/files.h"

namespace {

// Range and results template are joined into one buffer, with a single zero byte telling where the
// first ends. The main function below feeds it three pairs of XML fragments and writes each result
// as a file. Neither text is checked or escaped on the way, so the range must not contain a NUL of
// its own.
std::vector<std::uint8_t> AgentSeed(const std::string& range, const std::string& results) {
  std::vector<std::uint8_t> bytes(range.size() + 1 + results.size());
  std::copy(range.begin(), range.end(), bytes.begin());
  // The buffer was sized for both texts and this byte, so the second copy starts at range.size() +
  // 1 and ends exactly at the buffer's end.
  bytes[range.size()] = 0;
  std::copy(results.begin(), results.end(), bytes.begin() + static_cast<std::ptrdiff_t>(range.size()) + 1);
  return bytes;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_search_agent_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_search_agent_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "search_agent";
  using vestamar::test::writeFile;
  // Driver D is asked for a1 and b1 directly, and for a2 from inside a reference.
  writeFile(folder / "two_drivers",
            AgentSeed("<resource resource-id='a1' driver='D'/><resource resource-id='b1' driver='D'/>"
                 "<reference ref='x'><resource resource-id='a2' driver='D'/></reference>",
                 "<results count='' hit-count=''><result index='1-' article=''><title/></result>"
                 "<result index='3'/></results>"));
  // The resource t1 of the range also has a results element of its own here. The index
  // 0-99999999999 ends above the largest 32-bit value, 4294967295, and 2-1 runs backwards.
  writeFile(folder / "own_template",
            AgentSeed("<resource resource-id='t1' driver='D'/><resource resource-id='b2' driver='D'/>",
                 "<terms total-count-exact='no'><term index='0-99999999999'/></terms>"
                 "<results resource='t1'><result index='2-1'/></results>"));
  // The resource b1 is listed twice. The three results have no index, an index with neither bound,
  // and the range 7-9.
  writeFile(folder / "filters",
            AgentSeed("<resource-filter/><resource resource-id='u1' driver='D'/><resource resource-id='x1' driver='D'/>"
                 "<resource resource-id='b1' driver='D'/><resource resource-id='b1' driver='D'/>",
                 "<results><result/><result index='-'/><result index='7-9'/></results>"));
  return 0;
}

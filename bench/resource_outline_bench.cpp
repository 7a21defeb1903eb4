// The library tree over 5,000 fixture resources with three authors and two
// subjects each: building the tree of all three arrangements at once (goal
// 50 ms or less), and one filter keystroke over it (goal 20 ms or less).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "searchui/library/resource_outline.h"
#include "searchui/outline_records.h"

namespace resource_outline_bench {

struct LargeLibrary {
  LargeLibrary() {
    defaults.set(searchui::kPrimaryTitlesOnlyDefault, platform::PropertyValue(true));
    for (int i = 0; i < 5000; ++i) {
      // Spread titles, authors and subjects over the alphabet, as a real
      // library's are.
      const unsigned spread = static_cast<unsigned>(i) * 2654435761u;
      const std::string letter(1, static_cast<char>('A' + spread % 26));
      std::vector<std::string> authors;
      for (int a = 0; a < 3; ++a) {
        const int author = (i * 7 + a * 131) % 1500;
        authors.push_back("Author" + std::to_string(author) + ", " + static_cast<char>('A' + author % 26) + ".");
      }
      std::vector<std::string> subjects;
      for (int s = 0; s < 2; ++s) {
        const int heading = (i * 3 + s * 47) % 300;
        subjects.push_back("Subject " + std::to_string(heading / 10) + "--Part " + std::to_string(heading % 10) + "--" +
                           std::to_string(1800 + heading));
      }
      catalogue.add("LIB:" + std::to_string(i),
                    std::vector<std::string>{letter + "title " + std::to_string(spread % 100000) + " of the Library"},
                    authors, subjects);
    }
  }
  searchui::ResourceOutlineServices services() { return {catalogue, collections, defaults, "/icons"}; }

  outline_testing::OutlineCatalogue catalogue;
  outline_testing::OutlineCollections collections;
  platform::UserDefaults defaults{std::filesystem::path("/nonexistent/vestamar-bench.plist")};
};

LargeLibrary& Library() {
  static LargeLibrary library;
  return library;
}

void BM_ResourceTreeBuildAll(benchmark::State& state) {
  LargeLibrary& library = Library();
  searchui::VResourceOutlineViewDataSource tree(library.services(), searchui::kByTitle, searchui::kAllKnownResources);
  for (auto _ : state) {
    tree.generateDataSource(searchui::kByAll, searchui::kAllKnownResources);
    benchmark::DoNotOptimize(tree.rootItems().data());
  }
  // Titles, authors and the 30 top subject headings.
  if (tree.rootItems().size() != 5000 + 1500 + 30) state.SkipWithError("the tree has the wrong top level");
}
BENCHMARK(BM_ResourceTreeBuildAll)->Unit(benchmark::kMillisecond);

// The user types "author12" one key at a time; each key filters anew.
void BM_ResourceTreeFilterKeystroke(benchmark::State& state) {
  LargeLibrary& library = Library();
  searchui::VResourceOutlineViewDataSource tree(library.services(), searchui::kByAll, searchui::kAllKnownResources);
  const std::string typed = "author12";
  std::size_t keys = 1;
  for (auto _ : state) {
    tree.filterDataSource(typed.substr(0, keys));
    benchmark::DoNotOptimize(tree.filteredRootItems().data());
    keys = keys == typed.size() ? 1 : keys + 1;
  }
  tree.filterDataSource(typed);
  if (tree.filteredRootItems().empty() || tree.matchingNodeIndex() < 0) state.SkipWithError("nothing matched");
}
BENCHMARK(BM_ResourceTreeFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace resource_outline_bench

// Start-up step 12 with a large collections folder: 1,000 collection files of
// 50 resources each read into the store. Goal: under 100 ms.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "searchui/collections/collection_file.h"
#include "searchui/collections/collections.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The folder is written once before the timing, and each iteration then builds a new store over
// it, so reading the files is measured and writing them is not. The count check turns a partly
// read folder into an error.
void BM_CollectionsStartUp(benchmark::State& state) {
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path folder =
      fs::temp_directory_path() / ("vestamar-collections-bench-" + std::to_string(::getpid())) / "Collections";
  for (int collection = 0; collection < 1000; ++collection) {
    // Collections share ids: by the remainder of 37, collections 0, 37 and 74 list the same fifty.
    std::vector<std::string> ids;
    for (int resource = 0; resource < 50; ++resource)
      ids.push_back("LLS:" + std::to_string(collection % 37) + "." + std::to_string(resource) + ".0");
    const std::string name = "Collection " + std::to_string(collection) + " & Co";
    vestamar::test::writeFile(folder / *searchui::CollectionFileName(name), searchui::WriteCollectionFile(name, ids));
  }
  platform::ui::FakeToolkit toolkit;
  platform::NotificationCenter center;
  for (auto _ : state) {
    searchui::VCollections store({toolkit, center, folder});
    if (store.userDefinedCollectionCount() != 1000) state.SkipWithError("a collection was not read");
    benchmark::DoNotOptimize(store.userDefinedCollectionCount());
  }
  // The parent is removed because it, too, was made for this run.
  fs::remove_all(folder.parent_path());
}
BENCHMARK(BM_CollectionsStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

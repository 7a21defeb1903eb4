// Start-up step 15 with a large Favorites.xml: 2,000 favourites in 200
// folders read from the user's file and turned into the Favourites menu.
// Goal: under 20 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/ui/menu_model.h"
#include "shell/favourites/favourite_controller.h"
#include "shell/menus/main_menu_model.h"

namespace {

namespace fs = std::filesystem;

// Saves a generated favourites tree once, then times building a controller that reads it back,
// together with that controller's destruction. The main menu model is built once before the loop,
// and every pass works on that same model.
void BM_FavouritesStartUp(benchmark::State& state) {
  // The process id keeps simultaneous runs in separate folders, and the whole folder is removed at
  // the end.
  const fs::path file = fs::temp_directory_path() / ("vestamar-favourites-bench-" + std::to_string(::getpid())) /
                        "Favorites.xml";
  shell::FavouriteList tree;
  for (int folder = 0; folder < 200; ++folder) {
    auto entry = shell::FavouriteEntry::folder("Folder " + std::to_string(folder));
    // Title and reference differ: folder 25, favourite 3 is titled "John 25:3" but refers to
    // bible.43.5.4, as chapters wrap into 1 to 21 and verses count from 1.
    for (int favourite = 0; favourite < 10; ++favourite)
      entry->items->push_back(shell::FavouriteEntry::favourite(
          "John " + std::to_string(folder) + ":" + std::to_string(favourite),
          "jump|res=SAMPLE:KJV|ref=bible.43." + std::to_string(folder % 21 + 1) + "." + std::to_string(favourite + 1)));
    tree.push_back(entry);
  }
  if (!shell::FavouritesFile(file).save(tree)) {
    state.SkipWithError("cannot write the favourites file");
    return;
  }
  platform::ui::MenuModel model;
  shell::buildMainMenuModel(model, {});
  for (auto _ : state) {
    shell::VFavouriteController controller(model, [](const std::string&) {}, shell::FavouritesFile(file));
    benchmark::DoNotOptimize(controller.tree().root().size());
  }
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_FavouritesStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

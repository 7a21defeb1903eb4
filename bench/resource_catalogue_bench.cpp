// The front end's resource catalogue over 200 small resource files: a whole
// discovery without a metadata cache (reported per file), a start with a warm
// metadata cache against a cold one, and look-ups by resource ID and by
// alternate ID.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "shell/resources/resource_metadata_cache.h"
#include "support/temp_home.h"

namespace {

constexpr int kCatalogueFiles = 200;

struct CatalogueFolder {
  CatalogueFolder() : defaults(home.root() / "defaults.plist") {
    const auto folder = home.root() / "Resources";
    for (int i = 0; i < kCatalogueFiles; ++i) {
      resource_fixture::Metadata m;
      m.guid = "BENCH:" + std::to_string(i);
      m.alternateIDs = {"ALIAS:" + std::to_string(i)};
      m.elements = {{"dc.title", "Resource Number " + std::to_string(i)},
                    {"dc.title.abbrev", "R" + std::to_string(i)},
                    {"dc.creator", "Author, An"},
                    {"dc.subject", "Bible--Commentaries"},
                    {"dc.type:qel-types", "text.monograph.commentary.bible"}};
      m.dataTypes = {R"(name="bible" wordlink="yes" breadth="50" depth="50" ease="50")"};
      resource_fixture::writeResource(folder / ("r" + std::to_string(i) + ".qelhvr"), m);
    }
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
  }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
};

CatalogueFolder& folder() {
  static CatalogueFolder instance;
  return instance;
}

void BM_CatalogueDiscoveryWithoutCache(benchmark::State& state) {
  CatalogueFolder& f = folder();
  for (auto _ : state) {
    shell::VResourceManager manager(f.defaults, f.center, {});
    benchmark::DoNotOptimize(manager.installedResources().size());
  }
  state.SetItemsProcessed(state.iterations() * kCatalogueFiles);
}
BENCHMARK(BM_CatalogueDiscoveryWithoutCache)->Unit(benchmark::kMillisecond);

// A program start over the folder: with a cold cache every file is read and
// the cache written; with a warm one the files are only examined.
void BM_CatalogueStartWithCache(benchmark::State& state) {
  CatalogueFolder& f = folder();
  const bool warm = state.range(0) != 0;
  shell::ResourceMetadataCacheFile cache(f.home.root() / "caches" / shell::kMetadataCacheFileName);
  { shell::VResourceManager first(f.defaults, f.center, {}, {}, &cache); }
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      std::filesystem::remove(cache.file());
      state.ResumeTiming();
    }
    shell::VResourceManager manager(f.defaults, f.center, {}, {}, &cache);
    benchmark::DoNotOptimize(manager.installedResources().size());
  }
  state.SetItemsProcessed(state.iterations() * kCatalogueFiles);
}
BENCHMARK(BM_CatalogueStartWithCache)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CatalogueLookUp(benchmark::State& state) {
  CatalogueFolder& f = folder();
  shell::VResourceManager manager(f.defaults, f.center, {});
  const std::string prefix = state.range(0) ? "ALIAS:" : "BENCH:";
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.resourceForResourceID(prefix + std::to_string(i)));
    i = (i + 1) % kCatalogueFiles;
  }
}
BENCHMARK(BM_CatalogueLookUp)->ArgName("alias")->Arg(0)->Arg(1);

}  // namespace

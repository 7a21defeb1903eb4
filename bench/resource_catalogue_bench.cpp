// The front end's resource catalogue over 200 small resource files: a whole
// discovery without a metadata cache (reported per file), and look-ups by
// resource ID and by alternate ID.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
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

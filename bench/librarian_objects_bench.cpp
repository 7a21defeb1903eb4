// A library page over a catalogue of 2,000 Bibles: the page asks for the
// Bible list once and reads every entry's ID, title and sortable title, in
// process, through the program's bridge.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/program_bridge.h"
#include "frontend/registry.h"
#include "platform/notification_center.h"
#include "platform/script_context.h"
#include "platform/user_defaults.h"
#include "shell/resource_fixtures.h"
#include "shell/resources/resource_manager.h"
#include "support/temp_home.h"

namespace {

constexpr int kBibles = 2000;

struct BibleCatalogue {
  BibleCatalogue() : defaults(home.root() / "defaults.plist") {
    const auto folder = home.root() / "Resources";
    for (int i = 0; i < kBibles; ++i) {
      resource_fixture::Metadata m = resource_fixture::book("BENCH:" + std::to_string(i), "The Bible " + std::to_string(i));
      m.type("text.monograph.bible");
      resource_fixture::writeResource(folder / ("b" + std::to_string(i) + ".qelhvr"), m);
    }
    defaults.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(folder.string() + "/")});
    manager = std::make_unique<shell::VResourceManager>(defaults, center, shell::ResourceConfiguration{});
    face = std::make_unique<shell::ResourceManagerFrontend>(*manager);
  }

  vestamar::test::TempHome home;
  platform::UserDefaults defaults;
  platform::NotificationCenter center;
  std::unique_ptr<shell::VResourceManager> manager;
  std::unique_ptr<shell::ResourceManagerFrontend> face;
};

BibleCatalogue& catalogue() {
  static BibleCatalogue instance;
  return instance;
}

void BM_LibraryPageListsEveryBible(benchmark::State& state) {
  BibleCatalogue& c = catalogue();
  frontend::Registration<shell::ResourceManager> catalogueRegistered(*c.face);
  bridge::ProgramBridge bridge;
  frontend::Registration<bridge::Bridge> bridgeRegistered(bridge);
  platform::ScriptContext page;
  page.setGlobal("Librarian", platform::ScriptValue::hostObject(c.face->librarian()));
  page.evaluate(
      "function List() {"
      "  var list = Librarian.GetBibleResources(), rows = [];"
      "  for (var i = 0; i < list.Count; ++i) {"
      "    var sortable = list.GetSortableResourceTitle(i);"
      "    rows.push([list.GetResourceID(i), list.GetResourceTitle(i), sortable.Title, sortable.SortTitle]);"
      "  }"
      "  return rows.length;"
      "}",
      "bench.js");
  for (auto _ : state) benchmark::DoNotOptimize(page.call("List", {}));
  state.SetItemsProcessed(state.iterations() * kBibles);
  page.setGlobal("Librarian", platform::ScriptValue::null());
}
BENCHMARK(BM_LibraryPageListsEveryBible)->Unit(benchmark::kMillisecond);

}  // namespace

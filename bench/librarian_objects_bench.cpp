// A library page over a catalogue of 2,000 Bibles: the page asks for the
// Bible list once and reads every entry's ID, title and sortable title, in
// process, through the program's bridge.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/program_bridge.h"
#include "fixture_catalogue.h"
#include "frontend/registry.h"
#include "lent_slots.h"
#include "platform/script_context.h"
#include "shell/resource_fixtures.h"

namespace {

constexpr int kBibles = 2000;

// The catalogue is a function static, made on the first call and shared by later ones. Its
// callback writes one file per Bible, b0.qelhvr to b1999.qelhvr, with the IDs BENCH:0 to
// BENCH:1999.
bench_support::FixtureCatalogue& catalogue() {
  static bench_support::FixtureCatalogue instance([](const std::filesystem::path& folder) {
    for (int i = 0; i < kBibles; ++i) {
      resource_fixture::Metadata m = resource_fixture::book("BENCH:" + std::to_string(i), "The Bible " + std::to_string(i));
      m.type("text.monograph.bible");
      resource_fixture::writeResource(folder / ("b" + std::to_string(i) + ".qelhvr"), m);
    }
  });
  return instance;
}

void BM_LibraryPageListsEveryBible(benchmark::State& state) {
  bench_support::FixtureCatalogue& c = catalogue();
  // Locals go in reverse order: the page first, then the bridge's registration, the bridge and
  // this registration.
  bench_support::Lent<shell::ResourceManager> catalogueRegistered(*c.face);
  bridge::ProgramBridge bridge;
  bench_support::Lent<bridge::Bridge> bridgeRegistered(bridge);
  platform::ScriptContext page;
  page.setGlobal("Librarian", platform::ScriptValue::hostObject(c.face->librarian()));
  // List is defined once, outside the loop, so an iteration times the call and its reads but not
  // the script's evaluation.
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
  // The rate is in Bibles, not page calls: 10 iterations count as 20,000 items.
  state.SetItemsProcessed(state.iterations() * kBibles);
  // The page lets go of the librarian before either registration ends.
  page.setGlobal("Librarian", platform::ScriptValue::null());
}
BENCHMARK(BM_LibraryPageListsEveryBible)->Unit(benchmark::kMillisecond);

}  // namespace

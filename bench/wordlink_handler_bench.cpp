// The WordLink handler's start over 2,000 resources that each link three
// data types: a warm start reads the cache file the previous start wrote, a
// rebuild (the catalogue cleared its caches) asks every resource and writes
// the file. Goal: the warm start under 30 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_cache.h"
#include "bridge/wordlink/wordlink_fixture.h"
#include "bridge/wordlink/wordlink_handler.h"

namespace {

void Start(benchmark::State& state, bool cleared) {
  const int count = static_cast<int>(state.range(0));
  vestamar::test::WordLinkLibrary library;
  vestamar::test::ListCatalogue catalogue;
  for (int i = 0; i < count; ++i) {
    catalogue.installed.push_back(vestamar::test::Resource(
        "BENCH:" + std::to_string(i), "Resource " + std::to_string((i * 7919) % count),
        {vestamar::test::Rated("bible+kjv", 10 + i % 80), vestamar::test::Rated("strongs+g", 20 + i % 50),
         vestamar::test::Rated("linked", 5 + i % 30)}));
  }
  bridge::WordLinkHandlerServices services;
  services.model = {library.manager(), nullptr};
  services.verbFile = bridge::VWordLinkDataTypes::defaultVerbFile();
  services.cacheFile = library.home().root() / "caches" / bridge::kWordLinkCacheFileName;
  services.catalogue = &catalogue;
  // The file of a first start.
  catalogue.cleared = true;
  bridge::VWordLinkHandler::create(services);
  catalogue.cleared = cleared;
  for (auto _ : state) {
    const auto handler = bridge::VWordLinkHandler::create(services);
    benchmark::DoNotOptimize(handler->dataTypeNamed("bible.1")->verbCount());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_WordLinkHandlerWarmStart(benchmark::State& state) { Start(state, false); }
void BM_WordLinkHandlerRebuild(benchmark::State& state) { Start(state, true); }
BENCHMARK(BM_WordLinkHandlerWarmStart)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordLinkHandlerRebuild)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

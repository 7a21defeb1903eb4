// The WordLink model's rebuild at a cold start: the data types of a small
// definition library, the shipped verb file, then 2,000 resources that each
// link three data types (bible, strongs+g, linked). Goal: under 100 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_fixture.h"

namespace {

void BM_WordLinkRebuild(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  vestamar::test::WordLinkLibrary library;
  std::vector<shell::ResourceRef> resources;
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    // Ratings and titles vary so that the orders are really sorted.
    resources.push_back(vestamar::test::Resource(
        "BENCH:" + number, "Resource " + std::to_string((i * 7919) % count),
        {vestamar::test::Rated("bible+kjv", 10 + i % 80), vestamar::test::Rated("strongs+g", 20 + i % 50),
         vestamar::test::Rated("linked", 5 + i % 30)}));
  }
  const bridge::WordLinkServices services{library.manager(), nullptr};
  for (auto _ : state) {
    bridge::VWordLinkDataTypes model(services, bridge::VWordLinkDataTypes::defaultVerbFile());
    model.addResourceInfo(resources);
    benchmark::DoNotOptimize(model.dataTypeForReference("bible.1")->verbCount());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WordLinkRebuild)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

// Finishing the results of one resource: 25 000 results collected out of
// order, a fifth of them without hits, listed by place and sorted by score.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "search/results/resource_results.h"

namespace {

constexpr std::uint32_t kResultCount = 25000;

void BM_FinishResourceResults(benchmark::State& state) {
  KardoRes::ResourceResults record(u"bench.resource");
  std::mt19937 random(146);
  for (std::uint32_t i = 0; i < kResultCount; ++i) {
    const std::uint32_t article = random() % 4000;
    const std::uint32_t offset = random() % 100000;
    KardoRes::SearchResult& result = record.GetResult(article, offset);
    result.score = static_cast<std::uint16_t>(random() % 10001);
    if (i % 5 != 0) result.AddHit(article, offset, 4, "a");
  }
  for (auto _ : state) {
    record.Finish();
    benchmark::DoNotOptimize(record.SortedResults().data());
  }
  state.SetItemsProcessed(state.iterations() * kResultCount);
}
BENCHMARK(BM_FinishResourceResults)->Unit(benchmark::kMicrosecond);

}  // namespace

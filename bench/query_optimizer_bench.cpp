// The optimizer distributing an And of eight Ors of four terms: 4^8 Ands
// of nine nodes each, built from the parsed shape every round.
#include <benchmark/benchmark.h>

#include <memory>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_optimizer.h"
#include "searchindex/query/query_or_node.h"
#include "searchindex/query/query_topic_node.h"
#include "support/ix_writer.h"

namespace {

constexpr int kOrs = 8;
constexpr int kTermsPerOr = 4;

void BM_OptimizeAndOfOrs(benchmark::State& state) {
  const vestamar::test::Bytes bytes = vestamar::test::IxWriter(3).level(100).build();
  input::MemFile<util::op::Noop> input(bytes.data(), bytes.size());
  SearchUtil::CIndexFile file(input);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  if (!manager.ReadHeader()) {
    state.SkipWithError("the index did not open");
    return;
  }
  std::uint32_t nodes = 0;
  for (auto _ : state) {
    SearchUtil::CQuery query(&manager);
    auto root = std::make_unique<SearchUtil::CQueryAndNode>(&query);
    for (int o = 0; o < kOrs; ++o) {
      auto alternatives = std::make_unique<SearchUtil::CQueryOrNode>(&query);
      // Topics the index lacks: leaves that cost nothing to make.
      for (int t = 0; t < kTermsPerOr; ++t) alternatives->AddChild(std::make_unique<SearchUtil::CQueryTopicNode>(&query, u"t"));
      root->AddChild(std::move(alternatives));
    }
    SearchUtil::CQueryOptimizer optimizer(&query);
    std::unique_ptr<SearchUtil::CQueryNode> optimized = optimizer.Optimize(std::move(root));
    nodes = optimized->NodeCount();
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_OptimizeAndOfOrs)->Unit(benchmark::kMillisecond);

}  // namespace

// The query node tree over the builder's toy index: an Or of 50 term nodes,
// built (readers opened, words registered) and walked to its end each
// round, with the hits it hands out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ixbuild/builder.h"
#include "ixbuild/corpus_file.h"
#include "ixbuild/opened_index.h"
#include "searchindex/posting_list.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_or_node.h"
#include "searchindex/query/query_term_node.h"
#include "searchindex/word_index.h"

namespace {

constexpr int kTerms = 50;

const std::vector<std::uint8_t>& ToyIndexBytes() {
  static const std::vector<std::uint8_t> bytes = vestamar::ixbuild::BuildIndex(
      vestamar::ixbuild::ReadCorpusFile(std::string(VESTAMAR_BENCH_DATA_DIR) + "/ixbuild/toy_corpus.txt"), {});
  return bytes;
}

void BM_ToyOrOf50Terms(benchmark::State& state) {
  vestamar::ixbuild::testing::OpenedIndex index(ToyIndexBytes());
  if (!index.opened || index.words == nullptr) {
    state.SkipWithError("the toy index did not open");
    return;
  }
  SearchUtil::CWordTable& table = index.words->GetDictionary();
  std::vector<SearchUtil::CPostingsEntry*> entries;
  for (auto it = table.Begin(); !it.IsEnd() && entries.size() < kTerms; it = table.Next(it))
    entries.push_back(&it.GetValue());
  std::uint64_t hits = 0;
  for (auto _ : state) {
    {
      SearchUtil::CQuery query(&index.manager);
      SearchUtil::CQueryOrNode root(&query);
      for (SearchUtil::CPostingsEntry* entry : entries)
        root.AddChild(std::make_unique<SearchUtil::CQueryTermNode>(&query, u"t", 2,
                                                                   index.words->NewPostingsReader(*entry), nullptr));
      while (root.CurrentDocument() != SearchUtil::kNoQueryDocument) hits += root.NextResult().hits.size();
    }
    // The readers stay with their entries: let them go with the round.
    for (SearchUtil::CPostingsEntry* entry : entries) entry->readers.clear();
  }
  state.counters["terms"] = static_cast<double>(entries.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(hits));
}
BENCHMARK(BM_ToyOrOf50Terms)->Unit(benchmark::kMicrosecond);

}  // namespace

// And and Phrase nodes over the KJV index (skipped without the packages):
// an And of "the" and a rare word, whose rare word drives the alignment,
// and the phrase "of the", two frequent words, walked to their end.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_phrase_node.h"
#include "searchindex/query/query_term_node.h"

namespace {

using vestamar::ixbuild::testing::OpenedIndex;

void BM_KjvAndOfWords(benchmark::State& state, bool phrase, const char16_t* first, const char16_t* second) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  OpenedIndex index(kjv_bench::PlainKjvIndex());
  std::vector<SearchUtil::CPostingsEntry*> entries;
  for (const char16_t* word : {first, second}) {
    SearchUtil::CPostingsEntry* entry = kjv_bench::KjvWordEntry(state, index, word);
    if (entry == nullptr) return;
    entries.push_back(entry);
  }
  std::uint64_t hits = 0;
  std::uint32_t documents = 0;
  for (auto _ : state) {
    {
      SearchUtil::CQuery query(&index.manager);
      std::unique_ptr<SearchUtil::CQueryAndNode> made;
      if (phrase)
        made = std::make_unique<SearchUtil::CQueryPhraseNode>(&query);
      else
        made = std::make_unique<SearchUtil::CQueryAndNode>(&query);
      SearchUtil::CQueryAndNode& node = *made;
      node.AddChild(std::make_unique<SearchUtil::CQueryTermNode>(&query, first, 2,
                                                                 index.words->NewPostingsReader(*entries[0]), u"en"));
      node.AddChild(std::make_unique<SearchUtil::CQueryTermNode>(&query, second, 2,
                                                                 index.words->NewPostingsReader(*entries[1]), u"en"));
      documents = 0;
      while (node.CurrentDocument() != SearchUtil::kNoQueryDocument) {
        const SearchUtil::CQueryResult& result = node.NextResult();
        if (result.hits.empty()) continue;
        hits += result.hits.size();
        ++documents;
      }
    }
    for (SearchUtil::CPostingsEntry* entry : entries) entry->readers.clear();
  }
  state.counters["documents"] = documents;
  state.SetItemsProcessed(static_cast<std::int64_t>(hits));
}
BENCHMARK_CAPTURE(BM_KjvAndOfWords, the_Maranatha, false, u"the", u"Maranatha")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvAndOfWords, phrase_of_the, true, u"of", u"the")->Unit(benchmark::kMillisecond);

}  // namespace

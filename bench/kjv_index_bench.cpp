// The search index of the whole KJV (Debian's sword-text-kjv through
// mod2osis; every benchmark is skipped without the packages): building it
// from the exported text, plain and "VZCS", with the file's size; finding a
// word in the word table and through the case-folded table, on a freshly
// opened index (cold) and on one that has read its nodes before (warm); and
// decoding the postings of frequent and rare words, alone and through a
// query's term node (documents are articles, scores from the norms).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_term_node.h"

namespace {

using namespace vestamar;
using ixbuild::testing::OpenedIndex;

using kjv_bench::PlainKjvIndex;
using kjv_bench::SkippedWithoutKjv;

// Reading the export, making the corpus and writing the index.
void BM_KjvBuild(benchmark::State& state, bool vzcs) {
  if (SkippedWithoutKjv(state)) return;
  std::size_t size = 0;
  for (auto _ : state) {
    const auto bytes = kjv_bench::BuildKjvIndex(vzcs);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_KjvBuild, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KjvBuild, vzcs, true)->Unit(benchmark::kMillisecond);

std::uint32_t ExactLookup(OpenedIndex& index, const std::u16string& word) {
  auto found = index.words->GetDictionary().Find(SearchUtil::CTerm(word));
  return found.IsEnd() ? 0 : index.words->GetPostings(found.GetValue()).DocumentCount();
}

std::uint32_t FoldedLookup(OpenedIndex& index, const std::u16string& key) {
  std::uint32_t documents = 0;
  for (const auto& entry : ixbuild::testing::VariantEntries(*index.words, SearchUtil::CWordIndex::kCaseFolded, key))
    documents += index.words->GetPostings(entry.GetValue()).DocumentCount();
  return documents;
}

// Cold: a new index each round (opened outside the timing), so every node
// on the way is read; warm: one index whose nodes and posting heads stay.
template <typename Lookup>
void BM_KjvLookup(benchmark::State& state, Lookup lookup, const char16_t* word, bool cold) {
  if (SkippedWithoutKjv(state)) return;
  std::unique_ptr<OpenedIndex> index = std::make_unique<OpenedIndex>(PlainKjvIndex());
  benchmark::DoNotOptimize(lookup(*index, word));
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      index = std::make_unique<OpenedIndex>(PlainKjvIndex());
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(lookup(*index, word));
  }
}
BENCHMARK_CAPTURE(BM_KjvLookup, exact_cold, ExactLookup, u"Jerusalem", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvLookup, exact_warm, ExactLookup, u"Jerusalem", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvLookup, folded_cold, FoldedLookup, u"jerusalem", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvLookup, folded_warm, FoldedLookup, u"jerusalem", false)->Unit(benchmark::kMicrosecond);

// Every document and hit of a word's postings, read afresh each round.
void BM_KjvPostings(benchmark::State& state, const char16_t* word) {
  if (SkippedWithoutKjv(state)) return;
  OpenedIndex index(PlainKjvIndex());
  SearchUtil::CPostingsEntry* entry = kjv_bench::KjvWordEntry(state, index, word);
  if (entry == nullptr) return;
  const SearchUtil::CPostingList& stored = index.words->GetPostings(*entry);
  std::uint64_t hits = 0;
  for (auto _ : state) {
    SearchUtil::CPostingList list(stored);
    for (std::uint32_t d = 0; d < list.DocumentCount(); ++d, list.NextDocument()) {
      for (std::uint32_t h = 0; h < list.HitCount(); ++h) {
        std::uint32_t position = 0;
        list.ReadHit(h, &position, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(position);
        ++hits;
      }
    }
  }
  state.counters["documents"] = stored.DocumentCount();
  state.SetItemsProcessed(static_cast<std::int64_t>(hits));
}
BENCHMARK_CAPTURE(BM_KjvPostings, the, u"the")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvPostings, and, u"and")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvPostings, LORD, u"LORD")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KjvPostings, Maranatha, u"Maranatha")->Unit(benchmark::kMicrosecond);

// Every result of a term node over a word's postings, with a reader of its
// own each round.
void BM_KjvTermNode(benchmark::State& state, const char16_t* word) {
  if (SkippedWithoutKjv(state)) return;
  OpenedIndex index(PlainKjvIndex());
  SearchUtil::CPostingsEntry* found = kjv_bench::KjvWordEntry(state, index, word);
  if (found == nullptr) return;
  SearchUtil::CPostingsEntry& entry = *found;
  std::uint64_t hits = 0;
  std::uint32_t documents = 0;
  for (auto _ : state) {
    {
      SearchUtil::CQuery query(&index.manager);
      SearchUtil::CQueryTermNode node(&query, word, 2, index.words->NewPostingsReader(entry), u"en");
      documents = 0;
      while (node.CurrentDocument() != SearchUtil::kNoQueryDocument) {
        const SearchUtil::CQueryResult& result = node.NextResult();
        benchmark::DoNotOptimize(result.score);
        hits += result.hits.size();
        ++documents;
      }
    }
    entry.readers.clear();
  }
  state.counters["documents"] = documents;
  state.SetItemsProcessed(static_cast<std::int64_t>(hits));
}
BENCHMARK_CAPTURE(BM_KjvTermNode, the, u"the")->Unit(benchmark::kMicrosecond);

}  // namespace

// The boolean operators of the text query language over long streams: AND
// and OR of two streams of 100 000 word hits, and ANDNOT of verse streams
// that cover every verse of the shipped versification.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "refs/maps/ref_maps.h"
#include "refs/ref/ext_ref.h"
#include "refs/system/bible_reference_data.h"
#include "search/textquery/boolean_operators.h"
#include "search/textquery/search_context.h"
#include "search/textquery/text_query_doubles.h"

namespace {

using KardoRes::testing::QueryBuilder;
using KardoRes::testing::VerseHits;
using KardoRes::testing::WordHits;

constexpr int32_t kWordHits = 100000;

// Five hits an article; the second stream shares every other article.
WordHits wordStream(int32_t articleStep, int32_t offsetShift) {
  WordHits hits;
  hits.reserve(kWordHits);
  for (int32_t i = 0; i < kWordHits; ++i) hits.push_back({(i / 5) * articleStep, (i % 5) * 20 + offsetShift, 4});
  return hits;
}

template <class Operator>
void runWords(benchmark::State& state) {
  const WordHits a = wordStream(1, 0);
  const WordHits b = wordStream(2, 3);
  int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KardoRes::CSearchContext context;
    QueryBuilder q(context);
    q.word("a", a).word("b", b).op<Operator>();
    std::unique_ptr<KardoRes::CSearchNode> root(q.list().PopNode());
    context.SetRunning(true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(root->Evaluate(true, false));
    hits = root->GetWordHitCount();
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * 2 * kWordHits);
}

void BM_TextQueryAndWords(benchmark::State& state) { runWords<KardoRes::CSearchOperatorAND>(state); }
void BM_TextQueryOrWords(benchmark::State& state) { runWords<KardoRes::CSearchOperatorOR>(state); }

// Two hits in every verse of the default versification for the base; one
// in every third verse for the excluded stream.
void BM_TextQueryAndNotVerses(benchmark::State& state) {
  if (!refs::LoadBibleReferenceData()) {
    state.SkipWithError("no Bible reference data");
    return;
  }
  const refs::CRefMap* map = refs::TheRefMaps().FindMap();
  VerseHits base;
  VerseHits excluded;
  // Every verse once, from the first until the step wraps round.
  refs::RefNumber number = 0;
  map->GetReferenceNumber(map->GetFirstBook(), 1, 1, number);
  refs::CExtRef at(number, map);
  const refs::RefNumber first = at.GetNumber();
  int32_t count = 0;
  do {
    const int32_t article = count / 30;
    const int32_t offset = (count % 30) * 100;
    base.push_back(KardoRes::testing::verseHit(article, offset, 5, at.GetNumber()));
    base.push_back(KardoRes::testing::verseHit(article, offset + 50, 5, at.GetNumber()));
    if (count % 3 == 0) excluded.push_back(KardoRes::testing::verseHit(article, offset + 20, 5, at.GetNumber()));
    ++count;
    if (at.Forward(1) == refs::kRefFailed) break;
  } while (at.GetNumber() > first);
  int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KardoRes::CSearchContext context;
    context.SetVersificationMap(map);
    QueryBuilder q(context);
    q.word("base", {}, base).word("excluded", {}, excluded).op<KardoRes::CSearchOperatorANDNOT>();
    std::unique_ptr<KardoRes::CSearchNode> root(q.list().PopNode());
    context.SetRunning(true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(root->Evaluate(false, true));
    hits = root->GetVerseHitCount();
  }
  state.counters["verses"] = count;
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(base.size() + excluded.size()));
}

}  // namespace

BENCHMARK(BM_TextQueryAndWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextQueryOrWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextQueryAndNotVerses)->Unit(benchmark::kMillisecond);

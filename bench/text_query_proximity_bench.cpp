// The counted and phrase operators of the text query language over long
// streams: WITHINWORD 5 of two streams of 50 000 word hits, and a three-word
// PHRASEAND over three such streams, with word steps over articles of
// evenly spaced words.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "search/textquery/phrase_search.h"
#include "search/textquery/proximity_operators.h"
#include "search/textquery/query_list.h"
#include "search/textquery/search_context.h"
#include "search/textquery/text_query_doubles.h"

namespace {

using KardoRes::testing::QueryBuilder;
using KardoRes::testing::WordHits;

constexpr int32_t kStreamHits = 50000;
constexpr int32_t kWordWidth = 8;
constexpr int32_t kArticleLength = 4000;  // 500 words

// Words start every kWordWidth units; loading never fails.
class EvenWords : public KardoRes::IArticleWords {
 public:
  bool LoadArticle(int32_t) override { return true; }
  int32_t PreviousWordStart(int32_t pos) override { return ((pos - 1) / kWordWidth) * kWordWidth; }
  int32_t NextWordStart(int32_t pos) override {
    const int32_t next = (pos / kWordWidth + 1) * kWordWidth;
    return next < kArticleLength ? next : kArticleLength;
  }
};

// Hits on every `every`-th word from word `first`, across as many articles
// as it takes.
WordHits proximityStream(int32_t first, int32_t every) {
  WordHits hits;
  hits.reserve(kStreamHits);
  const int32_t wordsPerArticle = kArticleLength / kWordWidth;
  for (int32_t i = 0; i < kStreamHits; ++i) {
    const int32_t word = first + i * every;
    hits.push_back({word / wordsPerArticle, (word % wordsPerArticle) * kWordWidth, kWordWidth - 1});
  }
  return hits;
}

void BM_TextQueryWithinWord5(benchmark::State& state) {
  const WordHits a = proximityStream(0, 7);
  const WordHits b = proximityStream(3, 11);
  EvenWords words;
  int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KardoRes::CSearchContext context;
    context.SetArticleWords(&words);
    QueryBuilder q(context);
    auto* within = new KardoRes::CSearchOperatorWITHINWORD(&context);
    within->SetCount(5);
    q.word("a", a).word("b", b).add(within);
    KardoRes::CSearchNode* failing = nullptr;
    KardoRes::PrepareQuery(q.list(), failing);
    std::unique_ptr<KardoRes::CSearchNode> root(q.list().PopNode());
    context.SetRunning(true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(root->Evaluate(true, false));
    hits = root->GetWordHitCount();
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * 2 * kStreamHits);
}

void BM_TextQueryPhraseAndThreeWords(benchmark::State& state) {
  const WordHits first = proximityStream(0, 3);
  const WordHits second = proximityStream(1, 3);
  const WordHits third = proximityStream(5, 3);
  int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KardoRes::CSearchContext context;
    QueryBuilder q(context);
    // Popped last word first: position 0 is the phrase's first word.
    q.word("c", third).word("b", second).word("a", first).add(new KardoRes::CSearchOperatorPHRASEAND(&context, 3));
    std::unique_ptr<KardoRes::CSearchNode> root(q.list().PopNode());
    context.SetRunning(true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(root->Evaluate(true, false));
    hits = root->GetWordHitCount();
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * 3 * kStreamHits);
}

}  // namespace

BENCHMARK(BM_TextQueryWithinWord5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextQueryPhraseAndThreeWords)->Unit(benchmark::kMillisecond);

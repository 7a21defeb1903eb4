// The text query parser on a query of 200 words joined by every operator
// of the language, with parentheses, type-casts and escapes; and the same
// query set and parsed through the title search's runner, which also
// flattens the list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "search/textquery/search_context.h"
#include "search/textquery/search_node.h"
#include "search/textquery/text_query_parser.h"
#include "search/textquery/text_query_search.h"

namespace {

// Builds the same text on every call, with each parenthesis closed, so that both benchmarks parse
// an identical query.
std::u16string TwoHundredWordTextQuery() {
  static const char16_t* const kWords[] = {u"grace", u"faith", u"lov*", u"a\\(b", u"KEY(mercy)", u"hope"};
  // Word i is preceded by join i % 10, and word 0 by none, so the 200 words take 199 joins and "
  // AND " first appears before word 10.
  static const char16_t* const kJoins[] = {u" AND ",      u" OR ",        u" WITHIN 5 ", u" ANDNOT ",
                                           u" & ",        u" AFTERV 2 ",  u" = ",        u" XOR ",
                                           u" != ",       u" BEFOREWORD 12 "};
  std::u16string text;
  int open = 0;
  for (int i = 0; i < 200; ++i) {
    if (i > 0) text += kJoins[i % 10];
    // A group opens before word 3 and closes after word 5, then 10 to 12, and so on, so groups
    // never nest.
    if (i % 7 == 3) {
      text += u'(';
      ++open;
    }
    // Since 5 and 6 share no factor, this visits all six words in turn: 0, 5, 4, 3, 2, 1.
    text += kWords[(i * 5) % 6];
    if (open > 0 && i % 7 == 5) {
      text += u')';
      --open;
    }
  }
  // Word 199 opens a group, as 199 % 7 is 3, and the loop ends before closing it, so one
  // parenthesis is added here.
  text.append(static_cast<size_t>(open), u')');
  return text;
}

void BM_TextQueryParseTwoHundredWords(benchmark::State& state) {
  const std::u16string query = TwoHundredWordTextQuery();
  KardoRes::CSearchContext context;
  KardoRes::CSearchStack output;
  int32_t nodes = 0;
  for (auto _ : state) {
    const int32_t code = KardoRes::ParseTextQuery(query.c_str(), &context, output, nullptr);
    if (code != 0) state.SkipWithError("the query does not parse");
    // Overwritten each round, so the counter shows the list size after the last parse.
    nodes = output.GetSize();
  }
  state.counters["nodes"] = nodes;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(query.size() * 2));
}

void BM_TextQuerySetQueryTwoHundredWords(benchmark::State& state) {
  const std::u16string query = TwoHundredWordTextQuery();
  // One runner serves every round, so its construction is not timed.
  KardoRes::CTextQuerySearch runner;
  for (auto _ : state) {
    if (runner.SetQuery(query.c_str(), static_cast<int32_t>(query.size())) != 0) {
      state.SkipWithError("the query does not parse");
    }
  }
}

}  // namespace

BENCHMARK(BM_TextQueryParseTwoHundredWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextQuerySetQueryTwoHundredWords)->Unit(benchmark::kMicrosecond);

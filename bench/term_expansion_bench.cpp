// Term expansion over the KJV dictionary: a stemmed word, a prefix, a
// regular expression (every word tried) and "any" (every word for every
// language), each expanded into its term set once a round.
#include <benchmark/benchmark.h>

#include <string>

#include "core/xml/xml_dom.h"
#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_term_record.h"

namespace {

void ExpandOverKjv(benchmark::State& state, std::string xml) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  vestamar::ixbuild::testing::OpenedIndex index(kjv_bench::PlainKjvIndex());
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
  SearchUtil::CQueryTermRecord record;
  if (!index.opened || !record.Read(document.GetDocumentElement(), SearchUtil::kCutWords)) {
    state.SkipWithError("the index or the term did not open");
    return;
  }
  std::size_t entries = 0;
  for (auto _ : state) {
    SearchUtil::CQuery query(&index.manager);
    SearchUtil::CQueryTermSet terms;
    query.ExpandTerm(record, 0, terms);
    entries = terms.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}

BENCHMARK_CAPTURE(ExpandOverKjv, Stem, std::string("<term type='text' xml:lang='en'>loving</term>"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ExpandOverKjv, Prefix, std::string("<term type='text' xml:lang='en'>lov*</term>"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ExpandOverKjv, Pattern, std::string("<term type='text' xml:lang='en'>/^lo.e$/</term>"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExpandOverKjv, Any, std::string("<term type='text' match='any'/>"))->Unit(benchmark::kMillisecond);

}  // namespace

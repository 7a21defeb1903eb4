// Query documents read over the KJV index and walked to their end: a
// five-term query with constraints, and an Or of 500 words of the
// dictionary (every tenth word, so the terms spread over the text).
#include <benchmark/benchmark.h>

#include <string>

#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_document.h"
#include "searchindex/query/query_node.h"

namespace {

// Times the whole life of a query: the XML parse, building the nodes, the walk and the teardown at
// the end of each round. Just the index is shared between rounds.
void ParseAndWalk(benchmark::State& state, vestamar::ixbuild::testing::OpenedIndex& index, const std::string& xml) {
  std::size_t documents = 0;
  for (auto _ : state) {
    // The parser is handed a writable buffer, so each round parses a copy of its own and leaves
    // the caller's text as it was.
    std::string text = xml;
    const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(text.data(), static_cast<int>(text.size()), 0);
    SearchUtil::CQuery query(&index.manager);
    // The budget is sized from the length of the query text, before ParseXmlQuery begins to build
    // nodes.
    query.SizeWorkBudget(text.size());
    if (SearchUtil::ParseXmlQuery(query, document.GetDocumentElement(), nullptr, XmlDom::XmlNode()) == 0 ||
        query.Root() == nullptr) {
      state.SkipWithError(query.ErrorText().c_str());
      return;
    }
    documents = 0;
    SearchUtil::CQueryNode* root = query.Root();
    // NextResult moves the root on, and kNoQueryDocument marks the end. A result may come back
    // without hits, so it counts as a document just when it has hits or is documentLevel.
    while (root->CurrentDocument() != SearchUtil::kNoQueryDocument) {
      const SearchUtil::CQueryResult& result = root->NextResult();
      if (!result.hits.empty() || result.documentLevel) ++documents;
    }
    benchmark::DoNotOptimize(documents);
  }
  state.counters["documents"] = static_cast<double>(documents);
}

// A verse needs the first three words and either son or life. The ids tie the terms to the
// constraints, which name a, b and c; d and e are not constrained.
void FiveTermsWithConstraints(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  vestamar::ixbuild::testing::OpenedIndex index(kjv_bench::PlainKjvIndex());
  ParseAndWalk(state, index,
               "<qel-search-query><query type='vestamar'><and><term id='a'>God</term><term id='b'>love</term>"
               "<term id='c'>world</term><or><term id='d'>son</term><term id='e'>life</term></or></and>"
               "<constraints><and><within terms='a b' unit='word' max='20'/><count terms='c' min='1'/></and>"
               "</constraints></query></qel-search-query>");
}
BENCHMARK(FiveTermsWithConstraints)->Unit(benchmark::kMillisecond);

void OrOf500Terms(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  vestamar::ixbuild::testing::OpenedIndex index(kjv_bench::PlainKjvIndex());
  if (!index.opened || index.words == nullptr) {
    state.SkipWithError("the index did not open");
    return;
  }
  std::string xml = "<qel-search-query><query type='vestamar'><or>";
  auto& table = index.words->GetDictionary();
  int terms = 0;
  int seen = 0;
  for (auto it = table.Begin(); !it.IsEnd() && terms < 500; it = table.Next(it)) {
    // The count goes up for words that are then left out too, so words 0, 10, 20 and so on are
    // candidates. Reaching 500 terms takes at least 4991 dictionary entries.
    if (seen++ % 10 != 0) continue;
    const std::string word = UnicodeRangeToUTF8(it.GetKey().View());
    // Words go into the XML unescaped, where a < or & would break the markup.
    if (word.find_first_of("<&'\"*?/ ") != std::string::npos) continue;
    xml += "<term match='full'>" + word + "</term>";
    ++terms;
  }
  xml += "</or></query></qel-search-query>";
  ParseAndWalk(state, index, xml);
  // Shows how many words were really taken, fewer than 500 if the dictionary ends first.
  state.counters["terms"] = terms;
}
BENCHMARK(OrOf500Terms)->Unit(benchmark::kMillisecond);

}  // namespace

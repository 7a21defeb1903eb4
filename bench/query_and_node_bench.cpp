// And and Phrase nodes over the KJV index (skipped without the packages):
// an And of "the" and a rare word, whose rare word drives the alignment,
// the phrase "of the", two frequent words, walked to their end, and an And
// of two frequent words under a within constraint.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "ixbuild/opened_index.h"
#include "kjv_index_fixture.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_and_node.h"
#include "searchindex/query/query_constraint_reader.h"
#include "searchindex/query/query_phrase_node.h"
#include "searchindex/query/query_term_node.h"

namespace {

using vestamar::ixbuild::testing::OpenedIndex;

// The words are the terms "a" and "b" of the constraint, when one is given.
void BM_KjvAndOfWords(benchmark::State& state, bool phrase, const char16_t* first, const char16_t* second,
                      std::string constraint = {}) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  OpenedIndex index(kjv_bench::PlainKjvIndex());
  std::vector<SearchUtil::CPostingsEntry*> entries;
  for (const char16_t* word : {first, second}) {
    SearchUtil::CPostingsEntry* entry = kjv_bench::KjvWordEntry(state, index, word);
    if (entry == nullptr) return;
    entries.push_back(entry);
  }
  XmlDom::XmlDocument constraintDocument;
  if (!constraint.empty())
    constraintDocument = XmlDom::ParseXmlMemory(constraint.data(), static_cast<int>(constraint.size()), 1);
  std::uint64_t hits = 0;
  std::uint32_t documents = 0;
  for (auto _ : state) {
    {
      SearchUtil::CQuery query(&index.manager);
      if (!constraint.empty())
        query.SetConstraint(SearchUtil::CQueryConstraintReader(&query).Read(constraintDocument.GetDocumentElement()));
      std::unique_ptr<SearchUtil::CQueryAndNode> made;
      if (phrase)
        made = std::make_unique<SearchUtil::CQueryPhraseNode>(&query);
      else
        made = std::make_unique<SearchUtil::CQueryAndNode>(&query);
      SearchUtil::CQueryAndNode& node = *made;
      const char* ids[] = {"a", "b"};
      for (std::size_t i = 0; i < 2; ++i) {
        auto leaf = std::make_unique<SearchUtil::CQueryTermNode>(&query, i == 0 ? first : second, 2,
                                                                 index.words->NewPostingsReader(*entries[i]), u"en");
        leaf->SetId(ids[i]);
        node.AddChild(std::move(leaf));
      }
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
// Every combination of the two words' hits in a verse is tested.
BENCHMARK_CAPTURE(BM_KjvAndOfWords, the_and_within_3_words, false, u"the", u"and",
                  "<within terms='a b' unit='word' max='3'/>")
    ->Unit(benchmark::kMillisecond);

}  // namespace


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

namespace {

// An And of "the" and "and" whose hits must lie within 3 words of each
// other, in either order: every combination of their hits in a verse is
// tested.
void BM_KjvAndWithinThreeWords(benchmark::State& state) {
  if (kjv_bench::SkippedWithoutKjv(state)) return;
  OpenedIndex index(kjv_bench::PlainKjvIndex());
  std::vector<SearchUtil::CPostingsEntry*> entries;
  for (const char16_t* word : {u"the", u"and"}) {
    SearchUtil::CPostingsEntry* entry = kjv_bench::KjvWordEntry(state, index, word);
    if (entry == nullptr) return;
    entries.push_back(entry);
  }
  std::string xml = "<within terms='t a' unit='word' max='3'/>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  std::uint64_t hits = 0;
  std::uint32_t documents = 0;
  for (auto _ : state) {
    {
      SearchUtil::CQuery query(&index.manager);
      query.SetConstraint(SearchUtil::CQueryConstraintReader(&query).Read(document.GetDocumentElement()));
      SearchUtil::CQueryAndNode node(&query);
      const char16_t* words[] = {u"the", u"and"};
      const char* ids[] = {"t", "a"};
      for (std::size_t i = 0; i < 2; ++i) {
        auto leaf = std::make_unique<SearchUtil::CQueryTermNode>(&query, words[i], 2,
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
BENCHMARK(BM_KjvAndWithinThreeWords)->Unit(benchmark::kMillisecond);

}  // namespace

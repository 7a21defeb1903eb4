// The agree constraint over 10 000 pairs of text terms: each pair compared
// by collation, ignoring case. The locale is pinned: under LANG=C, ICU's
// default is en_US_POSIX, whose collation tells case apart at every
// strength.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/query/query.h"
#include "searchindex/query/query_constraint_reader.h"
#include "searchindex/query/query_hits_manager.h"
#include "searchindex/query/query_term_node.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"

namespace {
namespace agree_bench {

// Two children, each with one hit per pair: hit i of both is pair i.
class PairsManager final : public SearchUtil::CQueryHitsManager {
 public:
  // Turns the ids the constraint names in its terms attribute into positions for ResultAt: a is 0,
  // b is 1. An id outside the two gives -1, for which ResultAt hands back a null pointer.
  std::int32_t IndexOfId(const std::string& id) const override { return id == "a" ? 0 : (id == "b" ? 1 : -1); }
  const SearchUtil::CQueryResult* ResultAt(std::int32_t position) const override {
    return position == 0 || position == 1 ? &results[static_cast<std::size_t>(position)] : nullptr;
  }
  std::uint32_t AlignedDocument() const override { return 0; }

  SearchUtil::CQueryResult results[2];
};

void BM_AgreeOverTextPairs(benchmark::State& state) {
  constexpr std::uint32_t kPairs = 10000;
  // Held as a named local for the whole function, because the comparisons that depend on it run as
  // late as the timing loop.
  const vestamar::test::EnglishDefaultLocale locale;
  vestamar::test::Bytes bytes = vestamar::test::IxWriter(3).level(100).build();
  input::MemFile<util::op::Noop> input(bytes.data(), bytes.size());
  SearchUtil::CIndexFile file(input);
  SearchUtil::CIndexManager manager;
  manager.Attach(file);
  if (!manager.ReadHeader()) {
    state.SkipWithError("the index header does not read");
    return;
  }
  SearchUtil::CQuery query(&manager);
  std::vector<std::unique_ptr<SearchUtil::CQueryTermNode>> leaves;
  PairsManager pairs;
  for (std::uint32_t i = 0; i < kPairs; ++i) {
    // Pairs that differ in case only, or in a letter.
    const std::u16string stem = u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    // Round 2 pairs wordc with WORDc, round 3 pairs wordd with wordds. So half of the pairs, 5000,
    // are equal once case is ignored. 26 is even, so a letter falls in the same kind of pair each
    // time it comes round, and there are 26 different pairs in all.
    const std::u16string other = i % 2 == 0 ? u"WORD" + stem.substr(4) : stem + u"s";
    for (std::size_t side = 0; side < 2; ++side) {
      // The nodes stay in leaves until the function ends, since a hit carries just the term number
      // of its node and not the text. They get no postings reader: the hits are made by hand
      // below.
      leaves.push_back(std::make_unique<SearchUtil::CQueryTermNode>(&query, (side == 0 ? stem : other).c_str(), 2,
                                                                    nullptr, nullptr));
      SearchUtil::CQueryHit hit;
      hit.termNumber = leaves.back()->TermNumber();
      pairs.results[side].hits.push_back(hit);
    }
  }
  std::string xml = "<agree terms='a b' type='equal-no-case'/>";
  const XmlDom::XmlDocument document = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  const auto agree = SearchUtil::CQueryConstraintReader(&query).Read(document.GetDocumentElement());
  // Has to come before the first Test, as the constraint finds the hits of a and b through this
  // manager.
  agree->SetHitsManager(&pairs);
  std::vector<std::uint32_t> combination(2);
  std::uint32_t passed = 0;
  for (auto _ : state) {
    passed = 0;
    for (std::uint32_t i = 0; i < kPairs; ++i) {
      // One hit index for each term. Both get the same i, so the word is tested against its own
      // partner and not against all 10000 of the other side.
      combination[0] = combination[1] = i;
      passed += agree->Test(combination) == 1 ? 1 : 0;
    }
    benchmark::DoNotOptimize(passed);
  }
  state.counters["passed"] = passed;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPairs);
}
BENCHMARK(BM_AgreeOverTextPairs)->Unit(benchmark::kMillisecond);

}  // namespace agree_bench
}  // namespace

// The topic index: matching patterns against 20 000 topic terms in six
// scripts (a prefix, and a pattern with marks ignored, which makes the visit
// look on both sides of every matching key), and finding a term's ids merged
// over three lists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/topic_index.h"
#include "support/english_default_locale.h"
#include "support/ix_writer.h"
#include "support/topic_index_writer.h"

namespace {

using namespace SearchUtil;
constexpr std::size_t kTerms = 20000;

// Uses the raw generator output with a fixed seed and no library distribution, so the terms are
// the same on every run and platform. Duplicates are possible and stay in; sortedList drops them.
std::vector<std::u16string> mixedTerms(std::size_t count, unsigned seed) {
  const std::u16string alphabets[] = {u"abcdeghilmnorstuvz", u"αβγδεζηθικλμνξοπρστυφχψωάέ", u"אבגדהוזחטיכלמנסעפצקרשת",
                                      u"ܐܒܓܕܗܘܙܚܛܝܟܠܡܢܣܥܦܨܩܪܫܬ", u"ⲁⲃⲅⲇⲉⲍⲏⲑⲓⲕⲗⲙⲛⲝⲟⲡⲣⲥⲧⲩ", u"\U00010380\U00010381\U00010382\U00010383\U00010384"};
  std::mt19937 random(seed);
  std::vector<std::u16string> terms;
  while (terms.size() < count) {
    const std::u16string& letters = alphabets[random() % 6];
    std::u16string term;
    // The last alphabet lies outside the basic plane, so each of its letters is a surrogate pair.
    // Its 10 units hold 5 letters, and stepping by 2 gives the offsets 0, 2, 4, 6 and 8, which
    // never split a pair.
    const std::size_t step = letters[0] >= 0xD800 && letters[0] < 0xDC00 ? 2 : 1;
    // Each term has three to nine letters, which for the paired alphabet means six to eighteen
    // units.
    for (std::size_t i = 0, n = 3 + random() % 7; i < n; ++i) {
      const std::size_t at = (random() % (letters.size() / step)) * step;
      term.append(letters, at, step);
    }
    terms.push_back(term);
  }
  return terms;
}

// Takes the terms by value, so the caller's vector keeps its random order while the list is sorted
// by the index's own collator.
vestamar::test::TopicListContent sortedList(std::u16string name, std::vector<std::u16string> terms, std::uint32_t base) {
  const CTopicIndex::TopicCollator less{3};
  std::sort(terms.begin(), terms.end(), [&](const auto& a, const auto& b) { return less(CTerm(a), CTerm(b)); });
  // Two terms are equal when neither sorts before the other, so spellings the collator doesn't
  // tell apart become one key. This only works on neighbours and therefore needs the sort above.
  terms.erase(std::unique(terms.begin(), terms.end(),
                          [&](const auto& a, const auto& b) { return !less(CTerm(a), CTerm(b)) && !less(CTerm(b), CTerm(a)); }),
              terms.end());
  vestamar::test::TopicListContent list;
  list.name = std::move(name);
  list.fanOut = 80;
  // Two ids for each term, by its place in the sorted list: with base 7 the first term gets 7 and
  // 8, the second 10 and 11. The same term usually stands at a different place in each list, so
  // its ids differ between them.
  for (std::uint32_t i = 0; i < terms.size(); ++i) list.terms.push_back({terms[i], {base + 3 * i, base + 3 * i + 1}});
  return list;
}

struct Topics {
  Topics() {
    vestamar::test::EnglishDefaultLocale locale;
    terms = mixedTerms(kTerms, 5);
    vestamar::test::TopicIndexContent content;
    content.lists.push_back(sortedList(u"all", terms, 0));
    // The second and third lists are cut from the first 5,000 unsorted terms, so each of those
    // terms is in all three lists.
    content.lists.push_back(sortedList(u"second", std::vector<std::u16string>(terms.begin(), terms.begin() + 5000), 7));
    content.lists.push_back(sortedList(u"third", std::vector<std::u16string>(terms.begin(), terms.begin() + 5000), 11));
    bytes = vestamar::test::IxWriter(3).level(1).subIndex("topics", vestamar::test::topicIndexRecord(content)).build();
  }
  std::vector<std::u16string> terms;
  std::vector<std::uint8_t> bytes;
};

// Built on first use and kept to the end of the program, so the benchmarks share one index and
// Opened can point into its bytes.
const Topics& topics() {
  static const Topics t;
  return t;
}

// The member order matters: the file reads from the source and the manager from the file, so each
// is made before, and destroyed after, what uses it. The manager has to be attached and its header
// read before it can find the index by name.
struct Opened {
  Opened() : source(topics().bytes.data(), topics().bytes.size()), file(source) {
    manager.Attach(file);
    manager.ReadHeader();
    index = dynamic_cast<CTopicIndex*>(manager.FindIndex("topics"));
  }
  input::MemFile<util::op::Noop> source;
  CIndexFile file;
  CIndexManager manager;
  CTopicIndex* index = nullptr;
};

void BM_TopicMatchTerms(benchmark::State& state, std::uint32_t mode) {
  vestamar::test::EnglishDefaultLocale locale;
  Opened opened;
  const auto& terms = topics().terms;
  std::vector<CTerm> found;
  std::size_t i = 0, total = 0;
  for (auto _ : state) {
    // 7919 is prime and shares no factor with 20,000, so the walk visits every term once before
    // repeating, in scattered order: 0, 7919, 15838, 3757.
    const std::u16string& term = terms[(i++ * 7919) % terms.size()];
    // Four units are two letters in the paired alphabet, so the cut never splits one. A
    // three-letter term is used whole.
    const std::u16string pattern = term.substr(0, term.size() > 4 ? 4 : term.size());
    opened.index->MatchTerms(u"all", pattern.c_str(), mode, found);
    total += found.size();
  }
  state.counters["terms_found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_TopicMatchTerms, prefix, 1u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TopicMatchTerms, marks_ignored, 2u)->Unit(benchmark::kMicrosecond);

void BM_TopicFindIdsMerged(benchmark::State& state) {
  vestamar::test::EnglishDefaultLocale locale;
  Opened opened;
  const auto& terms = topics().terms;
  std::vector<std::uint32_t> ids;
  std::size_t i = 0;
  for (auto _ : state) {
    // The null list name asks across all lists. The remainder by 5,000 keeps to terms that all
    // three hold, so each lookup has something to merge.
    opened.index->FindIds(nullptr, CTerm(terms[(i++ * 7919) % 5000]), ids);
    benchmark::DoNotOptimize(ids.data());
  }
}
BENCHMARK(BM_TopicFindIdsMerged)->Unit(benchmark::kMicrosecond);

}  // namespace

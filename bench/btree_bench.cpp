// The dictionaries of the search index: finding a word in a 13 000-word term
// tree with a fresh tree (every node on the path read) and with a warm one,
// and visiting it with a prefix and a regular-expression matcher.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/input/mem_file.h"
#include "searchindex/btree.h"
#include "searchindex/term.h"
#include "support/btree_writer.h"
#include "support/byte_writer.h"

namespace {

using namespace SearchUtil;
using TermTree = CBTree<CTerm, std::uint32_t, CTermLess, CTermIO, CStandardIO<std::uint32_t>>;
// A repeatable random dictionary is generated once, written as tree bytes and shared by the
// benchmarks, each of which wraps the bytes in its own memory file. A word's value in the tree is
// its index in the sorted word list, which lets the other look-up methods be checked against the
// tree. The cold benchmark loads a new tree inside the timing loop; the others load theirs once
// beforehand.
constexpr std::size_t kWords = 13000;

struct Dictionary {
  Dictionary() {
    std::mt19937 random(3);
    // The set drops duplicates, so the loop runs until there are 13000 distinct words, and it
    // yields them in ascending order. The binary search below depends on that order.
    std::set<std::u16string> unique;
    while (unique.size() < kWords) {
      std::u16string word;
      // The length, 3 to 10 letters, is drawn once in the loop's initialiser; drawing it in the
      // condition would change the bound at each step.
      for (std::size_t i = 0, n = 3 + random() % 8; i < n; ++i) word += static_cast<char16_t>(u'a' + random() % 26);
      unique.insert(word);
    }
    words.assign(unique.begin(), unique.end());
    std::vector<vestamar::test::TreeEntry> entries;
    for (std::size_t i = 0; i < words.size(); ++i)
      entries.push_back({vestamar::test::termEncoding2(words[i]),
                         vestamar::test::ByteWriter{}.varint(static_cast<std::uint32_t>(i)).take()});
    bytes = vestamar::test::writeBTree(entries, 80).bytes;
  }
  std::vector<std::u16string> words;
  std::vector<std::uint8_t> bytes;
};

const Dictionary& dictionary() {
  static const Dictionary d;
  return d;
}

void BM_FindCold(benchmark::State& state) {
  const auto& d = dictionary();
  input::MemFile<util::op::Noop> in(d.bytes.data(), d.bytes.size());
  CIndexFile file(in);
  std::size_t i = 0;
  for (auto _ : state) {
    // The file object lives across iterations and reading moves its position, so it goes back to
    // the start of the tree before each load.
    file.SeekTo(0);
    TermTree tree;
    tree.Load(file);
    // The steps of seven spread successive look-ups over the dictionary: i = 1 gives word 7, 1857
    // gives 12999 and 1858 wraps to 6. As 7 and 13000 share no factor, 13000 iterations reach each
    // word exactly once. Building the term is part of the time.
    benchmark::DoNotOptimize(tree.Find(CTerm(d.words[i++ % kWords * 7 % kWords])));
  }
}
BENCHMARK(BM_FindCold);

void BM_FindWarm(benchmark::State& state) {
  const auto& d = dictionary();
  input::MemFile<util::op::Noop> in(d.bytes.data(), d.bytes.size());
  CIndexFile file(in);
  TermTree tree;
  tree.Load(file);
  // The empty body is intended: walking from begin to end brings in the tree's nodes before timing
  // starts.
  for (auto it = tree.Begin(); !it.IsEnd(); it = tree.Next(it)) {
  }
  // The terms are made in advance, so the loop times the look-up without their construction.
  std::vector<CTerm> terms(d.words.begin(), d.words.end());
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tree.Find(terms[i++ % kWords]));
}
BENCHMARK(BM_FindWarm);

// The yardsticks of the warm look-up: lower_bound over the sorted terms and
// a hash of them, each checked to answer what the tree answers.
void BM_FindWarmAlternative(benchmark::State& state, bool hash) {
  const auto& d = dictionary();
  input::MemFile<util::op::Noop> in(d.bytes.data(), d.bytes.size());
  CIndexFile file(in);
  TermTree tree;
  tree.Load(file);
  std::vector<CTerm> terms(d.words.begin(), d.words.end());
  // The keys are views into the words of the static dictionary, which must stay unchanged while
  // this map is in use.
  std::unordered_map<std::u16string_view, std::uint32_t> numbers;
  for (std::size_t i = 0; i < d.words.size(); ++i) numbers.emplace(d.words[i], static_cast<std::uint32_t>(i));
  const auto find = [&](const CTerm& term) -> std::uint32_t {
    if (hash) {
      const auto it = numbers.find(term.View());
      return it == numbers.end() ? UINT32_MAX : it->second;
    }
    const auto it = std::lower_bound(terms.begin(), terms.end(), term, CTermLess());
    // lower_bound stops at the first term that is not less than the one sought, so a greater term
    // there means the word is absent. UINT32_MAX cannot clash with a real answer, as the indexes
    // end at 12999.
    return it == terms.end() || term < *it ? UINT32_MAX : static_cast<std::uint32_t>(it - terms.begin());
  };
  // A step of 97 checks 135 words, from 0 to 12998, before the timing and outside it.
  for (std::size_t i = 0; i < kWords; i += 97) {
    const auto it = tree.Find(terms[i]);
    if (it.IsEnd() || it.GetValue() != find(terms[i])) state.SkipWithError("the alternative answers otherwise");
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(find(terms[i++ % kWords]));
}
BENCHMARK_CAPTURE(BM_FindWarmAlternative, lower_bound, false);
BENCHMARK_CAPTURE(BM_FindWarmAlternative, hash, true);

void BM_Visit(benchmark::State& state, const char16_t* pattern, int kind) {
  const auto& d = dictionary();
  input::MemFile<util::op::Noop> in(d.bytes.data(), d.bytes.size());
  CIndexFile file(in);
  TermTree tree;
  tree.Load(file);
  // The matcher is built once, so preparing the pattern is not part of the measured visit.
  const CTermPatternMatcher matcher(pattern, kind, false, false);
  for (auto _ : state) {
    std::size_t found = 0;
    tree.Visit(matcher, [&](const TermTree::Iterator&) { ++found; });
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK_CAPTURE(BM_Visit, prefix, u"mar", 2);
BENCHMARK_CAPTURE(BM_Visit, regexp, u"^m.*ed$", 3);

}  // namespace

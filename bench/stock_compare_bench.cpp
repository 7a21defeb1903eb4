// A million standard compares of Bible references: single verses, chapters
// and ranges drawn at random, every relation asked.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "datatypes/stock/standard_compare.h"

namespace {

// Compares pairs taken from a table of 4096 references, built before timing starts. The fixed seed
// gives the same table on each run with the same standard library. A million compares go round the
// same 4096 pairs about 244 times.
constexpr int kCompares = 1'000'000;

std::vector<std::u16string> BibleReferences() {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> book(1, 66);
  std::uniform_int_distribution<int> chapter(1, 50);
  std::uniform_int_distribution<int> verse(1, 40);
  std::uniform_int_distribution<int> shape(0, 2);
  auto text = [](int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  };
  std::vector<std::u16string> references;
  for (int i = 0; i < 4096; ++i) {
    const std::u16string place = text(book(random)) + u"." + text(chapter(random));
    switch (shape(random)) {
      case 0: references.push_back(u"bible." + place); break;
      case 1: references.push_back(u"bible." + place + u"." + text(verse(random))); break;
      default: {
        const int first = verse(random);
        // With place 3.16 and first 7 this gives "bible.3.16.7-3.16.12"; the end can reach verse
        // 45.
        references.push_back(u"bible." + place + u"." + text(first) + u"-" + place + u"." + text(first + 5));
      }
    }
  }
  return references;
}

void BM_StandardCompareBibleReferences(benchmark::State& state) {
  const std::vector<std::u16string> references = BibleReferences();
  // Works as a remainder only while the size is a power of two: 4096 gives 4095.
  const size_t mask = references.size() - 1;
  size_t i = 0;
  for (auto _ : state) {
    uint32_t relations = 0;
    // i = 1000 pairs entry 1000 with 7003 & 4095 = 2908. The indexes differ by 6i + 3, an odd
    // number, so an entry is not paired with itself.
    DataTypeStockImpl::StandardCompare(references[i & mask].c_str(), references[(i * 7 + 3) & mask].c_str(), 0x1FFF,
                                       &relations);
    benchmark::DoNotOptimize(relations);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StandardCompareBibleReferences)->Iterations(kCompares);

}  // namespace

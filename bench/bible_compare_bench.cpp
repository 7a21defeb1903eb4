// The Bible compare within one map (the standard compare of dotted numbers)
// beside compares across maps (position keys through the reference
// converter), over the shipped maps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "datatypes/bible/bible_compare.h"
#include "refs/system/bible_reference_data.h"

namespace {

std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Verses of the Psalms and the Gospels under the given name.
std::vector<std::u16string> Verses(const std::u16string& name) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> book(61, 64);
  std::uniform_int_distribution<int> chapter(1, 16);
  std::uniform_int_distribution<int> verse(1, 30);
  std::vector<std::u16string> verses;
  for (int i = 0; i < 1024; ++i) {
    verses.push_back(name + u"." + Number(book(random)) + u"." + Number(chapter(random)) + u"." +
                     Number(verse(random)));
  }
  return verses;
}

void Run(benchmark::State& state, const std::vector<std::u16string>& left, const std::vector<std::u16string>& right) {
  DataTypeBibleImpl::CQelDataTypeBibleCompare compare;
  size_t i = 0;
  for (auto _ : state) {
    uint32_t relations = 0;
    compare.Compare(left[i % left.size()].c_str(), right[(i * 7 + 3) % right.size()].c_str(), 0x1FFF, &relations);
    benchmark::DoNotOptimize(relations);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BibleCompareSameMap(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  Run(state, Verses(u"bible"), Verses(u"bible"));
}
BENCHMARK(BM_BibleCompareSameMap);

void BM_BibleCompareAcrossMaps(benchmark::State& state) {
  refs::LoadBibleReferenceData();
  Run(state, Verses(u"bible"), Verses(u"bible+Synodal"));
}
BENCHMARK(BM_BibleCompareAcrossMaps);

}  // namespace

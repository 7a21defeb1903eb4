// A million reference-number look-ups each way on the shipped "Default" map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace {

constexpr int kLookups = 1'000'000;

struct Verses {
  const refs::CRefMap* map = nullptr;
  std::vector<std::array<int, 3>> places;  // every verse, shuffled
  std::vector<refs::RefNumber> numbers;    // the same verses' numbers
};

const Verses& verses() {
  static const Verses result = [] {
    Verses v;
    if (!refs::LoadBibleReferenceData()) return v;
    v.map = refs::TheRefMaps().FindMap();
    if (v.map == nullptr) return v;
    for (refs::RefNumber n = 1; n != 0; ++n) {
      std::array<int, 3> place{};
      if (v.map->GetBookChapterVerse(n, place[0], place[1], place[2]) == 0) v.places.push_back(place);
    }
    std::shuffle(v.places.begin(), v.places.end(), std::mt19937(12345));
    for (const auto& p : v.places) {
      refs::RefNumber number = 0;
      v.map->GetReferenceNumber(p[0], p[1], p[2], number);
      v.numbers.push_back(number);
    }
    return v;
  }();
  return result;
}

void BM_GetReferenceNumber(benchmark::State& state) {
  const Verses& v = verses();
  if (v.map == nullptr || v.places.empty()) {
    state.SkipWithError("no Default map in the system data folder");
    return;
  }
  for (auto _ : state) {
    std::size_t i = 0;
    for (int n = 0; n < kLookups; ++n) {
      const auto& p = v.places[i];
      refs::RefNumber number = 0;
      benchmark::DoNotOptimize(v.map->GetReferenceNumber(p[0], p[1], p[2], number));
      benchmark::DoNotOptimize(number);
      if (++i == v.places.size()) i = 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GetReferenceNumber)->Unit(benchmark::kMillisecond);

void BM_GetBookChapterVerse(benchmark::State& state) {
  const Verses& v = verses();
  if (v.map == nullptr || v.numbers.empty()) {
    state.SkipWithError("no Default map in the system data folder");
    return;
  }
  for (auto _ : state) {
    std::size_t i = 0;
    for (int n = 0; n < kLookups; ++n) {
      int book = 0, chapter = 0, verse = 0;
      benchmark::DoNotOptimize(v.map->GetBookChapterVerse(v.numbers[i], book, chapter, verse));
      benchmark::DoNotOptimize(verse);
      if (++i == v.numbers.size()) i = 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_GetBookChapterVerse)->Unit(benchmark::kMillisecond);

}  // namespace

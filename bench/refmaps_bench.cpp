// A million reference-number look-ups each way on the shipped "Default" map,
// through the map and through plain flat arrays built from it (the limit a
// look-up can reach), side by side in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace {

constexpr int kLookups = 1'000'000;

struct Verses {
  const refs::CRefMap* map = nullptr;
  std::vector<std::array<int, 3>> places;  // every verse, shuffled
  std::vector<refs::RefNumber> numbers;    // the same verses' numbers

  // The flat alternative: book, chapter and verse by number; and the number
  // by book, then chapter, then verse offset.
  std::vector<std::array<std::int16_t, 3>> placeOfNumber;
  int firstBook = 0;
  std::vector<std::pair<int, std::size_t>> bookChapters;  // first chapter, first slot
  std::vector<std::pair<int, std::size_t>> chapterVerses;  // first verse, first slot
  std::vector<refs::RefNumber> verseNumbers;
};

void buildFlat(Verses& v) {
  const refs::CRefMap& map = *v.map;
  v.placeOfNumber.assign(0x10000, {-1, -1, -1});
  v.firstBook = map.GetFirstBook();
  for (int book = map.GetFirstBook(); book <= map.GetLastBook(); ++book) {
    v.bookChapters.emplace_back(map.GetFirstChapter(book), v.chapterVerses.size());
    if (map.Book(book).GetChapterCount() == 0) continue;
    for (int chapter = map.GetFirstChapter(book); chapter <= map.GetLastChapter(book); ++chapter) {
      v.chapterVerses.emplace_back(map.GetFirstVerse(book, chapter), v.verseNumbers.size());
      for (int verse = map.GetFirstVerse(book, chapter); verse <= map.GetLastVerse(book, chapter); ++verse) {
        const refs::RefNumber number = map.Book(book).Chapter(chapter).NumberOfVerse(verse);
        v.verseNumbers.push_back(number);
        v.placeOfNumber[number] = {static_cast<std::int16_t>(book), static_cast<std::int16_t>(chapter),
                                   static_cast<std::int16_t>(verse)};
      }
    }
  }
}

const Verses& flatVerses() {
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
    buildFlat(v);
    return v;
  }();
  return result;
}

// Runs kLookups look-ups per iteration, cycling through the items (the places
// or the numbers of every verse, shuffled).
template <class Items, class LookUp>
void runLookups(benchmark::State& state, const Items& items, LookUp lookUp) {
  if (items.empty()) {
    state.SkipWithError("no Default map in the system data folder");
    return;
  }
  for (auto _ : state) {
    std::size_t i = 0;
    for (int n = 0; n < kLookups; ++n) {
      lookUp(items[i]);
      if (++i == items.size()) i = 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

void BM_GetReferenceNumber(benchmark::State& state) {
  const Verses& v = flatVerses();
  runLookups(state, v.places, [&v](const std::array<int, 3>& p) {
    refs::RefNumber number = 0;
    benchmark::DoNotOptimize(v.map->GetReferenceNumber(p[0], p[1], p[2], number));
    benchmark::DoNotOptimize(number);
  });
}
BENCHMARK(BM_GetReferenceNumber)->Unit(benchmark::kMillisecond);

void BM_GetReferenceNumberFlat(benchmark::State& state) {
  const Verses& v = flatVerses();
  runLookups(state, v.places, [&v](const std::array<int, 3>& p) {
    const auto& [firstChapter, chapterSlot] = v.bookChapters[static_cast<std::size_t>(p[0] - v.firstBook)];
    const auto& [firstVerse, verseSlot] = v.chapterVerses[chapterSlot + static_cast<std::size_t>(p[1] - firstChapter)];
    benchmark::DoNotOptimize(v.verseNumbers[verseSlot + static_cast<std::size_t>(p[2] - firstVerse)]);
  });
}
BENCHMARK(BM_GetReferenceNumberFlat)->Unit(benchmark::kMillisecond);

void BM_GetBookChapterVerse(benchmark::State& state) {
  const Verses& v = flatVerses();
  runLookups(state, v.numbers, [&v](refs::RefNumber number) {
    int book = 0, chapter = 0, verse = 0;
    benchmark::DoNotOptimize(v.map->GetBookChapterVerse(number, book, chapter, verse));
    benchmark::DoNotOptimize(verse);
  });
}
BENCHMARK(BM_GetBookChapterVerse)->Unit(benchmark::kMillisecond);

// The search through the books and chapters that answered before the map
// kept tables: the same answers, for the ratio.
void BM_GetBookChapterVerseSearch(benchmark::State& state) {
  const Verses& v = flatVerses();
  runLookups(state, v.numbers, [&v](refs::RefNumber number) {
    int chapter = 0, verse = 0;
    const int book = v.map->FindBookOfReference(number);
    benchmark::DoNotOptimize(v.map->Book(book).FindChapterVerse(number, chapter, verse));
    benchmark::DoNotOptimize(verse);
  });
}
BENCHMARK(BM_GetBookChapterVerseSearch)->Unit(benchmark::kMillisecond);

void BM_GetBookChapterVerseFlat(benchmark::State& state) {
  const Verses& v = flatVerses();
  runLookups(state, v.numbers, [&v](refs::RefNumber number) { benchmark::DoNotOptimize(v.placeOfNumber[number]); });
}
BENCHMARK(BM_GetBookChapterVerseFlat)->Unit(benchmark::kMillisecond);

}  // namespace

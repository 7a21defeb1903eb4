// Reading and normalising a passage of 1 000 items, and finding the book of
// every name of the shipped English book-name map.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/passage/passage.h"
#include "refs/system/bible_reference_data.h"

namespace {

// Times the passage parser and the book-name search over one shared set of tables. The first
// benchmark to call tables() loads the maps and composes the passage text, outside its timed loop;
// later calls get the same object. Null map pointers are the sign of failed loading, and each
// benchmark checks those it uses before timing.
constexpr int kItems = 1'000;

struct Tables {
  const refs::CRefMap* map = nullptr;
  const refs::CBibleNameMap* names = nullptr;
  std::string passage;  // "John 3:16; Acts 2:1-4, 7; ..." in random order
};

const Tables& tables() {
  static const Tables result = [] {
    Tables t;
    // Leaves both pointers null and the passage empty; as the result is static, loading is not
    // tried again.
    if (!refs::LoadBibleReferenceData()) return t;
    t.map = refs::TheRefMaps().FindMap();
    t.names = refs::TheBibleNameMaps().FindMap();
    // A fixed seed, with plain modulo instead of a library distribution, gives the same passage on
    // every run for the same maps.
    std::mt19937 random(12345);
    for (int i = 0; i < kItems; ++i) {
      int book = 0;
      // Draws again until the book has chapters, since the modulo by its last chapter below would
      // otherwise divide by zero.
      do {
        book = 1 + static_cast<int>(random() % 87);
      } while (t.map->Book(book).GetChapterCount() == 0);
      const int chapter = 1 + static_cast<int>(random() % t.map->GetLastChapter(book));
      const int verse = 1 + static_cast<int>(random() % t.map->GetLastVerse(book, chapter));
      // Items 3, 6, 9 and so on close a range begun by the item before, so the text runs "A; B;
      // C-5:3; D; E-2:1". Item 0 has nothing before it and takes no separator.
      if (i > 0) t.passage += i % 3 == 0 ? "-" : "; ";
      if (i > 0 && i % 3 == 0) {  // a range end in the book before
        t.passage += std::to_string(chapter) + ":" + std::to_string(verse);
      } else {
        // The form index cycles with i, so the parser meets names in various forms.
        t.passage += *t.names->GetBookName(book, i % refs::kBookNameForms) + " " + std::to_string(chapter) + ":" +
                     std::to_string(verse);
      }
    }
    return t;
  }();
  return result;
}

void BM_ParsePassage(benchmark::State& state) {
  const Tables& t = tables();
  if (t.map == nullptr || t.names == nullptr) {
    state.SkipWithError("no Default maps in the system data folder");
    return;
  }
  int32_t code = 0, elements = 0;
  for (auto _ : state) {
    refs::CPassage passage;
    code = passage.Parse(t.passage, 0, t.map, *t.names);
    elements = passage.GetCount();
    benchmark::DoNotOptimize(elements);
  }
  // Counts the items written, range ends included; the "elements" counter shows what the parser
  // made of them.
  state.SetItemsProcessed(state.iterations() * kItems);
  state.counters["code"] = code;
  state.counters["elements"] = elements;
}
BENCHMARK(BM_ParsePassage)->Unit(benchmark::kMillisecond);

void BM_FindBookOfEveryName(benchmark::State& state) {
  const Tables& t = tables();
  if (t.names == nullptr) {
    state.SkipWithError("no Default book names in the system data folder");
    return;
  }
  const refs::CBibleNameArray& names = t.names->GetNames();
  for (auto _ : state) {
    for (int32_t i = 0; i < names.GetSize(); ++i) benchmark::DoNotOptimize(t.names->FindBook(names.NameAt(i).name));
  }
  state.SetItemsProcessed(state.iterations() * names.GetSize());
}
BENCHMARK(BM_FindBookOfEveryName)->Unit(benchmark::kMicrosecond);

}  // namespace

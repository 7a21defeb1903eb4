// Writing and reading the display text of 100 000 references with the shipped
// "Default" map and English book names, and snapping a number far from any
// verse.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "refs/display/reference_display.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/ref/ext_ref.h"
#include "refs/system/bible_reference_data.h"

namespace {

// The three benchmarks share one fixture: display() loads the reference data on its first call,
// draws verses with a fixed seed and writes each one's text. Writing cycles through the book-name
// forms by the same index rule as the fixture, and reading parses the stored texts. Each benchmark
// fetches the fixture before its timed loop and skips with an error when a map it needs is null.
constexpr int kReferences = 100'000;

struct ReferenceDisplay {
  const refs::CRefMap* map = nullptr;
  const refs::CBibleNameMap* names = nullptr;
  std::vector<refs::CRef> refs;    // random verses
  std::vector<std::string> texts;  // their display texts, all three forms in turn
};

const ReferenceDisplay& display() {
  static const ReferenceDisplay result = [] {
    ReferenceDisplay d;
    if (!refs::LoadBibleReferenceData()) return d;
    d.map = refs::TheRefMaps().FindMap();
    d.names = refs::TheBibleNameMaps().FindMap();
    std::vector<refs::RefNumber> verses;
    // Tries each number from 1 up; the loop ends when ++n wraps round to 0, so it relies on
    // RefNumber being unsigned.
    for (refs::RefNumber n = 1; n != 0; ++n) {
      int book = 0, chapter = 0, verse = 0;
      if (d.map->GetBookChapterVerse(n, book, chapter, verse) == 0) verses.push_back(n);
    }
    // The fixed seed and plain modulo, rather than a library distribution, give the same verses on
    // every run.
    std::mt19937 random(12345);
    for (int i = 0; i < kReferences; ++i) {
      d.refs.emplace_back(verses[random() % verses.size()]);
      std::string text;
      d.refs.back().FormatDisplayText(text, i % refs::kBookNameForms, d.map, d.names);
      d.texts.push_back(text);
    }
    return d;
  }();
  return result;
}

void BM_FormatDisplayText(benchmark::State& state) {
  const ReferenceDisplay& d = display();
  if (d.map == nullptr || d.names == nullptr) {
    state.SkipWithError("no Default maps in the system data folder");
    return;
  }
  // One string serves all the calls, so its buffer can be reused from one reference to the next.
  std::string text;
  for (auto _ : state) {
    for (int i = 0; i < kReferences; ++i) {
      benchmark::DoNotOptimize(d.refs[i].FormatDisplayText(text, i % refs::kBookNameForms, d.map, d.names));
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
}
BENCHMARK(BM_FormatDisplayText)->Unit(benchmark::kMillisecond);

void BM_ParseDisplayText(benchmark::State& state) {
  const ReferenceDisplay& d = display();
  if (d.map == nullptr || d.names == nullptr) {
    state.SkipWithError("no Default maps in the system data folder");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kReferences; ++i) {
      refs::CRef ref;
      benchmark::DoNotOptimize(ref.ParseDisplayText(d.texts[i], d.map, d.names));
      benchmark::DoNotOptimize(ref);
    }
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
}
BENCHMARK(BM_ParseDisplayText)->Unit(benchmark::kMillisecond);

// The worst case: the highest number, above every verse, searches down through
// all the unassigned numbers and up to the end.
void BM_SnapToValidWorst(benchmark::State& state) {
  const ReferenceDisplay& d = display();
  if (d.map == nullptr) {
    state.SkipWithError("no Default map in the system data folder");
    return;
  }
  for (auto _ : state) {
    // Built anew in each iteration, so every search starts from 65535 and not from the verse the
    // last snap found.
    refs::CExtRef ref(65535, d.map);
    ref.SnapToValid(d.map);
    benchmark::DoNotOptimize(ref);
  }
}
BENCHMARK(BM_SnapToValidWorst)->Unit(benchmark::kMicrosecond);

}  // namespace

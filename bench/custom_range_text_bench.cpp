// Range text to range string as the range fields convert it on every
// keystroke: a text naming all 66 books, with the numbered and many-word
// names kept whole, each parsed by the Bible data type.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bible_data_type_library.h"
#include "searchui/dialogs/custom_ranges.h"

namespace {

constexpr const char* kAllBooks =
    "Genesis Exodus Leviticus Numbers Deuteronomy Joshua Judges Ruth 1 Samuel 2 Samuel 1 Kings 2 Kings "
    "1 Chronicles 2 Chronicles Ezra Nehemiah Esther Job Psalms Proverbs Ecclesiastes Song of Solomon Isaiah "
    "Jeremiah Lamentations Ezekiel Daniel Hosea Joel Amos Obadiah Jonah Micah Nahum Habakkuk Zephaniah Haggai "
    "Zechariah Malachi Matthew Mark Luke John Acts Romans 1 Corinthians 2 Corinthians Galatians Ephesians "
    "Philippians Colossians 1 Thessalonians 2 Thessalonians 1 Timothy 2 Timothy Titus Philemon Hebrews James "
    "1 Peter 2 Peter 1 John 2 John 3 John Jude Revelation";

void BM_RangeTextOfAllBooks(benchmark::State& state) {
  bridge::DataTypeManagerBridge dataTypes(bench_support::SharedBridgeBibleLibrary().face);
  std::size_t references = 0;
  for (auto _ : state) {
    const std::string range = searchui::RangeStringOfText(kAllBooks, dataTypes);
    references = static_cast<std::size_t>(std::count(range.begin(), range.end(), ' ')) + (range.empty() ? 0 : 1);
    benchmark::DoNotOptimize(range.data());
  }
  if (references != 66) state.SkipWithError("a book was not read");
  state.counters["references"] = static_cast<double>(references);
}
BENCHMARK(BM_RangeTextOfAllBooks)->Unit(benchmark::kMillisecond);

}  // namespace

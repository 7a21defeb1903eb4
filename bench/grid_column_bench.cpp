// The search-results grid's typed columns with 25 000 rows: storing mostly
// distinct texts into a sorted column (each new key moves the ranks behind
// it), and sorting the rows by a sorted, a hashed and a reference column.
// Goals: sorting ≤ 20 ms (sorted), ≤ 20 ms (hashed), ≤ 100 ms (reference).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/collections/data_grid.h"
#include "support/data_type_manager_double.h"
#include "support/english_default_locale.h"
#include "tools/grids/search_results_grid_column.h"

namespace {

// Times filling a sorted text column from empty, and sorting a one-column grid by each of three
// column kinds. The sorted and hashed kinds store the same generated words, while the reference
// kind stores generated Bible references. In the sorting benchmark the cells returned by Store
// become the grid's rows, and only SortRows and what follows it are timed, not the filling.
constexpr int kGridRows = 25000;

// Word-like texts, mostly distinct: a few letters from a seeded stream.
std::vector<std::u16string> GridWords() {
  // The fixed seed gives both benchmarks, and every run, the same words. Lengths are 3 to 10
  // letters, and about one word in four starts with a capital.
  std::mt19937 random(42);
  std::vector<std::u16string> words;
  for (int i = 0; i < kGridRows; ++i) {
    std::u16string word;
    const int length = 3 + static_cast<int>(random() % 8);
    for (int j = 0; j < length; ++j) word += static_cast<char16_t>(u'a' + random() % 26);
    if (random() % 4 == 0) word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
    words.push_back(word);
  }
  return words;
}

void BM_GridSortedColumnStore(benchmark::State& state) {
  const vestamar::test::EnglishDefaultLocale english;
  const std::vector<std::u16string> words = GridWords();
  for (auto _ : state) {
    // A new column for each pass: with a reused one, later passes would store only texts it had
    // already been given.
    LibraryTools::SearchResultsGridSortedStringColumn column;
    for (const auto& word : words) benchmark::DoNotOptimize(column.Store(word.c_str()));
  }
  state.SetItemsProcessed(state.iterations() * kGridRows);
}
BENCHMARK(BM_GridSortedColumnStore)->Unit(benchmark::kMillisecond);

// The order must match the benchmark's arguments, which are cast straight to this type: 0 sorted,
// 1 hashed, 2 reference.
enum class GridKind { Sorted, Hashed, Reference };

void BM_GridSortRows(benchmark::State& state) {
  const vestamar::test::EnglishDefaultLocale english;
  const auto kind = static_cast<GridKind>(state.range(0));
  vestamar::test::DataTypeManagerDouble manager;
  const std::vector<std::u16string> words = GridWords();
  // Seeded once outside the loop, so the reference rows differ from pass to pass while the words
  // stay the same.
  std::mt19937 random(7);
  for (auto _ : state) {
    // The grid is refilled for each pass because SortRows would otherwise be given rows that are
    // already in order.
    state.PauseTiming();
    QelUtil::DataGrid grid;
    std::unique_ptr<LibraryTools::SearchResultsGridColumn> column;
    std::vector<QelUtil::DataGridCell> cells;
    if (kind == GridKind::Sorted) {
      auto sorted = std::make_unique<LibraryTools::SearchResultsGridSortedStringColumn>();
      for (const auto& word : words) cells.push_back(sorted->Store(word.c_str()));
      column = std::move(sorted);
    } else if (kind == GridKind::Hashed) {
      auto hashed = std::make_unique<LibraryTools::SearchResultsGridHashedStringColumn>();
      for (const auto& word : words) cells.push_back(hashed->Store(word.c_str()));
      column = std::move(hashed);
    } else {
      // The column is handed a pointer to the manager's comparer, so the manager is declared
      // outside the loop and outlives each grid.
      auto references = std::make_unique<LibraryTools::SearchResultsGridReferenceColumn>(&manager.compare);
      for (int i = 0; i < kGridRows; ++i) {
        const std::string text = "bible." + std::to_string(1 + random() % 66) + "." + std::to_string(1 + random() % 50) +
                                 "." + std::to_string(1 + random() % 40);
        cells.push_back(references->Store(std::u16string(text.begin(), text.end()).c_str()));
      }
      column = std::move(references);
    }
    grid.AddColumn(std::move(column));
    // The grid has a single column, so a pointer to one cell serves as a whole row.
    for (const auto& cell : cells) grid.AddRow(&cell);
    const QelUtil::DataGridSortKey key{0, false};
    state.ResumeTiming();
    grid.SortRows(1, &key);
    benchmark::DoNotOptimize(grid.GetCell(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * kGridRows);
}
BENCHMARK(BM_GridSortRows)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"sorted_hashed_reference"})->Unit(benchmark::kMillisecond);

}  // namespace

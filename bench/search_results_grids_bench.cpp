// The engine's search-results grids over fake results of 25 000 hits (5 000
// results of five hits, one resource): building the table with four columns,
// sorting it by a reference column, reading windows of 100 rows, and the
// reference grid over 25 000 results. Goals: processing ≤ 50 ms, the sort
// ≤ 100 ms, a window ≤ 0.2 ms, the reference grid ≤ 100 ms. The grids of
// pages over an agent's results: the results grid of the same 25 000 hits
// with four columns in 5 ms slices, all slices together (≤ 60 ms), and the
// reference grid over 25 000 results (≤ 100 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "searchui/search_results_grids_fixture.h"
#include "support/data_type_manager_double.h"
#include "support/search_results_double.h"
#include "tools/grids/grid_fakes.h"
#include "tools/grids/qel_search_results_grid.h"
#include "tools/grids/qel_search_results_reference_grid.h"

namespace {

constexpr int kGridResults = 5000;
constexpr int kHitsPerResult = 5;

std::u16string Number(unsigned value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// A verse reference from a seeded stream: book, chapter, verse.
std::u16string Verse(std::mt19937& random) {
  return u"bible." + Number(1 + random() % 66) + u"." + Number(1 + random() % 50) + u"." + Number(1 + random() % 40);
}

// The fakes of one resource with its results and a grid wired to them.
struct GridFixture {
  GridFixture() {
    std::mt19937 random(7);
    std::vector<vestamar::test::ResultFields> rows;
    for (int r = 0; r < kGridResults; ++r) {
      std::u16string hits;
      for (int h = 0; h < kHitsPerResult; ++h) {
        const std::u16string hit = u"H" + Number(static_cast<unsigned>(r * kHitsPerResult + h));
        if (h != 0) hits += u'\t';
        hits += hit;
        resource.hitReferences[hit] = Verse(random);
      }
      rows.push_back({{u"article", u"A" + Number(static_cast<unsigned>(r))}, {u"hits", hits}});
    }
    results.Add(u"R1", std::move(rows));
    librarian.resources[u"R1"] = &resource;
    results.librarian = &librarian;
    LibraryTools::ColumnHandlerServices services;
    services.compare = &manager.compare;
    services.librarian = &librarian;
    grid.Table().SetServices(services);
  }

  HRESULT Process() {
    const char16_t* names[] = {u"ResourceID", u"SearchArticle", u"SearchHit", u"Reference:bible"};
    IQelSearchResultsGrid& face = grid;
    return face.ProcessResults(&results, nullptr, nullptr, 4, names);
  }

  vestamar::test::DataTypeManagerDouble manager;
  grid_fakes::FakeLibrarian librarian;
  grid_fakes::FakeResource resource;
  vestamar::test::SearchResultsDouble results;
  LibraryTools::CQelSearchResultsGrid grid;
};

void BM_SearchResultsGridProcess(benchmark::State& state) {
  GridFixture fixture;
  for (auto _ : state) {
    if (fixture.Process() != S_OK) state.SkipWithError("processing failed");
  }
  state.SetItemsProcessed(state.iterations() * kGridResults * kHitsPerResult);
}
BENCHMARK(BM_SearchResultsGridProcess)->Unit(benchmark::kMillisecond);

void BM_SearchResultsGridSortByReference(benchmark::State& state) {
  GridFixture fixture;
  if (fixture.Process() != S_OK) state.SkipWithError("processing failed");
  IQelSearchResultsGrid& grid = fixture.grid;
  const std::uint32_t byHit[] = {2};
  const std::uint32_t byReference[] = {3};
  for (auto _ : state) {
    state.PauseTiming();
    grid.Sort(1, byHit, 0, nullptr);  // back to the order the rows came in
    state.ResumeTiming();
    if (grid.Sort(1, byReference, 0, nullptr) != S_OK) state.SkipWithError("sort failed");
  }
}
BENCHMARK(BM_SearchResultsGridSortByReference)->Unit(benchmark::kMillisecond);

void BM_SearchResultsGridCellWindow(benchmark::State& state) {
  GridFixture fixture;
  if (fixture.Process() != S_OK) state.SkipWithError("processing failed");
  IQelSearchResultsGrid& grid = fixture.grid;
  const std::uint32_t columns[] = {0, 1, 2, 3};
  std::uint32_t first = 0;
  for (auto _ : state) {
    std::uint32_t count = 0;
    char16_t** cells = nullptr;
    grid.GetCells(4, columns, first, 100, &count, &cells);
    WideStrListHolder owned(cells, count);
    benchmark::DoNotOptimize(owned.size());
    first = (first + 7919) % (kGridResults * kHitsPerResult - 100);
  }
}
BENCHMARK(BM_SearchResultsGridCellWindow)->Unit(benchmark::kMicrosecond);

void BM_SearchResultsReferenceGridProcess(benchmark::State& state) {
  // Results come in canonical order, several to a verse, as a Bible search
  // gives them.
  vestamar::test::SearchResultsDouble results;
  std::vector<vestamar::test::ResultFields> rows;
  for (int r = 0; r < kGridResults * kHitsPerResult; ++r) {
    const unsigned verse = static_cast<unsigned>(r / 2);
    rows.push_back({{u"reference:bible", u"bible." + Number(1 + verse / 1000) + u"." + Number(1 + verse / 40 % 25) +
                                             u"." + Number(1 + verse % 40)},
                    {u"article", u"A" + Number(static_cast<unsigned>(r))},
                    {u"hits", u"H1\tH2"}});
  }
  results.Add(u"R1", std::move(rows));
  vestamar::test::DataTypeManagerDouble manager;
  LibraryTools::CQelSearchResultsReferenceGrid grid;
  IQelSearchResultsReferenceGrid& face = grid;
  for (auto _ : state) {
    if (face.ProcessResults(&results, &manager, u"bible", nullptr, -1) != S_OK) state.SkipWithError("failed");
    results.requests.clear();
  }
  state.SetItemsProcessed(state.iterations() * kGridResults * kHitsPerResult);
}
BENCHMARK(BM_SearchResultsReferenceGridProcess)->Unit(benchmark::kMillisecond);

// The page grids' agent: 5 000 results of five hits in R1, as above.
search_results_grids_test::GridBench& PageGridBench() {
  static auto* bench = [] {
    auto* made = new search_results_grids_test::GridBench;
    std::mt19937 random(7);
    std::vector<search_results_grids_test::Fields> rows;
    for (int r = 0; r < kGridResults; ++r) {
      std::string hits;
      for (int h = 0; h < kHitsPerResult; ++h) {
        const std::u16string hit = u"H" + Number(static_cast<unsigned>(r * kHitsPerResult + h));
        hits += (h != 0 ? "\t" : "") + std::string(hit.begin(), hit.end());
        made->resource[0].hitReferences[hit] = Verse(random);
      }
      rows.push_back(search_results_grids_test::Result("A" + std::to_string(r), hits));
    }
    made->agent->add("R1", std::move(rows));
    return made;
  }();
  return *bench;
}

void BM_PageSearchResultsGridSlices(benchmark::State& state) {
  search_results_grids_test::GridBench& bench = PageGridBench();
  const std::vector<std::string> columns{"ResourceID", "SearchArticle", "SearchHit", "Reference:bible"};
  std::int64_t slices = 0;
  for (auto _ : state) {
    auto grid = bench.makeGrid();
    bool done = grid->processResults(bench.agent, "", columns, 5);
    for (++slices; !done; ++slices) done = grid->continueProcessing(5);
    if (grid->getRowCount() != kGridResults * kHitsPerResult) state.SkipWithError("rows missing");
    bench.agent->requests.clear();
  }
  state.counters["slices"] = benchmark::Counter(static_cast<double>(slices), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kGridResults * kHitsPerResult);
}
BENCHMARK(BM_PageSearchResultsGridSlices)->Unit(benchmark::kMillisecond);

void BM_PageSearchResultsReferenceGrid(benchmark::State& state) {
  // Results in canonical order, several to a verse, as a Bible search gives
  // them.
  search_results_grids_test::GridBench bench;
  std::vector<search_results_grids_test::Fields> rows;
  for (int r = 0; r < kGridResults * kHitsPerResult; ++r) {
    const unsigned verse = static_cast<unsigned>(r / 2);
    rows.push_back(search_results_grids_test::Result("A" + std::to_string(r), "H1\tH2", "",
                                                     "bible." + std::to_string(1 + verse / 1000) + "." +
                                                         std::to_string(1 + verse / 40 % 25) + "." +
                                                         std::to_string(1 + verse % 40)));
  }
  bench.agent->add("R1", std::move(rows));
  for (auto _ : state) {
    auto grid = bench.makeReferenceGrid();
    if (!grid->processResults(bench.agent, "bible", {}, 600000)) state.SkipWithError("not done");
    bench.agent->requests.clear();
  }
  state.SetItemsProcessed(state.iterations() * kGridResults * kHitsPerResult);
}
BENCHMARK(BM_PageSearchResultsReferenceGrid)->Unit(benchmark::kMillisecond);

}  // namespace

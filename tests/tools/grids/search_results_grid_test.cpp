/*
 * Runs a search results grid against in-memory fakes and checks the rows it builds from search
 * hits. GridBench wires the fakes together; a test adds results per resource, calls Process with
 * column names, and then reads cells, compares rows, finds group starts or sorts. Processing has
 * to come first, since the column indexes used by those calls refer to the list of names given to
 * it. Other tests make a fake fail part-way and check which rows remain and how processing
 * resumes. The last group drives the same grid through its script interface, where lists travel as
 * objects.
 */
#include "tools/grids/qel_search_results_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "core/interfaces/unprovided.h"
#include "core/interfaces/utility.h"
#include "grid_fakes.h"
#include "support/data_type_manager_double.h"
#include "support/search_results_double.h"

namespace search_results_grid_test {

using grid_fakes::FakeElement;
using grid_fakes::FakeResource;
using grid_fakes::Rows;
using LibraryTools::CQelSearchResultsGrid;
using vestamar::test::ResultFields;
using vestamar::test::SearchResultsDouble;

// An empty termIds leaves the "term-ids" field out altogether, so a result built this way has no
// such field rather than an empty one.
ResultFields Result(const std::u16string& article, const std::u16string& hits, const std::u16string& termIds = {}) {
  ResultFields fields{{u"article", article}, {u"hits", hits}};
  if (!termIds.empty()) fields[u"term-ids"] = termIds;
  return fields;
}

// `count` results of one hit each, "a0" .. with hit "h0" ..
std::vector<ResultFields> ManyResults(std::size_t count) {
  std::vector<ResultFields> results;
  for (std::size_t i = 0; i < count; ++i) {
    // The digit is i % 10, so texts repeat every ten results: result 12 is "a2" with hit "h2", the
    // same as result 2. Tests that need distinct rows can't rely on these texts.
    const std::u16string n(std::u16string(1, u'0' + static_cast<char16_t>(i % 10)));
    results.push_back(Result(u"a" + n, u"h" + n));
  }
  return results;
}

// Three resources behind a fake librarian, fake results that lend it, and
// a grid wired to the fakes.
class GridBench {
 public:
  // Sets up R1 to R3. The digit is made by adding i to '1', which would stop giving digits after
  // nine resources.
  GridBench() {
    for (int i = 0; i < 3; ++i) {
      const std::u16string id = u"R" + std::u16string(1, u'1' + static_cast<char16_t>(i));
      librarian.resources[id] = &resource[i];
      librarian.titles[id] = {u"Title " + id, u"Sort " + id};
    }
    // The librarian is handed over twice, once through the results and once through the column
    // services below. Processing depends on the one lent by the results: a test that clears just
    // this pointer gets E_FAIL.
    results.librarian = &librarian;
    LibraryTools::ColumnHandlerServices services;
    services.compare = &manager.compare;
    services.parseRender = &parseRender;
    services.librarian = &librarian;
    grid.Table().SetServices(services);
  }

  // The pointer array borrows the characters of names, which the caller keeps alive until the call
  // returns. The resource list argument stays null and the language is "en".
  HRESULT Process(const std::vector<std::u16string>& names) {
    const std::vector<const char16_t*> pointers = Pointers(names);
    return Grid().ProcessResults(&results, nullptr, u"en", static_cast<std::uint32_t>(pointers.size()),
                                 pointers.data());
  }
  HRESULT Check(const std::vector<std::u16string>& names) {
    const std::vector<const char16_t*> pointers = Pointers(names);
    return Grid().CheckColumns(&results, nullptr, u"en", static_cast<std::uint32_t>(pointers.size()),
                               pointers.data());
  }

  std::uint32_t RowCount() {
    // Starts at a value no test expects, so a call that leaves the count unwritten shows up as a
    // wrong row count.
    std::uint32_t count = 99;
    EXPECT_EQ(Grid().GetRowCount(&count), S_OK);
    return count;
  }

  // The display texts of the columns for rows first .. first+count-1, one
  // vector per row.
  Rows Cells(const std::vector<std::uint32_t>& columns, std::uint32_t first = 0, std::uint32_t count = 0xFFFFFFFF) {
    std::uint32_t cellCount = 7;
    char16_t** cells = nullptr;
    EXPECT_EQ(Grid().GetCells(static_cast<std::uint32_t>(columns.size()), columns.data(), first, count, &cellCount,
                              &cells),
              S_OK);
    // GetCells returns one flat list, row after row. With two columns, cells 0 and 1 make the
    // first row and cells 2 and 3 the second, so a new row begins whenever i is a multiple of the
    // column count.
    WideStrListHolder owned(cells, cellCount);
    Rows rows;
    for (std::uint32_t i = 0; i < owned.size(); ++i) {
      if (i % columns.size() == 0) rows.emplace_back();
      // A null cell becomes a visible marker, because building a string from a null pointer is
      // undefined and because null must stay distinguishable from an empty text.
      rows.back().emplace_back(owned[i] != nullptr ? owned[i] : u"<null>");
    }
    return rows;
  }
  // Every column of every row.
  Rows AllCells() {
    // The indexes run from 0 in the order the column names were given to Process, so expected rows
    // list their texts in that same order.
    std::vector<std::uint32_t> columns(grid.Table().GetColumnCount());
    for (std::uint32_t i = 0; i < columns.size(); ++i) columns[i] = i;
    return Cells(columns);
  }

  // Returns the group starts found in the window of count rows from first, at most maximum of
  // them. The array is copied into a vector and then released here with delete[], as the caller
  // owns it.
  std::vector<std::uint32_t> UniqueRows(const std::vector<std::uint32_t>& columns, std::uint32_t first,
                                        std::uint32_t count, std::uint32_t maximum) {
    std::uint32_t found = 0;
    std::uint32_t* rows = nullptr;
    EXPECT_EQ(Grid().FindUniqueRows(static_cast<std::uint32_t>(columns.size()), columns.data(), first, count,
                                    maximum, &found, &rows),
              S_OK);
    std::vector<std::uint32_t> list(rows, rows + found);
    // An empty answer must come with a null pointer, and a non-empty one with a real array.
    EXPECT_EQ(rows == nullptr, found == 0);
    delete[] rows;
    return list;
  }

  // The grid class also implements the script interface, which has methods of the same names.
  // Going through this reference selects the plain interface with its counted arrays.
  IQelSearchResultsGrid& Grid() { return grid; }

  // The result points into the strings of names, so it is valid just as long as that vector is
  // alive and unchanged.
  static std::vector<const char16_t*> Pointers(const std::vector<std::u16string>& names) {
    std::vector<const char16_t*> pointers;
    for (const auto& name : names) pointers.push_back(name.c_str());
    return pointers;
  }

  vestamar::test::DataTypeManagerDouble manager;
  grid_fakes::FakeParseRender parseRender;
  grid_fakes::FakeLibrarian librarian;
  FakeResource resource[3];
  SearchResultsDouble results;
  // Declared last so that it is destroyed first, while the fakes it points to still exist.
  CQelSearchResultsGrid grid;
};

// Resources are listed but have no results. The columns are still set up, yet no result data is
// requested and no resource is opened.
TEST(SearchResultsGridTest, NoResultsAnywhereGivesColumnsAndNoRows) {
  GridBench bench;
  bench.results.Add(u"R1");
  bench.results.Add(u"R2");
  bench.results.Add(u"R3");
  EXPECT_EQ(bench.Process({u"ResourceTitle", u"SearchHit"}), S_OK);
  EXPECT_EQ(bench.grid.Table().GetColumnCount(), 2u);
  EXPECT_EQ(bench.RowCount(), 0u);
  EXPECT_TRUE(bench.grid.Table().GetResourceIds().empty());
  EXPECT_TRUE(bench.results.requests.empty());
  EXPECT_TRUE(bench.librarian.opened.empty());
  // With no resource to ask, the answer is S_FALSE, even though both columns are ones the grid
  // knows.
  EXPECT_EQ(bench.Check({u"ResourceTitle", u"SearchHit"}), S_FALSE);
}

TEST(SearchResultsGridTest, ResultsAreReadInBlocksOfAThousand) {
  struct Case {
    std::size_t results;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;  // first, count
  };
  // The pairs are the expected requests. 1001 results need a second block of one, while exactly
  // 2000 end after two blocks with no empty third request.
  const Case cases[] = {
      {1, {{0, 1}}},
      {1000, {{0, 1000}}},
      {1001, {{0, 1000}, {1000, 1}}},
      {2000, {{0, 1000}, {1000, 1000}}},
  };
  for (const Case& c : cases) {
    GridBench bench;
    bench.results.Add(u"R2", ManyResults(c.results));
    ASSERT_EQ(bench.Process({u"SearchHit"}), S_OK) << c.results;
    EXPECT_EQ(bench.RowCount(), c.results);
    ASSERT_EQ(bench.results.requests.size(), c.blocks.size()) << c.results;
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
      const auto& request = bench.results.requests[i];
      EXPECT_EQ(request.resource, u"R2");
      EXPECT_EQ(request.first, c.blocks[i].first);
      EXPECT_EQ(request.count, c.blocks[i].second);
      // The article is requested although no column shows it. Term ids are absent because no
      // column asks for them; the next test includes them.
      EXPECT_EQ(request.names, (std::vector<std::u16string>{u"article", u"hits"}));
    }
  }
}

TEST(SearchResultsGridTest, HitsTextsMakeOneRowPerToken) {
  struct Case {
    std::u16string hits, termIds;
    Rows rows;  // SearchHit, TermIDs
  };
  // Both texts are split at tabs and empty pieces are dropped before hits and term ids are paired
  // by position. In the fifth case "a" is the second piece and "7" the third, yet they meet, since
  // each is the first non-empty one. A space does not split here: "1 2" stays a single TermIDs
  // value.
  const Case cases[] = {
      {u"", u"", {}},
      {u"\t\t", u"", {}},
      {u"a", u"1", {{u"a", u"1"}}},
      {u"a\t\t\tb", u"1 2\t\t3", {{u"a", u"1 2"}, {u"b", u"3"}}},
      {u"\ta\t", u"\t\t7\t", {{u"a", u"7"}}},
      {u"a\tb", u"1", {{u"a", u"1"}, {u"b", u""}}},  // fewer term ids than hits
  };
  for (const Case& c : cases) {
    GridBench bench;
    bench.results.Add(u"R1", {Result(u"art", c.hits, c.termIds)});
    ASSERT_EQ(bench.Process({u"SearchHit", u"TermIDs"}), S_OK);
    EXPECT_EQ(bench.AllCells(), c.rows) << unicode::Utf8(c.hits);
    EXPECT_EQ(bench.results.requests.at(0).names,
              (std::vector<std::u16string>{u"article", u"hits", u"term-ids"}));
  }
}

TEST(SearchResultsGridTest, RowsComeInResourceResultAndHitOrderWithTheHandlersValues) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a1", u"x\ty"), Result(u"a2", u"z")});
  // R2 is listed without results, so it yields no rows and appears neither among the table's
  // resource ids nor among the opened resources.
  bench.results.Add(u"R2");
  bench.results.Add(u"R3", {Result(u"a3", u"w")});
  // The position columns read the opened resource's converter, though no
  // column here needs the resource for anything else.
  ASSERT_EQ(bench.Process({u"ResourceID", u"ResourceTitle", u"SearchArticle", u"SearchHit", u"SearchHitPosition",
                           u"SearchArticlePosition"}),
            S_OK);
  // The fake positions read "article|hit". The article position leaves the part after the bar
  // empty, so both hits of a1 share "a1|".
  EXPECT_EQ(bench.AllCells(), (Rows{
                                  {u"R1", u"Title R1", u"a1", u"x", u"a1|x", u"a1|"},
                                  {u"R1", u"Title R1", u"a1", u"y", u"a1|y", u"a1|"},
                                  {u"R1", u"Title R1", u"a2", u"z", u"a2|z", u"a2|"},
                                  {u"R3", u"Title R3", u"a3", u"w", u"a3|w", u"a3|"},
                              }));
  EXPECT_EQ(bench.grid.Table().GetResourceIds(), (std::vector<unicode::ustring>{u"R1", u"R3"}));
  EXPECT_EQ(bench.librarian.opened, (std::vector<std::u16string>{u"R1", u"R3"}));
}

// A column name that no handler takes is not an error. It keeps its place among the columns, shows
// empty cells and counts as equal in every comparison.
TEST(SearchResultsGridTest, AnUnclaimedColumnIsEmptyAndEqual) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a", u"x\ty")});
  ASSERT_EQ(bench.Process({u"NoSuchColumn", u"SearchHit"}), S_OK);
  EXPECT_EQ(bench.AllCells(), (Rows{{u"", u"x"}, {u"", u"y"}}));
  const std::uint32_t unclaimed[] = {0};
  std::int32_t order = 5;
  EXPECT_EQ(bench.Grid().CompareRows(1, unclaimed, 0, 1, &order), S_OK);
  EXPECT_EQ(order, 0);
  // The unclaimed column ties, so the comparison falls through to SearchHit, where "y" in row 1
  // sorts after "x" in row 0.
  const std::uint32_t both[] = {0, 1};
  EXPECT_EQ(bench.Grid().CompareRows(2, both, 1, 0, &order), S_OK);
  EXPECT_GT(order, 0);
  // All rows are equal in this column, so no group begins after the first row.
  EXPECT_EQ(bench.UniqueRows({0}, 0, 2, 0xFFFFFFFF), std::vector<std::uint32_t>{});
}

TEST(SearchResultsGridTest, SeveralValuesOfSeveralHandlersMultiplyTheRows) {
  GridBench bench;
  // Three lemma words (lemma, lemma, lemma) and two term ids: the Lemma
  // handler comes first in the registry, so its values vary fastest.
  bench.resource[0].hitElements[u"h"] = {FakeElement{u"text.l1", 0, u"lemma"}, FakeElement{u"text.l2", 1, u"lemma"},
                                         FakeElement{u"text.l3", 2, u"lemma"}};
  // The first hit has two term ids and three lemmas, giving 2 x 3 = 6 rows. "bare" has one term id
  // and no elements, and still gets its one row with an empty lemma, making seven.
  bench.results.Add(u"R1", {Result(u"a", u"h\tbare", u"t1 t2\tt3")});
  ASSERT_EQ(bench.Process({u"TermID", u"Lemma", u"SearchHit"}), S_OK);
  EXPECT_EQ(bench.AllCells(), (Rows{
                                  {u"t1", u"l1", u"h"},
                                  {u"t1", u"l2", u"h"},
                                  {u"t1", u"l3", u"h"},
                                  {u"t2", u"l1", u"h"},
                                  {u"t2", u"l2", u"h"},
                                  {u"t2", u"l3", u"h"},
                                  {u"t3", u"", u"bare"},
                              }));
  // The lemma column made the grid fetch every element of each hit's range.
  EXPECT_EQ(bench.resource[0].rangesMade, 2);
  // One entry per hit, with "<null>" standing for a fetch without a data type filter.
  EXPECT_EQ(bench.resource[0].elementOptions, (std::vector<std::u16string>{u"<null>", u"<null>"}));
}

TEST(SearchResultsGridTest, ElementColumnsFetchOnlyTheirDataTypes) {
  GridBench bench;
  bench.resource[0].hitElements[u"h"] = {FakeElement{u"strongs+h.1", 0}, FakeElement{u"bible.1", 0}};
  bench.results.Add(u"R1", {Result(u"a", u"h")});
  ASSERT_EQ(bench.Process({u"Element:strongs+h;bible", u"Element:morph"}), S_OK);
  // The types of both columns are merged into one sorted filter, so the hit's elements are fetched
  // once rather than once per column.
  EXPECT_EQ(bench.resource[0].elementOptions, (std::vector<std::u16string>{u"data-type=bible morph strongs+h"}));
  // The first column accepts two types and finds an element of each, so the hit becomes two rows.
  // No morph element exists, so that column is empty in both.
  EXPECT_EQ(bench.AllCells(), (Rows{{u"strongs+h.1", u""}, {u"bible.1", u""}}));
}

TEST(SearchResultsGridTest, CellWindowsAreCutToTheRows) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a", u"p\tq\tr")});
  ASSERT_EQ(bench.Process({u"SearchArticle", u"SearchHit"}), S_OK);
  struct Case {
    std::uint32_t first, count;
    Rows rows;
  };
  // There are three rows, numbered 0 to 2. A window that runs past the end is shortened, as 2+5
  // gives just row 2, and one that starts at or after the end gives nothing without failing. The
  // cells follow the requested column order, here hit before article.
  const Case cases[] = {
      {0, 2, {{u"p", u"a"}, {u"q", u"a"}}},
      {2, 5, {{u"r", u"a"}}},
      {3, 1, {}},
      {9, 9, {}},
      {1, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bench.Cells({1, 0}, c.first, c.count), c.rows) << c.first << "+" << c.count;
  }
  // A column asked twice comes twice.
  EXPECT_EQ(bench.Cells({1, 1}, 1, 1), (Rows{{u"q", u"q"}}));
  std::uint32_t count = 7;
  // A non-null start value, not meant to be read through, shows that the call itself resets the
  // pointer to null when the window is empty.
  char16_t** cells = reinterpret_cast<char16_t**>(&count);
  const std::uint32_t column[] = {1};
  EXPECT_EQ(bench.Grid().GetCells(1, column, 3, 1, &count, &cells), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(cells, nullptr);
}

TEST(SearchResultsGridTest, OutOfRangeRowsAndColumnsFailAndChangeNothing) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a", u"b\ta")});
  ASSERT_EQ(bench.Process({u"SearchHit", u"SearchArticle"}), S_OK);
  // The first index is valid and the second is one past the last column, so the grid must check
  // the whole list, not just its first entry.
  const std::uint32_t bad[] = {0, 2};
  const std::uint32_t good[] = {0};
  const std::uint32_t huge[] = {0xFFFFFFFF};
  std::uint32_t count = 7;
  char16_t** cells = nullptr;
  EXPECT_EQ(bench.Grid().GetCells(2, bad, 0, 2, &count, &cells), E_FAIL);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(cells, nullptr);
  EXPECT_EQ(bench.Grid().GetCells(1, huge, 0, 2, &count, &cells), E_FAIL);
  std::int32_t order = 5;
  EXPECT_EQ(bench.Grid().CompareRows(2, bad, 0, 1, &order), E_FAIL);
  // Two rows exist, so row 2 is out of range. It is tried on either side of the comparison.
  EXPECT_EQ(bench.Grid().CompareRows(1, good, 0, 2, &order), E_FAIL);
  EXPECT_EQ(bench.Grid().CompareRows(1, good, 2, 0, &order), E_FAIL);
  std::uint32_t* rows = nullptr;
  EXPECT_EQ(bench.Grid().FindUniqueRows(2, bad, 0, 2, 9, &count, &rows), E_FAIL);
  EXPECT_EQ(rows, nullptr);
  const std::uint32_t three[] = {0, 1, 0};
  // A sort needs at least one key. The next call fails on the number of keys alone, since each of
  // its three indexes is valid.
  EXPECT_EQ(bench.Grid().Sort(0, good, 0, nullptr), E_FAIL);
  EXPECT_EQ(bench.Grid().Sort(3, three, 0, nullptr), E_FAIL);  // more keys than columns
  EXPECT_EQ(bench.Grid().Sort(2, bad, 0, nullptr), E_FAIL);
  EXPECT_EQ(bench.AllCells(), (Rows{{u"b", u"a"}, {u"a", u"a"}}));
  // Row 0 still holds "b" and row 1 "a", so the refused sorts left the order as it was and
  // comparisons still work.
  EXPECT_EQ(bench.Grid().CompareRows(1, good, 0, 1, &order), S_OK);
  EXPECT_GT(order, 0);
}

TEST(SearchResultsGridTest, FindUniqueRowsGivesGroupStarts) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a", u"A\tA\tB\tB\tC")});
  ASSERT_EQ(bench.Process({u"SearchHit"}), S_OK);
  struct Case {
    std::uint32_t first, count, maximum;
    std::vector<std::uint32_t> rows;
  };
  // The rows are A A B B C, so groups begin at 2 and 4. The first row of a window is not reported:
  // the window 2+3 starts on a B and gives just 4. The window 1+2 sees A then B and gives 2. A
  // maximum of 1 stops after the first find.
  const Case cases[] = {
      {0, 5, 0xFFFFFFFF, {2, 4}}, {0, 5, 1, {2}}, {0, 99, 2, {2, 4}}, {1, 2, 9, {2}},
      {2, 3, 9, {4}},             {0, 5, 0, {}},  {4, 9, 9, {}},      {7, 1, 9, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bench.UniqueRows({0}, c.first, c.count, c.maximum), c.rows)
        << c.first << "+" << c.count << " max " << c.maximum;
  }
  // Without columns no two rows can differ, so the answer is empty but successful.
  EXPECT_EQ(bench.UniqueRows({}, 0, 5, 9), std::vector<std::uint32_t>{});
}

TEST(SearchResultsGridTest, SortKeysAscendUnlessTheirDirectionIsNegative) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"2", u"b"), Result(u"1", u"a"), Result(u"2", u"a"), Result(u"1", u"b")});
  ASSERT_EQ(bench.Process({u"SearchArticle", u"SearchHit"}), S_OK);
  struct Case {
    std::vector<std::uint32_t> columns;
    std::vector<std::int32_t> directions;
    Rows rows;
  };
  // Missing directions mean ascending, as does 0; surplus ones are ignored, and the size of a
  // negative number makes no difference. The cases run one after another on the same grid, and
  // ties in the last case follow the order in which rows were processed, not the order left by the
  // third sort: "b" gives 2 then 1, though the third sort had put 1 first.
  const Case cases[] = {
      {{0, 1}, {}, {{u"1", u"a"}, {u"1", u"b"}, {u"2", u"a"}, {u"2", u"b"}}},
      {{0, 1}, {-1}, {{u"2", u"a"}, {u"2", u"b"}, {u"1", u"a"}, {u"1", u"b"}}},
      {{0, 1}, {1, -5}, {{u"1", u"b"}, {u"1", u"a"}, {u"2", u"b"}, {u"2", u"a"}}},
      {{1}, {0, -1, -1}, {{u"1", u"a"}, {u"2", u"a"}, {u"2", u"b"}, {u"1", u"b"}}},  // ties keep arrival order
  };
  for (const Case& c : cases) {
    ASSERT_EQ(bench.Grid().Sort(static_cast<std::uint32_t>(c.columns.size()), c.columns.data(),
                                static_cast<std::uint32_t>(c.directions.size()), c.directions.data()),
              S_OK);
    EXPECT_EQ(bench.AllCells(), c.rows);
  }
  // Comparisons and groups read the sorted order.
  const std::uint32_t hit[] = {1};
  std::int32_t order = 0;
  EXPECT_EQ(bench.Grid().CompareRows(1, hit, 1, 2, &order), S_OK);
  EXPECT_LT(order, 0);
  EXPECT_EQ(bench.UniqueRows({1}, 0, 4, 9), (std::vector<std::uint32_t>{2}));
}

TEST(SearchResultsGridTest, ASecondProcessingHoldsTheSecondResultsOnly) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a", u"x\ty")});
  ASSERT_EQ(bench.Process({u"SearchHit", u"ResourceID"}), S_OK);
  const std::uint32_t sortBy[] = {0};
  // The order made here covers two rows and must be discarded by the next processing, which yields
  // a single one.
  ASSERT_EQ(bench.Grid().Sort(1, sortBy, 0, nullptr), S_OK);

  SearchResultsDouble second;
  second.librarian = &bench.librarian;
  second.Add(u"R3", {Result(u"b", u"z")});
  const char16_t* names[] = {u"ResourceID"};
  // A null language is accepted, and the services given to the table earlier still apply.
  ASSERT_EQ(bench.Grid().ProcessResults(&second, nullptr, nullptr, 1, names), S_OK);
  EXPECT_EQ(bench.AllCells(), (Rows{{u"R3"}}));
  EXPECT_EQ(bench.grid.Table().GetResourceIds(), (std::vector<unicode::ustring>{u"R3"}));
}

TEST(SearchResultsGridTest, AFailureKeepsTheRowsAndContinuingCompletesThemOnce) {
  // Three ways to fail part-way: the second block of a resource, a resource
  // that will not open, the text range of a result's second hit.
  struct Case {
    const char* name;
    void (*arrange)(GridBench&);
    std::uint32_t rowsBeforeContinuing;
  };
  // R1 takes one data request and R2 one full block, so the failing third request is the first for
  // R3, leaving 3 + 1000 = 1003 rows. An R3 that cannot be opened stops at the same point. In the
  // range case R1's hit "x" is already a row when the range for "y" fails, leaving 1.
  const Case cases[] = {
      {"block", [](GridBench& b) { b.results.dataCallsBeforeFailing = 2, b.results.failDataCalls = 1; }, 1003},
      {"open", [](GridBench& b) { b.librarian.resources.erase(u"R3"); }, 1003},
      {"range", [](GridBench& b) { b.resource[0].failRangeAt = 1; }, 1},
  };
  for (const Case& c : cases) {
    GridBench clean;
    // The first bench runs undisturbed and supplies the rows that the interrupted one must end up
    // with.
    GridBench bench;
    for (GridBench* b : {&clean, &bench}) {
      b->results.Add(u"R1", {Result(u"a", u"x\ty\tz")});
      b->results.Add(u"R2", ManyResults(1000));
      b->results.Add(u"R3", ManyResults(1500));
      for (FakeResource& resource : b->resource) resource.hitReferences = {{u"x", u"bible.1"}, {u"y", u"bible.2"}};
    }
    const std::vector<std::u16string> names = {u"ResourceID", u"SearchHit", u"Reference:bible"};
    ASSERT_EQ(clean.Process(names), S_OK);
    c.arrange(bench);
    EXPECT_EQ(bench.Process(names), E_FAIL) << c.name;
    EXPECT_EQ(bench.RowCount(), c.rowsBeforeContinuing) << c.name;
    EXPECT_TRUE(bench.grid.Table().IsProcessing());
    // Makes R3 available again for the open case. For the other two it changes nothing.
    bench.librarian.resources[u"R3"] = &bench.resource[2];
    // Resuming picks up at the hit or block that failed. Starting the result again would give "x"
    // twice in the range case, and skipping ahead would lose "y".
    EXPECT_EQ(bench.Grid().ContinueProcessing(-1), S_OK) << c.name;
    EXPECT_EQ(bench.AllCells(), clean.AllCells()) << c.name;
    // Once everything is processed, continuing succeeds and adds no rows, so the total stays 2503.
    EXPECT_EQ(bench.Grid().ContinueProcessing(0), S_OK);
    EXPECT_EQ(bench.RowCount(), 3u + 1000u + 1500u);
  }
}

TEST(SearchResultsGridTest, StopDropsTheProcessingAndKeepsTheRows) {
  GridBench bench;
  bench.results.Add(u"R1", ManyResults(1500));
  // The first block of 1000 succeeds and the second request fails, which leaves processing pending
  // for Stop to cancel.
  bench.results.dataCallsBeforeFailing = 1;
  bench.results.failDataCalls = 1;
  EXPECT_EQ(bench.Process({u"SearchHit"}), E_FAIL);
  EXPECT_EQ(bench.RowCount(), 1000u);
  EXPECT_EQ(bench.Grid().Stop(), S_OK);
  EXPECT_FALSE(bench.grid.Table().IsProcessing());
  // After Stop there is nothing left to resume, so this succeeds without work. The request count
  // stays at two, the good one and the failed one.
  EXPECT_EQ(bench.Grid().ContinueProcessing(0), S_OK);
  EXPECT_EQ(bench.RowCount(), 1000u);
  EXPECT_EQ(bench.results.requests.size(), 2u);
}

TEST(SearchResultsGridTest, ProcessingFailsWithoutResultsOrALibrarian) {
  struct Case {
    const char* name;
    void (*arrange)(GridBench&);
  };
  // Each case breaks a different step before the first row can be made. The row count can still be
  // read afterwards and is 0.
  const Case cases[] = {
      {"resources", [](GridBench& b) { b.results.failResources = true; }},
      {"provider", [](GridBench& b) { b.results.failProvider = true; }},
      {"no librarian", [](GridBench& b) { b.results.librarian = nullptr; }},
      {"open", [](GridBench& b) { b.librarian.failOpen = true; }},
  };
  for (const Case& c : cases) {
    GridBench bench;
    bench.results.Add(u"R1", {Result(u"a", u"x")});
    c.arrange(bench);
    EXPECT_EQ(bench.Process({u"SearchHit"}), E_FAIL) << c.name;
    EXPECT_EQ(bench.RowCount(), 0u);
  }
  GridBench bench;
  const char16_t* names[] = {u"SearchHit"};
  EXPECT_EQ(bench.Grid().ProcessResults(nullptr, nullptr, nullptr, 1, names), E_FAIL);
  EXPECT_EQ(bench.Grid().CheckColumns(nullptr, nullptr, nullptr, 1, names), E_FAIL);
}

TEST(SearchResultsGridTest, CheckColumnsAsksEveryResourceWithResultsAndLeavesTheTableAlone) {
  const std::string strongs = "<linked-data-types><linked-data-type name='strongs+h'/></linked-data-types>";
  struct Case {
    const char* name;
    std::vector<std::u16string> columns;
    std::string metadata[3];
    HRESULT answer;
  };
  // The answer is S_OK when each resource with results accepts the columns and S_FALSE when one
  // does not. R2 has no results, so it is not asked. A column without a handler, such as
  // "Nothing", does not cause a refusal.
  const Case cases[] = {
      {"all accept", {u"StrongsNumber"}, {strongs, "", strongs}, S_OK},
      {"one refuses", {u"StrongsNumber"}, {strongs, "", "<fields/>"}, S_FALSE},
      {"no handler reads metadata", {u"SearchHit", u"Nothing"}, {"", "", ""}, S_OK},
  };
  for (const Case& c : cases) {
    GridBench bench;
    for (int i = 0; i < 3; ++i) {
      // An empty text leaves the fake resource's metadata as it was instead of setting it to an
      // empty document.
      if (!c.metadata[i].empty()) bench.resource[i].SetMetadata(c.metadata[i]);
    }
    bench.results.Add(u"R1", {Result(u"a", u"x")});
    bench.results.Add(u"R2");
    bench.results.Add(u"R3", {Result(u"b", u"y")});
    ASSERT_EQ(bench.Process({u"SearchArticle"}), S_OK);
    EXPECT_EQ(bench.Check(c.columns), c.answer) << c.name;
    EXPECT_EQ(bench.AllCells(), (Rows{{u"a"}, {u"b"}})) << c.name;
    // Processing opens R1 and R3, and the check opens both again, even where no handler reads
    // their metadata.
    EXPECT_EQ(bench.librarian.opened, (std::vector<std::u16string>{u"R1", u"R3", u"R1", u"R3"})) << c.name;
  }
  GridBench failing;
  failing.results.Add(u"R1", {Result(u"a", u"x")});
  failing.librarian.failOpen = true;
  // A resource that cannot be opened is reported as a failure, which is distinct from the S_FALSE
  // of a refused column.
  EXPECT_EQ(failing.Check({u"SearchHit"}), E_FAIL);
}

// ---- the script twin --------------------------------------------------------

std::unique_ptr<IUnknown> Make(const char* progId) {
  // The caller owns the new object through the unique_ptr, which ends it with delete rather than
  // with a Release call.
  return std::unique_ptr<IUnknown>(CreateObjectByName(GetClassRegistry(), progId));
}

std::unique_ptr<IUnknown> StringList(const std::vector<const char16_t*>& texts) {
  std::unique_ptr<IUnknown> list = Make(CLSID_Utility_QelStrings);
  auto* strings = InterfaceCast<IQelStrings>(list.get());
  EXPECT_EQ(strings->SetStrings(0, 0, static_cast<std::uint32_t>(texts.size()), texts.data()), S_OK);
  return list;
}

TEST(SearchResultsGridScriptTest, ComponentAnswersItsInterfacesByProgId) {
  const std::unique_ptr<IUnknown> grid = Make(CLSID_LibraryTools_QelSearchResultsGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(InterfaceCast<IQelSearchResultsGrid>(grid.get()), nullptr);
  EXPECT_NE(InterfaceCast<DIQelSearchResultsGrid>(grid.get()), nullptr);
  // Starts as a non-null value so that the check below proves a refused interface query clears the
  // pointer.
  void* other = &other;
  EXPECT_EQ(grid->QueryInterface(IID_IQelSearchResultsReferenceGrid, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST(SearchResultsGridScriptTest, ListsGoInAndOutAsStringListObjects) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"a", u"y\tx")});
  // The same grid object seen through its script interface, so the rows processed here can be read
  // back with the bench's own helpers.
  DIQelSearchResultsGrid& script = bench.grid;
  const std::unique_ptr<IUnknown> columns = StringList({u"SearchHit", u"ResourceID"});

  // Script calls give their answer in this flag and keep the HRESULT for failures. It is reset
  // between calls so that an earlier true cannot hide a missing write.
  bool flag = false;
  EXPECT_EQ(script.CheckColumns(&bench.results, nullptr, nullptr, columns.get(), &flag), S_OK);
  EXPECT_TRUE(flag);
  flag = false;
  EXPECT_EQ(script.ProcessResults(&bench.results, nullptr, nullptr, columns.get(), -20, &flag), S_OK);
  EXPECT_TRUE(flag);
  std::int32_t rows = 0;
  EXPECT_EQ(script.GetRowCount(&rows), S_OK);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(bench.AllCells(), (Rows{{u"y", u"R1"}, {u"x", u"R1"}}));
  flag = false;
  EXPECT_EQ(script.ContinueProcessing(-5, &flag), S_OK);
  EXPECT_TRUE(flag);
  EXPECT_EQ(script.Stop(), S_OK);

  // A column list that is no string list, or is missing.
  const std::unique_ptr<IUnknown> integers = Make(CLSID_Utility_QelIntegers);
  // The flag is still true from the continue call, so this shows that a failure sets it to false.
  EXPECT_EQ(script.ProcessResults(&bench.results, nullptr, nullptr, integers.get(), 0, &flag), E_FAIL);
  EXPECT_FALSE(flag);
  EXPECT_EQ(script.CheckColumns(&bench.results, nullptr, nullptr, nullptr, &flag), E_FAIL);
  // A missing output pointer gives E_POINTER on the script interface, while the plain interface
  // answers E_FAIL for the same mistake.
  EXPECT_EQ(script.ContinueProcessing(0, nullptr), E_POINTER);
  EXPECT_EQ(script.GetRowCount(static_cast<std::int32_t*>(nullptr)), E_POINTER);
  EXPECT_EQ(bench.Grid().GetRowCount(nullptr), E_FAIL);
}

TEST(SearchResultsGridScriptTest, IntegerListOperationsFailCleanly) {
  GridBench bench;
  bench.results.Add(u"R1", {Result(u"b", u"y"), Result(u"a", u"x")});
  ASSERT_EQ(bench.Process({u"SearchHit", u"SearchArticle"}), S_OK);
  DIQelSearchResultsGrid& script = bench.grid;
  // The engine's integer list answers -1 to everything on this platform.
  const std::unique_ptr<IUnknown> indexes = Make(CLSID_Utility_QelIntegers);
  ASSERT_NE(indexes, nullptr);
  // An unusable list object and a missing list must behave alike: each call fails and clears its
  // output. The outputs start with non-null or non-zero values so that the clearing is visible.
  for (IUnknown* list : {indexes.get(), static_cast<IUnknown*>(nullptr)}) {
    DIQelStrings* cells = reinterpret_cast<DIQelStrings*>(&bench);
    EXPECT_EQ(script.GetCells(list, 0, -1, &cells), E_FAIL);
    EXPECT_EQ(cells, nullptr);
    std::int32_t order = 9;
    EXPECT_EQ(script.CompareRows(list, 0, 1, &order), E_FAIL);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(script.Sort(list, list), E_FAIL);
    DIQelIntegers* rows = reinterpret_cast<DIQelIntegers*>(&bench);
    EXPECT_EQ(script.FindUniqueRows(list, 0, -1, -1, &rows), E_FAIL);
    EXPECT_EQ(rows, nullptr);
  }
  // The rows are still in arrival order, so the failed sorts moved nothing.
  EXPECT_EQ(bench.AllCells(), (Rows{{u"y", u"b"}, {u"x", u"a"}}));
  EXPECT_FALSE(bench.grid.Table().IsProcessing());
}

}  // namespace search_results_grid_test

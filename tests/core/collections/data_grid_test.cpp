/*
 * Exercises a grid that stores rows of cells in physical order and sorts by rearranging a display
 * order on top of them. Columns go in first, then rows; sorting asks a key's column to compare two
 * cells, and ties fall back to row order. SortRows changes the display order, while SortIndexes
 * sorts a caller's list of display rows and leaves the grid alone. Two test columns stand at the
 * extremes, one ordering by value and one answering at random. The merge sort is also checked
 * directly, against std::stable_sort.
 */
#include "core/collections/data_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/collections/stable_merge_sort.h"

namespace {

using QelUtil::DataGrid;
using QelUtil::DataGridCell;
using QelUtil::DataGridSortKey;

// Cells are small numbers; the column orders them by value and counts the
// questions it was asked.
class GridNumberColumn final : public QelUtil::DataGridColumn {
 public:
  // Has no answer for equality: two equal cells would give 1 whichever came first. The column
  // therefore depends on the grid settling equal cells itself before asking. The counter is
  // mutable because Compare is const.
  int Compare(DataGridCell a, DataGridCell b) const override {
    ++calls;
    return a < b ? -1 : 1;
  }
  mutable int calls = 0;
};

// Answers at random: no order at all.
class GridRandomColumn final : public QelUtil::DataGridColumn {
 public:
  int Compare(DataGridCell, DataGridCell) const override { return static_cast<int>(random() % 3) - 1; }
  // The fixed seed repeats the same sequence of answers on each run, so a failure can be
  // reproduced.
  mutable std::mt19937 random{12345};
};

std::vector<std::size_t> GridDisplayedRows(const DataGrid& grid) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < grid.GetRowCount(); ++i) rows.push_back(grid.GetPhysicalRow(i));
  return rows;
}

DataGrid& GridAddRows(DataGrid& grid, const std::vector<std::vector<DataGridCell>>& rows) {
  // AddRow receives a bare pointer with no length, so a row here must hold one cell for each
  // column of the grid.
  for (const auto& row : rows) grid.AddRow(row.data());
  return grid;
}

TEST(DataGridTest, ColumnsOnlyUntilTheFirstRow) {
  DataGrid grid;
  EXPECT_EQ(grid.GetRowCount(), 0u);
  grid.AddColumn(std::make_unique<GridNumberColumn>());
  EXPECT_EQ(grid.GetRowCount(), 0u);
  grid.AddColumn(nullptr);  // an unclaimed name: an empty column
  EXPECT_EQ(grid.GetColumnCount(), 2u);
  const DataGridCell row[] = {7, 8};
  grid.AddRow(row);
  EXPECT_EQ(grid.GetRowCount(), 1u);
  // The arguments are column, then row. The null column still takes up a place and keeps its cell.
  EXPECT_EQ(grid.GetCell(1, 0), 8u);
  try {
    grid.AddColumn(std::make_unique<GridNumberColumn>());
    FAIL() << "a column was added to a grid with rows";
  } catch (const std::domain_error& error) {
    EXPECT_STREQ(error.what(), "cannot add column to non-empty grid");
  }
  grid.Clear();
  EXPECT_EQ(grid.GetColumnCount(), 0u);
  EXPECT_EQ(grid.GetRowCount(), 0u);
  grid.AddColumn(std::make_unique<GridNumberColumn>());  // allowed again
}

TEST(DataGridTest, SortRowsByKeysWithTiesInPhysicalOrder) {
  struct Case {
    const char* name;
    std::vector<DataGridSortKey> keys;
    std::vector<std::size_t> expected;
  };
  // Column 0: 2 1 2 1 2; column 1: 5 5 4 4 5.
  const std::vector<Case> cases = {
      {"no keys", {}, {0, 1, 2, 3, 4}},
      {"ascending", {{0, false}}, {1, 3, 0, 2, 4}},
      {"descending keeps equal rows in physical order", {{0, true}}, {0, 2, 4, 1, 3}},
      {"two keys", {{0, false}, {1, false}}, {3, 1, 2, 0, 4}},
      {"second key descending", {{1, true}, {0, false}}, {1, 0, 4, 3, 2}},
  };
  for (const Case& test : cases) {
    DataGrid grid;
    grid.AddColumn(std::make_unique<GridNumberColumn>());
    grid.AddColumn(std::make_unique<GridNumberColumn>());
    GridAddRows(grid, {{2, 5}, {1, 5}, {2, 4}, {1, 4}, {2, 5}});
    // The first key decides and later keys only break its ties. For "two keys", column 0 puts rows
    // 1 and 3 first; column 1 holds 5 and 4 there, so row 3 precedes row 1.
    grid.SortRows(test.keys.size(), test.keys.data());
    EXPECT_EQ(GridDisplayedRows(grid), test.expected) << test.name;
  }
}

TEST(DataGridTest, EqualWordsNeverReachTheColumn) {
  DataGrid grid;
  auto column = std::make_unique<GridNumberColumn>();
  // The grid takes ownership of the column below, so this plain pointer is the way to read the
  // counter afterwards; it is good only while the grid keeps the column.
  const GridNumberColumn* numbers = column.get();
  grid.AddColumn(std::move(column));
  GridAddRows(grid, {{3}, {3}, {3}, {3}});
  // Descending on purpose: reversing the tie rule along with the comparison would display these
  // rows as 3 2 1 0.
  const DataGridSortKey key{0, true};
  grid.SortRows(1, &key);
  EXPECT_EQ(numbers->calls, 0);
  EXPECT_EQ(GridDisplayedRows(grid), (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(DataGridTest, SortIndexesGoesThroughTheDisplayOrder) {
  DataGrid grid;
  grid.AddColumn(std::make_unique<GridNumberColumn>());
  grid.AddColumn(std::make_unique<GridNumberColumn>());
  GridAddRows(grid, {{3, 1}, {1, 2}, {2, 1}, {1, 1}});
  const DataGridSortKey byFirst{0, false};
  grid.SortRows(1, &byFirst);  // display: physical 1 3 2 0
  ASSERT_EQ(GridDisplayedRows(grid), (std::vector<std::size_t>{1, 3, 2, 0}));

  // By the second column, display rows 0..3 hold 2 1 1 1: ties keep
  // display-row order, and the grid's own order does not move.
  std::vector<std::size_t> indexes = {3, 2, 1, 0};
  const DataGridSortKey bySecond{1, false};
  // The list enters as 3 2 1 0, yet the tied rows come out as 1 2 3, so ties follow the display
  // row number and not the position in the list.
  grid.SortIndexes(indexes.size(), indexes.data(), 1, &bySecond);
  EXPECT_EQ(indexes, (std::vector<std::size_t>{1, 2, 3, 0}));
  EXPECT_EQ(GridDisplayedRows(grid), (std::vector<std::size_t>{1, 3, 2, 0}));

  // SortRows by the second column gives the same rows in physical-tie order.
  grid.SortRows(1, &bySecond);
  // Column 1 holds 1 2 1 1 in physical order. Starting from the previous display order and keeping
  // ties would have given 2 and 0 after 3, so the earlier sort must leave no trace.
  EXPECT_EQ(GridDisplayedRows(grid), (std::vector<std::size_t>{0, 2, 3, 1}));
}

TEST(DataGridTest, BadKeysAndIndexesAreRefused) {
  DataGrid grid;
  grid.AddColumn(std::make_unique<GridNumberColumn>());
  GridAddRows(grid, {{1}, {2}});
  // The grid has one column, so column 1 is the first number out of range; index 2 below is
  // likewise one past the last row.
  const DataGridSortKey outside{1, false};
  EXPECT_THROW(grid.SortRows(1, &outside), std::out_of_range);
  std::size_t indexes[] = {0, 2};
  const DataGridSortKey key{0, false};
  EXPECT_THROW(grid.SortIndexes(2, indexes, 1, &key), std::out_of_range);
  EXPECT_THROW(grid.GetCell(0, 2), std::out_of_range);
}

// A comparison without any order must not take the sort outside its rows.
TEST(DataGridTest, RandomComparisonSortsTenThousandRowsSafely) {
  DataGrid grid;
  grid.AddColumn(std::make_unique<GridRandomColumn>());
  // With a single column, the address of one cell serves as a whole row. The values are all
  // different, so no pair of rows is settled as equal without asking the random column.
  for (DataGridCell i = 0; i < 10000; ++i) grid.AddRow(&i);
  const DataGridSortKey key{0, false};
  grid.SortRows(1, &key);
  std::vector<std::size_t> rows = GridDisplayedRows(grid);
  std::sort(rows.begin(), rows.end());
  std::vector<std::size_t> all(10000);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(rows, all);  // a permutation: nothing lost or doubled

  std::vector<std::size_t> indexes(all.rbegin(), all.rend());
  grid.SortIndexes(indexes.size(), indexes.data(), 1, &key);
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, all);
}

TEST(StableMergeSortTest, SortsAndKeepsEqualItemsInOrder) {
  for (std::size_t count : {0u, 1u, 2u, 3u, 7u, 64u, 1000u}) {
    std::vector<std::pair<int, std::size_t>> items;
    std::mt19937 random(static_cast<unsigned>(count));
    // Five possible keys force many ties from 7 items up, and the second member records the
    // starting position, so comparing whole pairs also catches equal items that changed places.
    for (std::size_t i = 0; i < count; ++i) items.emplace_back(static_cast<int>(random() % 5), i);
    std::vector<std::pair<int, std::size_t>> expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QelUtil::StableMergeSort(items.data(), items.size(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(items, expected) << count;
  }
}

}  // namespace

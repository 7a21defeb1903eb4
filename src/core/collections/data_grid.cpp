/*
 * Cells lie row by row in one flat vector, so physical row r and column c sit at r * width + c.
 * order_ maps each display row to a physical row; sorting rearranges order_ or the caller's
 * indexes and leaves the cells in place. Both sorts check the key columns first, because
 * CompareRows indexes without checks.
 */
#include "core/collections/data_grid.h"

#include <algorithm>
#include <stdexcept>

#include "core/collections/stable_merge_sort.h"

namespace QelUtil {

void DataGrid::AddColumn(std::unique_ptr<DataGridColumn> column) {
  // The column count is the stride of the stored rows, so a new column would shift the cells of
  // existing rows.
  if (!cells_.empty()) throw std::domain_error("cannot add column to non-empty grid");
  columns_.push_back(std::move(column));
}

void DataGrid::AddRow(const DataGridCell* cells) {
  const std::size_t count = columns_.size();
  if (count == 0) return;  // a row of no cells could never be counted
  const std::size_t row = cells_.size() / count;
  cells_.insert(cells_.end(), cells, cells + count);
  order_.push_back(row);
}

DataGridCell DataGrid::GetCell(std::size_t column, std::size_t row) const {
  if (column >= columns_.size()) throw std::out_of_range("grid column");
  // With 3 columns, display row 0 mapped to physical row 2 and column 1 reads cell 2 * 3 + 1 = 7.
  return cells_.at(order_.at(row) * columns_.size() + column);
}

void DataGrid::CheckKeys(std::size_t keyCount, const DataGridSortKey* keys) const {
  for (std::size_t k = 0; k < keyCount; ++k) {
    if (keys[k].column >= columns_.size()) throw std::out_of_range("grid sort key column");
  }
}

int DataGrid::CompareRows(std::size_t a, std::size_t b, std::size_t keyCount, const DataGridSortKey* keys) const {
  const std::size_t width = columns_.size();
  for (std::size_t k = 0; k < keyCount; ++k) {
    const std::size_t column = keys[k].column;
    const DataGridCell left = cells_[a * width + column];
    const DataGridCell right = cells_[b * width + column];
    if (left == right) continue;
    const DataGridColumn* typed = columns_[column].get();
    // An empty column orders its cells by word.
    const int order = typed != nullptr ? typed->Compare(left, right) : (left < right ? -1 : 1);
    if (order == 0) continue;
    // Reduced to a sign first, since negating the lowest int from Compare would overflow.
    const int sign = order < 0 ? -1 : 1;
    return keys[k].descending ? -sign : sign;
  }
  return 0;
}

void DataGrid::SortRows(std::size_t keyCount, const DataGridSortKey* keys) {
  CheckKeys(keyCount, keys);
  // Physical numbers break ties: start from physical order so that the
  // stable sort leaves tied rows in it.
  std::vector<std::size_t> rows(order_);
  std::sort(rows.begin(), rows.end());
  StableMergeSort(rows.data(), rows.size(), [&](std::size_t a, std::size_t b) {
    return CompareRows(a, b, keyCount, keys) < 0;
  });
  // Swapped in only once sorted, so an exception from Compare leaves the display order as it was.
  order_.swap(rows);
}

void DataGrid::SortIndexes(std::size_t indexCount, std::size_t* indexes, std::size_t keyCount,
                           const DataGridSortKey* keys) const {
  CheckKeys(keyCount, keys);
  for (std::size_t i = 0; i < indexCount; ++i) {
    if (indexes[i] >= order_.size()) throw std::out_of_range("grid display row");
  }
  // Ascending first, so that the stable sort leaves tied rows lowest number first, whatever order
  // the caller passed.
  std::sort(indexes, indexes + indexCount);
  StableMergeSort(indexes, indexCount, [&](std::size_t a, std::size_t b) {
    return CompareRows(order_[a], order_[b], keyCount, keys) < 0;
  });
}

void DataGrid::Clear() noexcept {
  order_.clear();
  cells_.clear();
  columns_.clear();
}

}  // namespace QelUtil

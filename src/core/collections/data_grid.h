// A table of one-word cells in rows and columns, with a display order of the
// rows kept apart from the order the rows were added in. What a cell means,
// how two cells compare and how it is shown is its column's business; the
// grid only knows that two equal words are equal values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QelUtil {

using DataGridCell = std::uintptr_t;

class DataGridColumn {
 public:
  virtual ~DataGridColumn() = default;
  // Negative, 0 or positive. Only asked for two different words.
  virtual int Compare(DataGridCell a, DataGridCell b) const = 0;
};

struct DataGridSortKey {
  std::size_t column = 0;
  bool descending = false;
};

class DataGrid {
 public:
  DataGrid() = default;
  DataGrid(const DataGrid&) = delete;
  DataGrid& operator=(const DataGrid&) = delete;
  ~DataGrid() = default;

  // Takes ownership; a null column is an empty column. Throws
  // std::domain_error once the grid has cells.
  void AddColumn(std::unique_ptr<DataGridColumn> column);
  // Appends GetColumnCount() cells from `cells` as a new row, shown last.
  void AddRow(const DataGridCell* cells);

  std::size_t GetColumnCount() const noexcept { return columns_.size(); }
  DataGridColumn* GetColumn(std::size_t column) const { return columns_.at(column).get(); }
  std::size_t GetRowCount() const noexcept { return columns_.empty() ? 0 : cells_.size() / columns_.size(); }
  // The cell of `column` in display row `row`.
  DataGridCell GetCell(std::size_t column, std::size_t row) const;
  // The physical row shown at display row `row`.
  std::size_t GetPhysicalRow(std::size_t row) const { return order_.at(row); }

  // Sorts the display order by the keys; ties keep physical order.
  void SortRows(std::size_t keyCount, const DataGridSortKey* keys);
  // Sorts the caller's display-row numbers by the keys; ties keep the lower
  // display-row number first. The grid's own order stays.
  void SortIndexes(std::size_t indexCount, std::size_t* indexes, std::size_t keyCount,
                   const DataGridSortKey* keys) const;

  // Forgets rows and order and deletes the columns.
  void Clear() noexcept;

 private:
  // Negative when physical row a goes before b under the keys, positive
  // after, 0 when all keys tie.
  int CompareRows(std::size_t a, std::size_t b, std::size_t keyCount, const DataGridSortKey* keys) const;
  void CheckKeys(std::size_t keyCount, const DataGridSortKey* keys) const;

  std::vector<std::unique_ptr<DataGridColumn>> columns_;
  std::vector<DataGridCell> cells_;
  std::vector<std::size_t> order_;
};

}  // namespace QelUtil

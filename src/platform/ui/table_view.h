// A table of rows and columns read from a data source as the platform's
// table views read theirs: the number of rows, and each cell's value by
// column identifier and row. Text columns show text; check-box columns a
// check box whose click selects the row and calls onCheckBoxClicked (the
// data source decides what the click changes); image columns a PNG file's
// picture; pop-up columns a title whose click pops up the column's menu
// (onPopUpChosen follows the user's choice); button columns a button
// (onButtonClicked, when its cell is enabled). Any cell may have a tool tip
// of its own. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform::ui {

struct TableCell {
  std::string text;               // text and pop-up columns
  int state = 0;                  // check boxes: 0 off, 1 on
  bool enabled = true;            // check boxes and buttons
  std::filesystem::path image{};  // image columns: a PNG file; empty for none
  std::string toolTip{};          // shown over the cell; empty for none
};

class TableDataSource {
 public:
  virtual ~TableDataSource() = default;
  virtual int numberOfRows() = 0;
  virtual TableCell objectValue(const std::string& column, int row) = 0;
};

class TableView {
 public:
  virtual ~TableView() = default;

  // Borrowed; null empties the table.
  virtual void setDataSource(TableDataSource* source) = 0;
  // Reads the rows again; the selected row stays selected while it exists.
  virtual void reloadData() = 0;
  virtual int numberOfRows() const = 0;
  // The cell as shown.
  virtual TableCell cell(const std::string& column, int row) const = 0;
  // -1 for none.
  virtual int selectedRow() const = 0;
  // Selects the row alone and scrolls it into view (-1 clears); calls
  // onSelectionChanged.
  virtual void selectRow(int row) = 0;
  // The tool tip over the cell: its own; else, where the table shows the
  // texts its columns cut off, a text cell's text when the cell's natural
  // width exceeds its column's width. Empty for none.
  virtual std::string toolTipForCell(const std::string& column, int row) const = 0;
  // Off at first.
  virtual void setToolTipsWhereCut(bool shows) = 0;

  // The user changed the selection.
  std::function<void()> onSelectionChanged;
  // The user clicked a check box; its row is selected first.
  std::function<void(const std::string& column, int row)> onCheckBoxClicked;
  // The user double-clicked a row or pressed Return on it (the table's double
  // action); its row is selected first.
  std::function<void(int row)> onDoubleAction;
  // The user chose item `item` (from 0) of a pop-up cell's menu.
  std::function<void(const std::string& column, int row, int item)> onPopUpChosen;
  // The user clicked an enabled button cell.
  std::function<void(const std::string& column, int row)> onButtonClicked;
};

}  // namespace platform::ui

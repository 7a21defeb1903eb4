// The recording backend's table: rows read from the data source on each
// reload, the selection kept while its row exists. Tests act as the user:
// click a row or a check box.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"

namespace platform::ui {

class FakeWindow;

class FakeTableView final : public TableView {
 public:
  FakeTableView(FakeWindow& window, std::string identifier, std::vector<TableColumn> columns);

  void setDataSource(TableDataSource* source) override;
  void reloadData() override;
  int numberOfRows() const override { return static_cast<int>(rows_.size()); }
  TableCell cell(const std::string& column, int row) const override;
  int selectedRow() const override { return selected_; }
  void selectRow(int row) override;
  std::string toolTipForCell(const std::string& column, int row) const override;
  void setToolTipsWhereCut(bool shows) override { tipsWhereCut_ = shows; }

  // Text cells are as wide as their text in 13-point type (FakeTextWidth)
  // and a padding on each side; columns are 200 wide until set.
  static constexpr double kCellPadding = 2;
  double cellWidthForText(const std::string& text) const;
  void setColumnWidth(const std::string& column, double width);

  // Each row as text: "[x] title" for a check box that is on, "[ ]" off; a
  // button as "<Remove>", "<-Remove->" when disabled.
  std::vector<std::string> shownRows() const;
  const std::vector<TableColumn>& columns() const { return columns_; }
  // A pop-up column's menu; empty for other columns.
  std::vector<std::string> menuOf(const std::string& column) const;

  // --- Acting as the user (nothing while the window is blocked) ---
  void clickRow(int row);
  void clickCheckBox(const std::string& column, int row);
  // Selects the row, then the table's double action.
  void doubleClickRow(int row);
  // Chooses an item of a pop-up cell's menu; nothing outside the menu.
  void choosePopUpItem(const std::string& column, int row, int item);
  // Clicks a button cell; nothing when the cell is disabled.
  void clickButton(const std::string& column, int row);

 private:
  FakeWindow& window_;
  std::string identifier_;
  std::vector<TableColumn> columns_;
  const TableColumn* column(const std::string& identifier) const;
  TableDataSource* source_ = nullptr;
  std::vector<std::vector<TableCell>> rows_;  // by row, then column
  int selected_ = -1;
  bool tipsWhereCut_ = false;
  std::vector<double> widths_;  // by column
};

}  // namespace platform::ui

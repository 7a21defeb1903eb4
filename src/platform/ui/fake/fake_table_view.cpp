#include "platform/ui/fake/fake_table_view.h"

#include <utility>

#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_window.h"

namespace platform::ui {

FakeTableView::FakeTableView(FakeWindow& window, std::string identifier, std::vector<TableColumn> columns)
    : window_(window),
      identifier_(std::move(identifier)),
      columns_(std::move(columns)),
      widths_(columns_.size(), 200) {}

void FakeTableView::setDataSource(TableDataSource* source) {
  source_ = source;
  rows_.clear();
  selected_ = -1;
}

void FakeTableView::reloadData() {
  rows_.clear();
  const int count = source_ != nullptr ? source_->numberOfRows() : 0;
  for (int row = 0; row < count; ++row) {
    std::vector<TableCell> cells;
    for (const TableColumn& column : columns_) cells.push_back(source_->objectValue(column.identifier, row));
    rows_.push_back(std::move(cells));
  }
  if (selected_ >= numberOfRows()) selected_ = -1;
  window_.record(identifier_ + " reload " + std::to_string(rows_.size()) + " rows");
}

TableCell FakeTableView::cell(const std::string& column, int row) const {
  if (row < 0 || row >= numberOfRows()) return {};
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].identifier == column) return rows_[static_cast<std::size_t>(row)][i];
  }
  return {};
}

void FakeTableView::selectRow(int row) {
  const int now = row >= 0 && row < numberOfRows() ? row : -1;
  if (now == selected_) return;
  selected_ = now;
  window_.record(identifier_ + " select " + std::to_string(selected_));
  if (onSelectionChanged) onSelectionChanged();
}

std::string FakeTableView::toolTipForCell(const std::string& identifier, int row) const {
  // The GTK table's rule, with text measured as FakeTextWidth measures it.
  const TableCell shown = cell(identifier, row);
  const TableColumn* found = column(identifier);
  if (found == nullptr) return {};
  const bool textColumn = !(found->checkBox || found->image || found->button || found->popUp);
  const bool cut = textColumn && cellWidthForText(shown.text) > widths_[static_cast<std::size_t>(found - columns_.data())];
  if (found->tipWhenCut) return cut ? shown.toolTip : std::string();
  if (!shown.toolTip.empty() || !tipsWhereCut_) return shown.toolTip;
  return cut && !shown.text.empty() ? shown.text : std::string();
}

double FakeTableView::cellWidthForText(const std::string& text) const {
  return FakeTextWidth(text, 13) + 2 * kCellPadding;
}

void FakeTableView::setColumnWidth(const std::string& identifier, double width) {
  if (const TableColumn* found = column(identifier)) widths_[static_cast<std::size_t>(found - columns_.data())] = width;
}

std::vector<std::string> FakeTableView::shownRows() const {
  std::vector<std::string> shown;
  for (const auto& cells : rows_) {
    std::string line;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (!line.empty()) line += ' ';
      const TableCell& cell = cells[i];
      if (columns_[i].checkBox)
        line += cell.state != 0 ? "[x]" : "[ ]";
      else if (columns_[i].image)
        line += cell.image.empty() ? "-" : "<" + cell.image.filename().string() + ">";
      else if (columns_[i].button)
        line += cell.enabled ? "<" + columns_[i].buttonTitle + ">" : "<-" + columns_[i].buttonTitle + "->";
      else
        line += cell.text;
    }
    shown.push_back(line);
  }
  return shown;
}

void FakeTableView::clickRow(int row) {
  if (window_.isBlocked()) return;
  window_.setFocusedControl(identifier_);
  selectRow(row);
}

void FakeTableView::clickCheckBox(const std::string& column, int row) {
  if (window_.isBlocked() || row < 0 || row >= numberOfRows()) return;
  if (!cell(column, row).enabled) return;
  clickRow(row);
  if (onCheckBoxClicked) onCheckBoxClicked(column, row);
}

const TableColumn* FakeTableView::column(const std::string& identifier) const {
  for (const TableColumn& each : columns_)
    if (each.identifier == identifier) return &each;
  return nullptr;
}

std::vector<std::string> FakeTableView::menuOf(const std::string& identifier) const {
  const TableColumn* found = column(identifier);
  return found != nullptr && found->popUp ? found->menu : std::vector<std::string>();
}

void FakeTableView::choosePopUpItem(const std::string& identifier, int row, int item) {
  const TableColumn* found = column(identifier);
  if (window_.isBlocked() || found == nullptr || !found->popUp || row < 0 || row >= numberOfRows()) return;
  if (item < 0 || item >= static_cast<int>(found->menu.size())) return;
  window_.record(identifier_ + " choose " + identifier + " " + std::to_string(row) + " " + std::to_string(item));
  if (onPopUpChosen) onPopUpChosen(identifier, row, item);
}

void FakeTableView::clickButton(const std::string& identifier, int row) {
  const TableColumn* found = column(identifier);
  if (window_.isBlocked() || found == nullptr || !found->button || row < 0 || row >= numberOfRows()) return;
  if (!cell(identifier, row).enabled) return;
  window_.record(identifier_ + " button " + identifier + " " + std::to_string(row));
  if (onButtonClicked) onButtonClicked(identifier, row);
}

void FakeTableView::doubleClickRow(int row) {
  if (window_.isBlocked() || row < 0 || row >= numberOfRows()) return;
  clickRow(row);
  if (onDoubleAction) onDoubleAction(row);
}

}  // namespace platform::ui

#include "platform/ui/fake/fake_outline_view.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/ui/fake/fake_window.h"

namespace platform::ui {

double FakeTextWidth(const std::string& text, double points) {
  std::size_t codePoints = 0;
  for (const char c : text) codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return static_cast<double>(codePoints) * 0.6 * points;
}

FakeOutlineView::FakeOutlineView(FakeWindow& window, std::string identifier)
    : window_(window), identifier_(std::move(identifier)) {}

void FakeOutlineView::setDataSource(OutlineDataSource* source) {
  source_ = source;
  expanded_.clear();
  selected_.clear();
  editing_ = nullptr;
  editorText_.clear();
  rows_.clear();
}

void FakeOutlineView::reloadData() {
  ++reloads_;
  font_ = source_ != nullptr ? source_->cellFont() : CellFont{};
  leftToRight_ = source_ != nullptr && source_->cellsLeftToRight();
  readRows();
  window_.record(identifier_ + " reload " + std::to_string(rows_.size()) + " rows");
}

void FakeOutlineView::readRows() {
  rows_.clear();
  icons_ = false;
  std::unordered_set<OutlineItem> seen;
  if (source_ != nullptr) addRows(nullptr, 0, seen);
  // Items that did not come back are forgotten: their address may be
  // another item's later.
  std::erase_if(expanded_, [&](OutlineItem item) { return !seen.contains(item); });
  std::erase_if(selected_, [&](OutlineItem item) { return rowForItem(item) < 0; });
  std::sort(selected_.begin(), selected_.end(),
            [&](OutlineItem a, OutlineItem b) { return rowForItem(a) < rowForItem(b); });
  // A row read again loses its editor, as GTK's does.
  if (editing_ != nullptr) {
    editing_ = nullptr;
    editorText_.clear();
  }
}

void FakeOutlineView::addRows(OutlineItem parent, int level, std::unordered_set<OutlineItem>& seen) {
  const int count = source_->numberOfChildren(parent);
  for (int i = 0; i < count; ++i) {
    const OutlineItem item = source_->child(i, parent);
    if (item == nullptr) continue;
    seen.insert(item);
    rows_.push_back({item, level, source_->objectValue(item), source_->iconForItem(item)});
    icons_ = icons_ || !rows_.back().icon.empty();
    if (expanded_.contains(item) && source_->isItemExpandable(item)) addRows(item, level + 1, seen);
  }
}

OutlineItem FakeOutlineView::itemAtRow(int row) const {
  return row >= 0 && row < numberOfRows() ? rows_[static_cast<std::size_t>(row)].item : nullptr;
}

int FakeOutlineView::rowForItem(OutlineItem item) const {
  if (item == nullptr) return -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].item == item) return static_cast<int>(i);
  }
  return -1;
}

int FakeOutlineView::levelForRow(int row) const {
  return row >= 0 && row < numberOfRows() ? rows_[static_cast<std::size_t>(row)].level : -1;
}

// Only a shown row opens, as in GTK.
void FakeOutlineView::expandItem(OutlineItem item) {
  if (rowForItem(item) < 0 || !source_->isItemExpandable(item) || expanded_.contains(item)) return;
  expanded_.insert(item);
  readRows();
}

// The rows below close with it, as in GTK.
void FakeOutlineView::collapseItem(OutlineItem item) {
  if (expanded_.erase(item) == 0) return;
  std::set<OutlineItem> under;
  collectUnder(item, under);
  std::erase_if(expanded_, [&](OutlineItem expanded) { return under.contains(expanded); });
  readRows();
}

void FakeOutlineView::collectUnder(OutlineItem item, std::set<OutlineItem>& under) const {
  if (source_ == nullptr) return;
  const int count = source_->numberOfChildren(item);
  for (int i = 0; i < count; ++i) {
    const OutlineItem child = source_->child(i, item);
    if (child == nullptr || !expanded_.contains(child)) continue;
    under.insert(child);
    collectUnder(child, under);
  }
}

int FakeOutlineView::selectedRow() const { return selected_.empty() ? -1 : rowForItem(selected_.front()); }

std::vector<int> FakeOutlineView::selectedRows() const {
  std::vector<int> rows;
  for (OutlineItem item : selected_) rows.push_back(rowForItem(item));
  return rows;
}

void FakeOutlineView::selectRow(int row) { selectRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{}); }

void FakeOutlineView::selectRows(const std::vector<int>& rows) { setSelected(ItemsAtRows(*this, rows)); }

void FakeOutlineView::setSelected(std::vector<OutlineItem> items) {
  if (items == selected_) return;
  selected_ = std::move(items);
  std::string rows;
  for (int row : selectedRows()) rows += (rows.empty() ? "" : ",") + std::to_string(row);
  window_.record(identifier_ + " select " + (rows.empty() ? "-1" : rows));
  if (source_ != nullptr) source_->selectionDidChange();
}

bool FakeOutlineView::editRow(int row) {
  const OutlineItem item = itemAtRow(row);
  if (item == nullptr || source_ == nullptr || !source_->isItemEditable(item)) return false;
  // Editing takes the row alone and the keyboard.
  window_.setFocusedControl(identifier_);
  selectRow(row);
  editing_ = item;
  editorText_ = rows_[static_cast<std::size_t>(row)].text;
  return true;
}

double FakeOutlineView::cellWidthForText(const std::string& text) const {
  const double em = font_.points > 0 ? font_.points : 13;
  return FakeTextWidth(text, em) + (icons_ ? kIconRoom : 0);
}

void FakeOutlineView::setFirstColumnWidth(double width) {
  columnWidth_ = width;
  window_.record(identifier_ + " column width " + std::to_string(static_cast<int>(width)));
}

std::string FakeOutlineView::toolTipForRow(int row) const {
  if (row < 0 || row >= numberOfRows()) return {};
  const Row& shown = rows_[static_cast<std::size_t>(row)];
  const double width = cellWidthForText(shown.text);
  const bool cut = toolTipRule_ == ToolTipRule::kCellWidth
                       ? width > columnWidth_
                       : CellIsTruncated(width, columnWidth_, shown.level, kIndentationPerLevel);
  return cut ? shown.text : std::string();
}

bool FakeOutlineView::hasFocus() const { return window_.focusedControl() == identifier_; }

std::vector<std::string> FakeOutlineView::shownRows() const {
  std::vector<std::string> shown;
  for (const Row& row : rows_) shown.push_back(std::string(static_cast<std::size_t>(row.level) * 2, ' ') + row.text);
  return shown;
}

std::string FakeOutlineView::textAtRow(int row) const {
  return row >= 0 && row < numberOfRows() ? rows_[static_cast<std::size_t>(row)].text : std::string();
}

std::filesystem::path FakeOutlineView::iconAtRow(int row) const {
  return row >= 0 && row < numberOfRows() ? rows_[static_cast<std::size_t>(row)].icon : std::filesystem::path();
}

void FakeOutlineView::click(int row) {
  if (window_.isBlocked()) return;
  window_.setFocusedControl(identifier_);
  if (onMouseDown) onMouseDown();
  selectRow(row);
}

void FakeOutlineView::toggle(int row) {
  if (window_.isBlocked()) return;
  const OutlineItem item = itemAtRow(row);
  if (isItemExpanded(item)) {
    collapseItem(item);
  } else {
    expandItem(item);
  }
}

void FakeOutlineView::doubleClick(int row) {
  if (window_.isBlocked() || itemAtRow(row) == nullptr) return;
  click(row);
  if (onDoubleAction) onDoubleAction(row);
}

std::vector<std::string> FakeOutlineView::rightClick(int row) {
  menu_.clear();
  if (window_.isBlocked() || itemAtRow(row) == nullptr) return {};
  window_.setFocusedControl(identifier_);
  selectRow(row);
  if (menuForRow) menu_ = menuForRow(row);
  std::vector<std::string> titles;
  for (const MenuItem& item : menu_) titles.push_back(item.separator ? "-" : item.title);
  return titles;
}

void FakeOutlineView::controlClick(int row) {
  if (window_.isBlocked() || itemAtRow(row) == nullptr) return;
  if (!multiple_) {
    click(row);
    return;
  }
  window_.setFocusedControl(identifier_);
  if (onMouseDown) onMouseDown();
  std::vector<int> rows = selectedRows();
  if (const auto found = std::find(rows.begin(), rows.end(), row); found != rows.end())
    rows.erase(found);
  else
    rows.push_back(row);
  selectRows(rows);
}

bool FakeOutlineView::rename(int row, const std::string& text, bool keep) {
  if (window_.isBlocked() || !editRow(row)) return false;
  editorText_ = text;
  const OutlineItem item = std::exchange(editing_, nullptr);
  std::string typed = std::exchange(editorText_, {});
  window_.setFocusedControl(identifier_);
  if (keep) source_->setObjectValue(item, typed);
  return true;
}

bool FakeOutlineView::drag(int from, int to, DropPosition position) {
  const OutlineItem dragged = itemAtRow(from);
  if (window_.isBlocked() || dragged == nullptr || dragType_.empty() || source_ == nullptr) return false;
  if (std::find(selected_.begin(), selected_.end(), dragged) == selected_.end()) click(from);
  if (!source_->writeItems(selected_)) return false;
  const OutlineDrop drop = DropAtRow(*this, *source_, to, position);
  window_.record(identifier_ + " drop " + std::to_string(rowForItem(drop.item)) + " " +
                 std::to_string(drop.childIndex));
  return source_->validateDrop(drop) && source_->acceptDrop(drop);
}

bool FakeOutlineView::chooseMenuItem(const std::string& identifier) {
  // The menu closes with the choice.
  const std::vector<MenuItem> menu = std::exchange(menu_, {});
  for (const MenuItem& item : menu) {
    if (item.separator || item.identifier != identifier) continue;
    if (!item.enabled || !item.action) return false;
    item.action();
    return true;
  }
  return false;
}

}  // namespace platform::ui

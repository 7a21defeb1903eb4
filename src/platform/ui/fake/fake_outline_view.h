// The recording backend's outline: rows read from the data source as the
// GTK outline reads them (top-level items, the children of expanded items),
// expansion and selection kept by item across reloads. Tests act as the
// user: click a row, open or close a row's triangle.
//
// Fixed metrics: text measures 0.6 em a character (the font's size, 13
// points without one); a row's icon takes 20 more while the data source
// gives icons; levels indent by 16; the column and its frame start 200 wide.
// Tool tips measure the text against the column's width less the row's
// indentation.
//
// Rows are renamed in place and dragged as the user does it (rename,
// drag), asking the data source as GTK's outline does.
#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ui/outline_view.h"

namespace platform::ui {

class FakeWindow;

// The width the recording backend gives a text in a font of that size: 0.6
// of the size for each code point.
double FakeTextWidth(const std::string& text, double points);

class FakeOutlineView final : public OutlineView {
 public:
  static constexpr double kIndentationPerLevel = 16;
  static constexpr double kIconRoom = 20;

  FakeOutlineView(FakeWindow& window, std::string identifier);

  void setDataSource(OutlineDataSource* source) override;
  void reloadData() override;
  int numberOfRows() const override { return static_cast<int>(rows_.size()); }
  OutlineItem itemAtRow(int row) const override;
  int rowForItem(OutlineItem item) const override;
  int levelForRow(int row) const override;
  void expandItem(OutlineItem item) override;
  void collapseItem(OutlineItem item) override;
  bool isItemExpanded(OutlineItem item) const override { return expanded_.contains(item); }
  int selectedRow() const override;
  void selectRow(int row) override;
  void setAllowsMultipleSelection(bool allows) override { multiple_ = allows; }
  std::vector<int> selectedRows() const override;
  void selectRows(const std::vector<int>& rows) override;
  bool editRow(int row) override;
  bool isEditing() const override { return editing_ != nullptr; }
  void setDragType(const std::string& type) override { dragType_ = type; }
  std::string toolTipForRow(int row) const override;
  void setToolTipRule(ToolTipRule rule) override { toolTipRule_ = rule; }
  bool hasFocus() const override;
  double indentationPerLevel() const override { return kIndentationPerLevel; }
  double cellWidthForText(const std::string& text) const override;
  double firstColumnWidth() const override { return columnWidth_; }
  void setFirstColumnWidth(double width) override;
  double enclosingWidth() const override { return enclosingWidth_; }

  // --- What the outline shows ---
  // The text of each row, indented two spaces a level.
  std::vector<std::string> shownRows() const;
  std::string textAtRow(int row) const;
  // The row's icon as the data source gave it; empty outside the rows.
  std::filesystem::path iconAtRow(int row) const;
  const CellFont& font() const { return font_; }
  bool leftToRight() const { return leftToRight_; }
  void setColumnWidth(double width) { columnWidth_ = width; }
  void setEnclosingWidth(double width) { enclosingWidth_ = width; }
  // How many times the data source was read whole.
  int reloads() const { return reloads_; }

  // --- Acting as the user (nothing while the window is blocked) ---
  // A click on a row: the focus, onMouseDown, then the selection.
  void click(int row);
  // A click on the row's triangle.
  void toggle(int row);
  // A double click on a row: the click, then the double action.
  void doubleClick(int row);
  // A right click on a row: it is selected, and the titles of the menu's
  // items come back (none when no menu opens).
  std::vector<std::string> rightClick(int row);
  // Chooses the item of the menu the last right click opened; false when
  // there is no such enabled item.
  bool chooseMenuItem(const std::string& identifier);
  // A click with Control held: the row joins the selection or leaves it
  // (alone, as a click, when several rows may not be selected).
  void controlClick(int row);
  // The row's text in place, as the user types it: the edit begins (false
  // when it cannot), the text replaces the row's, and Return keeps it or
  // Escape drops it.
  bool rename(int row, const std::string& text, bool keep = true);
  // The text being edited; empty when no edit is open.
  const std::string& editorText() const { return editorText_; }
  // A drag of row `from` (with the other selected rows when it is one of
  // them; else it is selected alone first) dropped at `to` (-1: below the
  // rows). True when the data source accepted the drop; false too when
  // the outline takes no drags, the data source refused the drag or the
  // place.
  bool drag(int from, int to, DropPosition position);
  const std::string& dragType() const { return dragType_; }

 private:
  struct Row {
    OutlineItem item;
    int level;
    std::string text;
    std::filesystem::path icon;
  };
  // Reads the shown rows again from the data source.
  void readRows();
  void addRows(OutlineItem parent, int level, std::unordered_set<OutlineItem>& seen);
  // Selects the items (row order kept) and tells the data source when
  // that changed.
  void setSelected(std::vector<OutlineItem> items);
  // The expanded items below `item`.
  void collectUnder(OutlineItem item, std::set<OutlineItem>& under) const;

  FakeWindow& window_;
  std::string identifier_;
  OutlineDataSource* source_ = nullptr;
  std::vector<Row> rows_;
  std::set<OutlineItem> expanded_;
  // In row order.
  std::vector<OutlineItem> selected_;
  bool multiple_ = false;
  OutlineItem editing_ = nullptr;
  std::string editorText_;
  std::string dragType_;
  CellFont font_;
  bool leftToRight_ = false;
  double columnWidth_ = 200;
  ToolTipRule toolTipRule_ = ToolTipRule::kMarginAndIndentation;
  double enclosingWidth_ = 200;
  bool icons_ = false;
  std::vector<MenuItem> menu_;
  int reloads_ = 0;
};

}  // namespace platform::ui

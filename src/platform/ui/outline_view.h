// An outline of rows with their children, read from a data source as the
// platform's outline views read theirs: the widget asks for the children of
// an item (null: the root) and each child's text, and reports selections
// back. Items are the data source's own pointers, compared by address: an
// item must stay the same pointer for as long as its entry exists, so that
// a reload keeps which rows are expanded and selected. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/layout.h"

namespace platform::ui {

using OutlineItem = const void*;
class OutlineView;

// The font of an outline's or table's cells; an empty family keeps the
// widget's own. A family the system lacks becomes its sans font.
struct CellFont {
  std::string family;
  double points = 0;
};

// Where dragged rows would land, as the data source hears it: among the
// children of `item` (null: the top level) before the child at
// `childIndex`, or onto the item itself with -1.
struct OutlineDrop {
  OutlineItem item = nullptr;
  int childIndex = -1;
  friend bool operator==(const OutlineDrop&, const OutlineDrop&) = default;
};

// Where over a shown row the pointer drops: in its upper quarter, its lower
// quarter, or its middle.
enum class DropPosition { kBefore, kAfter, kOnto };

class OutlineDataSource {
 public:
  virtual ~OutlineDataSource() = default;
  virtual int numberOfChildren(OutlineItem item) = 0;
  virtual bool isItemExpandable(OutlineItem item) = 0;
  // Null when there is no such child.
  virtual OutlineItem child(int index, OutlineItem item) = 0;
  // The text of the item's cell.
  virtual std::string objectValue(OutlineItem item) = 0;
  // The picture shown before the item's text (a PNG); empty for none.
  virtual std::filesystem::path iconForItem(OutlineItem /*item*/) { return {}; }
  virtual CellFont cellFont() { return {}; }
  // Cells laid out left to right whatever the text or the desktop's
  // direction; false follows them.
  virtual bool cellsLeftToRight() { return false; }
  // The selection changed, by the user or by selectRow.
  virtual void selectionDidChange() {}

  // --- Renaming in place ---
  virtual bool isItemEditable(OutlineItem /*item*/) { return false; }
  // The user ended an edit with this text (not when the edit was
  // cancelled).
  virtual void setObjectValue(OutlineItem /*item*/, const std::string& /*text*/) {}

  // --- Drags within the outline (see OutlineView::setDragType) ---
  // A drag takes these rows' items, in row order; false refuses it.
  virtual bool writeItems(const std::vector<OutlineItem>& /*items*/) { return false; }
  // Whether the dragged items may land there.
  virtual bool validateDrop(const OutlineDrop& /*drop*/) { return false; }
  // They were dropped there; false when nothing was done.
  virtual bool acceptDrop(const OutlineDrop& /*drop*/) { return false; }
};

// Whether a cell's text is cut off: the text's width plus a margin of 10
// exceeds the column's width less the row's indentation.
// What a drop at a shown row asks of the data source: before or after the
// row among its siblings, after an open row with children first among
// them, onto the row as -1; below the rows (row -1) onto nothing.
OutlineDrop DropAtRow(const OutlineView& view, OutlineDataSource& source, int row, DropPosition position);
// The items of the rows in row order, each once, rows outside the outline
// left out.
std::vector<OutlineItem> ItemsAtRows(const OutlineView& view, std::vector<int> rows);

inline bool CellIsTruncated(double textWidth, double columnWidth, int level, double indentationPerLevel) {
  return textWidth + 10 > columnWidth - level * indentationPerLevel;
}

// How an outline judges a cell cut off, for its tool tip.
enum class ToolTipRule {
  kMarginAndIndentation,  // as CellIsTruncated
  kCellWidth,             // the cell's natural width exceeds the column's
};

class OutlineView {
 public:
  virtual ~OutlineView() = default;

  // Borrowed; null empties the outline.
  virtual void setDataSource(OutlineDataSource* source) = 0;
  // Reads the rows again. Items that come back keep their expansion and
  // selection; no selection change is reported for that.
  virtual void reloadData() = 0;

  // Rows as shown: top-level items and the children of expanded ones.
  virtual int numberOfRows() const = 0;
  // Null outside the rows.
  virtual OutlineItem itemAtRow(int row) const = 0;
  // -1 when the item is not shown (under a collapsed parent, or unknown).
  virtual int rowForItem(OutlineItem item) const = 0;
  // The row's depth: 0 for top-level items.
  virtual int levelForRow(int row) const = 0;
  // Opens a shown row; a row under a collapsed parent stays as it is.
  virtual void expandItem(OutlineItem item) = 0;
  // Closes the row and the open rows below it.
  virtual void collapseItem(OutlineItem item) = 0;
  virtual bool isItemExpanded(OutlineItem item) const = 0;

  // -1 for none; with several rows selected, the first.
  virtual int selectedRow() const = 0;
  // Selects the row alone and scrolls it into view (-1 clears); the data
  // source hears of the change.
  virtual void selectRow(int row) = 0;
  // Off at first: a click selects its row alone. On, Control and Shift
  // clicks add rows to the selection.
  virtual void setAllowsMultipleSelection(bool allows) = 0;
  // The selected rows in row order.
  virtual std::vector<int> selectedRows() const = 0;
  // Selects these rows (rows outside the outline are left out); the data
  // source hears of a change once.
  virtual void selectRows(const std::vector<int>& rows) = 0;

  // Opens the row's text for editing in place, when the data source lets
  // it be edited: Return keeps the text (setObjectValue), Escape drops it,
  // and the outline keeps the keyboard either way. False when it cannot.
  virtual bool editRow(int row) = 0;
  virtual bool isEditing() const = 0;

  // Lets the user drag rows within the outline under an in-process data
  // type of this name, asking the data source (writeItems, validateDrop,
  // acceptDrop); empty turns drags off, as they start.
  virtual void setDragType(const std::string& type) = 0;

  // The full text of the row's cell where the column cuts it off; empty
  // where it shows whole.
  virtual std::string toolTipForRow(int row) const = 0;
  // kMarginAndIndentation at first.
  virtual void setToolTipRule(ToolTipRule rule) = 0;
  // Whether the outline has its window's keyboard focus (is its first
  // responder), whether or not the window is key.
  virtual bool hasFocus() const = 0;

  // --- Widths, in points ---
  // How far each level is indented beyond the one above it.
  virtual double indentationPerLevel() const = 0;
  // The width a cell needs to show `text` whole in the outline's font: the
  // text, the row's icon and the cell's padding.
  virtual double cellWidthForText(const std::string& text) const = 0;
  virtual double firstColumnWidth() const = 0;
  // Wider than the frame, the outline scrolls sideways.
  virtual void setFirstColumnWidth(double width) = 0;
  // The width of the frame the outline scrolls in.
  virtual double enclosingWidth() const = 0;

  // A press of the left button on the outline, before it handles it.
  std::function<void()> onMouseDown;
  // The user double-clicked a row or pressed Return on it; the row is
  // selected first.
  std::function<void(int row)> onDoubleAction;
  // The items of the menu a right click (or the menu key) opens on a row,
  // the row selected first; no items, no menu.
  std::function<std::vector<MenuItem>(int row)> menuForRow;
};

}  // namespace platform::ui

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

// The font of an outline's or table's cells; an empty family keeps the
// widget's own. A family the system lacks becomes its sans font.
struct CellFont {
  std::string family;
  double points = 0;
};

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
};

// Whether a cell's text is cut off: the text's width plus a margin of 10
// exceeds the column's width less the row's indentation.
inline bool CellIsTruncated(double textWidth, double columnWidth, int level, double indentationPerLevel) {
  return textWidth + 10 > columnWidth - level * indentationPerLevel;
}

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

  // -1 for none.
  virtual int selectedRow() const = 0;
  // Selects the row alone and scrolls it into view (-1 clears); the data
  // source hears of the change.
  virtual void selectRow(int row) = 0;

  // The full text of the row's cell where the column cuts it off; empty
  // where it shows whole.
  virtual std::string toolTipForRow(int row) const = 0;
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

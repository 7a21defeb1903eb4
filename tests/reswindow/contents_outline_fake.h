// A recording outline widget for the contents outline's tests: rows as a
// tree view shows them (top-level items, and the children of expanded
// ones); a selection is reported back at once, as the widget does.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "reswindow/contents_outline.h"

namespace reswindow_testing {

class FakeOutline final : public reswindow::ContentsOutlineView {
 public:
  explicit FakeOutline(reswindow::ContentsOutline& outline) : outline_(outline) {}
  std::vector<const reswindow::ContentsItem*> rows() const {
    std::vector<const reswindow::ContentsItem*> out;
    addRows(nullptr, out);
    return out;
  }
  int rowForItem(const reswindow::ContentsItem* item) const override {
    const std::vector<const reswindow::ContentsItem*> shown = rows();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == item) return static_cast<int>(i);
    }
    return -1;
  }
  void expandItem(const reswindow::ContentsItem* item) override { expanded.insert(item); }
  void selectRow(int row) override {
    selected = row;
    outline_.selectionDidChange(rows().at(static_cast<std::size_t>(row)));
  }
  // The user clicks a row.
  void pick(int row) { selectRow(row); }

  std::set<const reswindow::ContentsItem*> expanded;
  int selected = -1;

 private:
  void addRows(const reswindow::ContentsItem* parent, std::vector<const reswindow::ContentsItem*>& out) const {
    for (int i = 0; i < outline_.numberOfChildren(parent); ++i) {
      const reswindow::ContentsItem* item = outline_.child(i, parent);
      out.push_back(item);
      if (expanded.contains(item)) addRows(item, out);
    }
  }
  reswindow::ContentsOutline& outline_;
};

}  // namespace reswindow_testing

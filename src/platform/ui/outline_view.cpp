#include "platform/ui/outline_view.h"

#include <algorithm>

namespace platform::ui {

OutlineDrop DropAtRow(const OutlineView& view, OutlineDataSource& source, int row, DropPosition position) {
  const OutlineItem item = view.itemAtRow(row);
  if (item == nullptr) return {};
  if (position == DropPosition::kOnto) return {item, -1};
  if (position == DropPosition::kAfter && view.isItemExpanded(item) && source.numberOfChildren(item) > 0)
    return {item, 0};
  // The parent is the nearest row above one level up.
  const int level = view.levelForRow(row);
  OutlineItem parent = nullptr;
  for (int above = row - 1; above >= 0 && level > 0; --above) {
    if (view.levelForRow(above) == level - 1) {
      parent = view.itemAtRow(above);
      break;
    }
  }
  const int count = source.numberOfChildren(parent);
  for (int index = 0; index < count; ++index) {
    if (source.child(index, parent) == item) return {parent, position == DropPosition::kAfter ? index + 1 : index};
  }
  return {};
}

std::vector<OutlineItem> ItemsAtRows(const OutlineView& view, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<OutlineItem> items;
  for (int row : rows) {
    if (OutlineItem item = view.itemAtRow(row)) items.push_back(item);
  }
  return items;
}

}  // namespace platform::ui

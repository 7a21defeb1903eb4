// The back and forward history of one resource window. Entries are places:
// the descriptive title and the position string of each, newest first; one
// of them is the place shown now. A navigation that records history pushes
// the place it leaves (a copy that becomes the current entry), moves, and
// then overwrites the current entry with the place it reached.
//
// The Back menu lists the older entries nearest first, tagged 9000 + index;
// the Forward menu the newer ones, nearest first, tagged the same way. The
// submenus of the toolbar's text-only forms list the same titles untagged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reswindow/navigation/menu_entries.h"

namespace reswindow {

// A place; either part may be missing when the window had none to give.
struct HistoryPlace {
  std::optional<std::string> title;
  std::optional<std::string> position;
  bool operator==(const HistoryPlace&) const = default;
};

class NavigationHistory {
 public:
  static constexpr int kMenuTagBase = 9000;

  // A new history holding only `place`.
  void clear(HistoryPlace place);
  // Drops the entries newer than the current one and inserts `place` as the
  // newest, current entry.
  void push(HistoryPlace place);
  // The current entry becomes `place`; nothing on an empty history.
  void updateCurrent(HistoryPlace place);

  bool canGoBack() const { return current_ + 1 < entries_.size(); }
  bool canGoForward() const { return current_ > 0 && !entries_.empty(); }

  // One step back or forward, or to the entry that a history menu item's tag
  // names (a tag of 9000 or more). The index of the entry now current; none
  // when nothing moved (at the end, or a tag naming no entry).
  std::optional<std::size_t> back(int tag = -1);
  std::optional<std::size_t> forward(int tag = -1);
  // Makes `index` current again (a move that could not be made).
  void restore(std::size_t index);

  std::size_t size() const { return entries_.size(); }
  std::size_t current() const { return current_; }
  const std::vector<HistoryPlace>& entries() const { return entries_; }
  const HistoryPlace& entry(std::size_t index) const { return entries_.at(index); }

  MenuEntries backMenu() const;
  MenuEntries forwardMenu() const;
  // The text-only forms' submenus: the same titles, tag 0.
  MenuEntries backSubmenu() const;
  MenuEntries forwardSubmenu() const;

 private:
  std::optional<std::size_t> stepTo(int tag, std::ptrdiff_t step);
  MenuEntry itemFor(std::size_t index, bool tagged) const;

  std::vector<HistoryPlace> entries_;
  std::size_t current_ = 0;
};

}  // namespace reswindow

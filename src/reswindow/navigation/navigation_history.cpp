/*
 * Keeps the visited places in one list, newest at index 0, with an index marking the place shown.
 * Going back raises that index and going forward lowers it; the entries themselves change only
 * when a place is pushed or overwritten or the history is cleared. The menus are computed from the
 * list on demand, and their tags lead back into it through stepTo.
 */
#include "reswindow/navigation/navigation_history.h"

#include <utility>

namespace reswindow {

void NavigationHistory::clear(HistoryPlace place) {
  entries_.clear();
  current_ = 0;
  push(std::move(place));
}

void NavigationHistory::push(HistoryPlace place) {
  if (current_ > 0) {
    // With D, C, B, A and B current (index 2), D and C are dropped; pushing X then leaves X, B, A
    // with X current.
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(current_));
    current_ = 0;
  }
  entries_.insert(entries_.begin(), std::move(place));
}

void NavigationHistory::updateCurrent(HistoryPlace place) {
  if (current_ < entries_.size()) entries_[current_] = std::move(place);
}

std::optional<std::size_t> NavigationHistory::back(int tag) {
  if (!canGoBack()) return std::nullopt;
  return stepTo(tag, 1);
}

std::optional<std::size_t> NavigationHistory::forward(int tag) {
  if (!canGoForward()) return std::nullopt;
  return stepTo(tag, -1);
}

std::optional<std::size_t> NavigationHistory::stepTo(int tag, std::ptrdiff_t step) {
  // A step of -1 becomes the largest unsigned value, and the sum wraps round to one less: 2 gives
  // 1. The callers' checks keep the result inside the list.
  std::size_t target = current_ + static_cast<std::size_t>(step);
  // The tag is an absolute index whichever direction was asked for: 9003 makes entry 3 current.
  // Smaller tags, the default -1 among them, keep the single step.
  if (tag >= kMenuTagBase) {
    // A menu built before the history changed may name an entry that is gone.
    target = static_cast<std::size_t>(tag - kMenuTagBase);
    if (target >= entries_.size()) return std::nullopt;
  }
  current_ = target;
  return current_;
}

void NavigationHistory::restore(std::size_t index) {
  if (index < entries_.size()) current_ = index;
}

MenuEntry NavigationHistory::itemFor(std::size_t index, bool tagged) const {
  // An entry recorded without a title is listed with an empty one.
  return MenuEntry{entries_[index].title.value_or(std::string()),
                   tagged ? kMenuTagBase + static_cast<int>(index) : 0, false};
}

MenuEntries NavigationHistory::backMenu() const {
  MenuEntries items;
  for (std::size_t i = current_ + 1; i < entries_.size(); ++i) items.push_back(itemFor(i, true));
  return items;
}

MenuEntries NavigationHistory::forwardMenu() const {
  MenuEntries items;
  // The test comes before the decrement takes effect in the body, so from current 3 the loop
  // visits 2, 1, 0 and an unsigned index still ends properly.
  for (std::size_t i = current_; i-- > 0;) items.push_back(itemFor(i, true));
  return items;
}

MenuEntries NavigationHistory::backSubmenu() const {
  MenuEntries items = backMenu();
  for (MenuEntry& item : items) item.tag = 0;
  return items;
}

MenuEntries NavigationHistory::forwardSubmenu() const {
  MenuEntries items = forwardMenu();
  for (MenuEntry& item : items) item.tag = 0;
  return items;
}

}  // namespace reswindow

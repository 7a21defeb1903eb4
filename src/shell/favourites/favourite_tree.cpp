/*
 * Carries out the structural changes to the favourites tree, whose entries are shared pointers
 * compared by identity, so equal titles do not confuse them. Removal is the base: it records each
 * entry's parent and index, and restoring replays those records backwards. A move is a removal
 * followed by an insertion, and its undo takes the inserted block out and restores the records. A
 * null parent stands for the top level throughout.
 */
#include "shell/favourites/favourite_tree.h"

#include <algorithm>

namespace shell {

namespace {

bool contains(const FavouriteList& list, const FavouriteRef& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Removal inside one list, then (while entries remain) inside the folders
// left in it, in order.
void removeFrom(FavouriteList& list, const FavouriteRef& parent, FavouriteList& toRemove,
                std::vector<FavouriteRemoval>& records) {
  // After an erase the index stays put, as the next entry has moved into its place. Records
  // therefore hold positions at the moment of removal: taking A and B out of A, B, C records 0 and
  // 0.
  for (std::size_t index = 0; index < list.size() && !toRemove.empty();) {
    const auto found = std::find(toRemove.begin(), toRemove.end(), list[index]);
    if (found == toRemove.end()) {
      ++index;
      continue;
    }
    records.push_back({list[index], parent, index});
    toRemove.erase(found);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Folders already removed are not entered, so their contents stay inside them and get no records
  // of their own.
  for (const FavouriteRef& entry : list) {
    if (toRemove.empty()) return;
    if (entry->items && !entry->items->empty()) removeFrom(*entry->items, entry, toRemove, records);
  }
}

// Searches the whole list before going into its folders. The result is the containing folder, null
// at the top level, and the index in it; no value means the entry was not found.
std::optional<std::pair<FavouriteRef, std::size_t>> findIn(const FavouriteList& list, const FavouriteRef& parent,
                                                           const FavouriteRef& entry) {
  for (std::size_t index = 0; index < list.size(); ++index)
    if (list[index] == entry) return std::pair{parent, index};
  for (const FavouriteRef& child : list)
    if (child->items)
      if (auto place = findIn(*child->items, child, entry)) return place;
  return std::nullopt;
}

}  // namespace

// For " John 3:16\n" the first kept character is at 1 and the last at 9, giving a length of 9.
// Text of blanks alone returns early, as it has no such positions.
std::string trimmedTitle(const std::string& text) {
  constexpr const char* kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

FavouriteRef FavouriteEntry::favourite(std::string title, std::string command) {
  auto entry = std::make_shared<FavouriteEntry>();
  entry->title = std::move(title);
  entry->command = std::move(command);
  return entry;
}

// The list is set even when empty, which lets listOf tell an empty folder from a favourite.
FavouriteRef FavouriteEntry::folder(std::string title, FavouriteList items) {
  auto entry = std::make_shared<FavouriteEntry>();
  entry->title = std::move(title);
  entry->items = std::move(items);
  return entry;
}

// Null and entries without a list both give the top level. The reference is to the live list, so
// changes through it edit the tree.
FavouriteList& FavouriteTree::listOf(const FavouriteRef& folder) {
  return folder && folder->items ? *folder->items : root_;
}

// Takes its own copy of the list because removeFrom strikes off each entry it finds; entries not
// in the tree leave no record.
std::vector<FavouriteRemoval> FavouriteTree::removeItems(FavouriteList items) {
  std::vector<FavouriteRemoval> records;
  removeFrom(root_, nullptr, items, records);
  return records;
}

// Goes backwards because each index assumes that the earlier removals have happened: with A and B
// both recorded at 0, B goes in first and A then lands before it.
void FavouriteTree::restoreDeletedItems(const std::vector<FavouriteRemoval>& records) {
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    FavouriteList& list = listOf(record->parent);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(record->index, list.size())), record->item);
  }
}

FavouriteMove FavouriteTree::moveItems(const FavouriteList& items, const FavouriteRef& parent, std::size_t index) {
  FavouriteMove move;
  move.originalMoveItems = items;
  move.parentItem = parent;
  move.destinationIndex = index;
  // Checked before anything is removed: a folder moved into itself or its own contents would take
  // the target list out of the tree with it.
  for (const FavouriteRef& item : items)
    if (parent && (item == parent || isBelow(parent, item))) return move;
  FavouriteList& target = listOf(parent);
  index = std::min(index, target.size());
  // The index counts rows before the removal, so each moved entry above it lowers it by one.
  // Moving A in A, B, C to index 2 inserts at 1 and gives B, A, C.
  std::size_t lowered = index;
  for (std::size_t at = 0; at < index; ++at)
    if (contains(items, target[at])) --lowered;
  move.deletedItems = removeItems(items);
  move.actualDestinationIndex = lowered;
  // The entries that were found go in, in their row order.
  FavouriteList moved;
  for (const FavouriteRef& item : items)
    if (std::any_of(move.deletedItems.begin(), move.deletedItems.end(),
                    [&](const FavouriteRemoval& record) { return record.item == item; }))
      moved.push_back(item);
  // Inserting back to front at one fixed position leaves the entries in their original order.
  for (auto item = moved.rbegin(); item != moved.rend(); ++item)
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(lowered), *item);
  move.nItemsToMove = moved.size();
  return move;
}

// Removes by position and count, so the target list must be as the move left it; the undo history
// ensures this by running groups in reverse order. The entries come out first, because the
// recorded indexes apply to the lists without them.
void FavouriteTree::undoMoveItems(const FavouriteMove& move) {
  FavouriteList& target = listOf(move.parentItem);
  const std::size_t from = std::min(move.actualDestinationIndex, target.size());
  const std::size_t count = std::min(move.nItemsToMove, target.size() - from);
  target.erase(target.begin() + static_cast<std::ptrdiff_t>(from),
               target.begin() + static_cast<std::ptrdiff_t>(from + count));
  restoreDeletedItems(move.deletedItems);
}

// Searches to any depth; a folder does not count as below itself.
bool FavouriteTree::isBelow(const FavouriteRef& entry, const FavouriteRef& folder) {
  if (!folder || !folder->items) return false;
  for (const FavouriteRef& child : *folder->items)
    if (child == entry || isBelow(entry, child)) return true;
  return false;
}

std::optional<std::pair<FavouriteRef, std::size_t>> FavouriteTree::placeOf(const FavouriteRef& entry) const {
  return findIn(root_, nullptr, entry);
}

// Picks only direct subfolders. The result is a separate list of shared entries, so adding to it
// or erasing from it leaves the tree alone.
FavouriteList FavouriteTree::folderItems(const FavouriteList& list) {
  FavouriteList folders;
  for (const FavouriteRef& entry : list)
    if (entry->isFolder()) folders.push_back(entry);
  return folders;
}

}  // namespace shell

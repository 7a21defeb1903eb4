/*
 * Applies edits to the favourites tree and keeps their inverses on two stacks. Running a group
 * changes the tree and returns the group that reverses the change, so undo and redo run the top of
 * one stack and push the result on the other. Remove pairs with restore, move with undo-move and
 * insert with take, while a title change is its own inverse. Groups hold entries by shared
 * pointer, which keeps a deleted entry alive while the history refers to it.
 */
#include "shell/favourites/favourite_edits.h"

#include <algorithm>
#include <utility>

namespace shell {

namespace {

constexpr const char* kChangeTitle = "Change Title";
constexpr const char* kDeleteFavorites = "Delete Favorites";
constexpr const char* kMoveFavorites = "Move Favorites";
constexpr const char* kNewFolder = "New Folder";

}  // namespace

void FavouriteEdits::clear() {
  undo_.clear();
  redo_.clear();
  edited_ = false;
}

// The redo stack must go, because its groups hold positions in a tree that this edit has just
// changed. Undoing does not reset the edited flag; only clear does.
void FavouriteEdits::record(Group inverse) {
  undo_.push_back(std::move(inverse));
  redo_.clear();
  edited_ = true;
}

void FavouriteEdits::undo() {
  if (undo_.empty()) return;
  Group group = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(group.run());
}

void FavouriteEdits::redo() {
  if (redo_.empty()) return;
  Group group = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(group.run());
}

// Runs the forward group at once and records what it returns: retitling "Songs" to "Psalms"
// records a group that puts "Songs" back.
bool FavouriteEdits::setTitle(const FavouriteRef& entry, const std::string& title) {
  std::string trimmed = trimmedTitle(title);
  if (!entry || trimmed.empty()) return false;
  record(titleGroup(entry, std::move(trimmed)).run());
  return true;
}

void FavouriteEdits::removeItems(const FavouriteList& items) { record(removeGroup(items).run()); }

// Moves directly instead of running a moveGroup, because the caller needs the details of the move;
// the inverse recorded is the same.
FavouriteMove FavouriteEdits::moveItems(const FavouriteList& items, const FavouriteRef& parent, std::size_t index) {
  FavouriteMove move = tree_.moveItems(items, parent, index);
  // A refused move (into itself) changed nothing and is no edit.
  if (move.nItemsToMove > 0) record(undoMoveGroup(move));
  return move;
}

void FavouriteEdits::insertNewFolder(const FavouriteRef& folder, const FavouriteRef& parent, std::size_t index) {
  if (!folder) return;
  record(insertFolderGroup(folder, parent, index).run());
}

// Anywhere but on a folder, a drop needs a position between rows, so -1 is refused. A folder
// refuses itself and any dragged folder that contains it.
bool FavouriteEdits::validateDrop(const FavouriteList& dragged, const FavouriteRef& proposed, int childIndex) {
  if (!proposed || !proposed->isFolder()) return childIndex >= 0;
  return std::none_of(dragged.begin(), dragged.end(), [&](const FavouriteRef& item) {
    return item == proposed || FavouriteTree::isBelow(proposed, item);
  });
}

// Looks only at earlier rows for a containing folder, so the dragged rows must come in outline
// order, folder before contents. Dragging folder F and then its child moves F alone.
FavouriteMove FavouriteEdits::acceptDrop(const FavouriteList& dragged, const FavouriteRef& proposed, int childIndex) {
  FavouriteList moving;
  for (std::size_t at = 0; at < dragged.size(); ++at) {
    const bool inside = std::any_of(dragged.begin(), dragged.begin() + static_cast<std::ptrdiff_t>(at),
                                    [&](const FavouriteRef& earlier) { return FavouriteTree::isBelow(dragged[at], earlier); });
    if (!inside) moving.push_back(dragged[at]);
  }
  // A target that is not a folder means the top level, and -1 becomes index 0.
  const FavouriteRef parent = proposed && proposed->isFolder() ? proposed : nullptr;
  return moveItems(moving, parent, childIndex < 0 ? 0 : static_cast<std::size_t>(childIndex));
}

FavouriteEdits::Group FavouriteEdits::titleGroup(FavouriteRef entry, std::string title) {
  return {kChangeTitle, [this, entry, title]() mutable {
            std::string old = std::exchange(entry->title, title);
            return titleGroup(entry, std::move(old));
          }};
}

// The removal runs first and its records go to the restoring group, so every redo notes the
// positions afresh.
FavouriteEdits::Group FavouriteEdits::removeGroup(FavouriteList items) {
  return {kDeleteFavorites, [this, items] { return restoreGroup(tree_.removeItems(items), items); }};
}

FavouriteEdits::Group FavouriteEdits::restoreGroup(std::vector<FavouriteRemoval> records, FavouriteList items) {
  return {kDeleteFavorites, [this, records, items] {
            tree_.restoreDeletedItems(records);
            return removeGroup(items);
          }};
}

FavouriteEdits::Group FavouriteEdits::moveGroup(FavouriteList items, FavouriteRef parent, std::size_t index) {
  return {kMoveFavorites, [this, items, parent, index] { return undoMoveGroup(tree_.moveItems(items, parent, index)); }};
}

// The redo gets the index as first requested, not the lowered one: after the undo the entries are
// back in their old rows, and moveItems lowers it again.
FavouriteEdits::Group FavouriteEdits::undoMoveGroup(FavouriteMove move) {
  return {kMoveFavorites, [this, move] {
            tree_.undoMoveItems(move);
            return moveGroup(move.originalMoveItems, move.parentItem, move.destinationIndex);
          }};
}

// An index past the end is cut to the list's size, so the folder goes last; the inverse keeps the
// position actually used.
FavouriteEdits::Group FavouriteEdits::insertFolderGroup(FavouriteRef folder, FavouriteRef parent, std::size_t index) {
  return {kNewFolder, [this, folder, parent, index] {
            FavouriteList& list = tree_.listOf(parent);
            const std::size_t at = std::min(index, list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), folder);
            return takeFolderGroup(folder, parent, at);
          }};
}

// Looks for the folder by identity, since its position may differ from the index; the index serves
// only to put it back.
FavouriteEdits::Group FavouriteEdits::takeFolderGroup(FavouriteRef folder, FavouriteRef parent, std::size_t index) {
  return {kNewFolder, [this, folder, parent, index] {
            FavouriteList& list = tree_.listOf(parent);
            const auto found = std::find(list.begin(), list.end(), folder);
            if (found != list.end()) list.erase(found);
            return insertFolderGroup(folder, parent, index);
          }};
}

}  // namespace shell

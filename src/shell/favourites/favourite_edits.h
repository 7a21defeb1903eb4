// The Organize Favorites dialog's edits: each one undo group on a history
// of its own, holding its inverse and its action name ("Change Title",
// "Delete Favorites", "Move Favorites", "New Folder"), and the rules of
// dragging rows within the outline. The history lasts one run of the dialog
// (`clear` at each opening); `edited` tells whether the run changed the
// tree, so the dialog saves only then.
//
//   FavouriteEdits edits(tree);
//   edits.moveItems({entry}, folder, 0);
//   edits.undo();  // "Move Favorites"
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "shell/favourites/favourite_tree.h"

namespace shell {

class FavouriteEdits {
 public:
  explicit FavouriteEdits(FavouriteTree& tree) : tree_(tree) {}

  // Empties both stacks and clears `edited`.
  void clear();
  bool edited() const { return edited_; }
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // The name of the group Undo or Redo would run; empty for none.
  std::string undoActionName() const { return undo_.empty() ? std::string() : undo_.back().name; }
  std::string redoActionName() const { return redo_.empty() ? std::string() : redo_.back().name; }
  void undo();
  void redo();

  // The title trimmed of blanks and newlines; an empty result changes
  // nothing (false).
  bool setTitle(const FavouriteRef& entry, const std::string& title);
  void removeItems(const FavouriteList& items);
  FavouriteMove moveItems(const FavouriteList& items, const FavouriteRef& parent, std::size_t index);
  // Puts the folder into `parent`'s list (null: the top level) at `index`;
  // undo takes that very entry out again and redo puts it back, so later
  // edits that name it still find it.
  void insertNewFolder(const FavouriteRef& folder, const FavouriteRef& parent, std::size_t index);

  // Whether rows may be dropped on `proposed` (null: the top level) at
  // `childIndex` (-1: onto the row itself).
  static bool validateDrop(const FavouriteList& dragged, const FavouriteRef& proposed, int childIndex);
  // Moves the dragged rows there, less those lying below another dragged
  // row (they travel inside it); a drop onto a folder puts them first.
  FavouriteMove acceptDrop(const FavouriteList& dragged, const FavouriteRef& proposed, int childIndex);

 private:
  // One group: what undoes it (or redoes it), which answers its own
  // inverse.
  struct Group {
    std::string name;
    std::function<Group()> run;
  };
  // Records a forward edit's inverse: it goes on the undo stack, the redo
  // stack empties.
  void record(Group inverse);

  Group titleGroup(FavouriteRef entry, std::string title);
  Group removeGroup(FavouriteList items);
  Group restoreGroup(std::vector<FavouriteRemoval> records, FavouriteList items);
  Group moveGroup(FavouriteList items, FavouriteRef parent, std::size_t index);
  Group undoMoveGroup(FavouriteMove move);
  Group insertFolderGroup(FavouriteRef folder, FavouriteRef parent, std::size_t index);
  Group takeFolderGroup(FavouriteRef folder, FavouriteRef parent, std::size_t index);

  FavouriteTree& tree_;
  std::vector<Group> undo_;
  std::vector<Group> redo_;
  bool edited_ = false;
};

}  // namespace shell

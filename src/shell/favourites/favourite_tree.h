// The favourites in memory: a tree of titled commands in folders, and the
// edits the Organize dialog makes on it (removal with its records, moves,
// their inverses). Entries are shared and compared by identity, so two equal
// favourites in different folders stay two.
//
//   FavouriteTree tree;
//   tree.root().push_back(FavouriteEntry::favourite("John 3:16", "jump|..."));
//   auto move = tree.move({entry}, folder, 0);
//   tree.undoMove(move);
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct FavouriteEntry;
using FavouriteRef = std::shared_ptr<FavouriteEntry>;
using FavouriteList = std::vector<FavouriteRef>;

struct FavouriteEntry {
  std::string title;
  std::optional<std::string> command;  // a favourite has one
  std::optional<FavouriteList> items;  // a folder has them, even none

  static FavouriteRef favourite(std::string title, std::string command);
  static FavouriteRef folder(std::string title, FavouriteList items = {});
  bool isFolder() const { return items.has_value(); }
};

// Where an entry was taken from: its folder (null for the top level) and its
// position there at that moment.
struct FavouriteRemoval {
  FavouriteRef item;
  FavouriteRef parent;
  std::size_t index = 0;
};

struct FavouriteMove {
  std::vector<FavouriteRemoval> deletedItems;
  FavouriteList originalMoveItems;
  FavouriteRef parentItem;  // null: the top level
  std::size_t destinationIndex = 0;
  std::size_t actualDestinationIndex = 0;
  std::size_t nItemsToMove = 0;
};

// A title or folder name as typed, without leading and trailing blanks and
// line ends.
std::string trimmedTitle(const std::string& text);

class FavouriteTree {
 public:
  FavouriteList& root() { return root_; }
  const FavouriteList& root() const { return root_; }
  // The folder's items, or the top level for null (and for a favourite,
  // which has none to give).
  FavouriteList& listOf(const FavouriteRef& folder);

  // Takes the entries out wherever they are, from the top level down, and
  // records where each was. Entries not in the tree are left out.
  std::vector<FavouriteRemoval> removeItems(FavouriteList items);
  // Puts removed entries back, last to first, which rebuilds the tree.
  void restoreDeletedItems(const std::vector<FavouriteRemoval>& records);

  // Moves the entries (in row order) into the folder (null: the top level)
  // at `index` of its list as it was before the move; they keep their order.
  // Nothing moves when the folder is one of them or lies below one.
  FavouriteMove moveItems(const FavouriteList& items, const FavouriteRef& parent, std::size_t index);
  void undoMoveItems(const FavouriteMove& move);

  // True when `entry` lies anywhere below `folder`.
  static bool isBelow(const FavouriteRef& entry, const FavouriteRef& folder);
  // The folder holding the entry (null for the top level) and its position;
  // nothing when the entry is not in the tree.
  std::optional<std::pair<FavouriteRef, std::size_t>> placeOf(const FavouriteRef& entry) const;
  static FavouriteList folderItems(const FavouriteList& list);

 private:
  FavouriteList root_;
};

}  // namespace shell

// The edits of the favourites tree: removal with its records, moves and
// their inverses, found by identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/favourites/favourite_tree.h"

namespace {

using shell::FavouriteEntry;
using shell::FavouriteList;
using shell::FavouriteRef;
using shell::FavouriteTree;

// One line per entry, indented by depth; folders in brackets.
std::string shape(const FavouriteList& list, int depth = 0) {
  std::string out;
  for (const FavouriteRef& entry : list) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += entry->isFolder() ? "[" + entry->title + "]\n" + shape(*entry->items, depth + 1) : entry->title + "\n";
  }
  return out;
}

// a, [F: b, c, d, [G: e]], f
struct TreeFixture {
  FavouriteTree tree;
  FavouriteRef a = FavouriteEntry::favourite("a", "jump|a");
  FavouriteRef b = FavouriteEntry::favourite("b", "jump|b");
  FavouriteRef c = FavouriteEntry::favourite("c", "jump|c");
  FavouriteRef d = FavouriteEntry::favourite("d", "jump|d");
  FavouriteRef e = FavouriteEntry::favourite("e", "jump|e");
  FavouriteRef f = FavouriteEntry::favourite("f", "jump|f");
  FavouriteRef G = FavouriteEntry::folder("G", {e});
  FavouriteRef F = FavouriteEntry::folder("F", {b, c, d, G});
  TreeFixture() { tree.root() = {a, F, f}; }
};

const char* const kStart = "a\n[F]\n  b\n  c\n  d\n  [G]\n    e\nf\n";

TEST(FavouriteTree, MovesLandAtTheRequestedPlaceAndUndoPutsThemBack) {
  struct Case {
    const char* name;
    std::vector<FavouriteRef TreeFixture::*> items;
    FavouriteRef TreeFixture::*parent;  // null: the top level
    std::size_t index;
    const char* after;
    std::size_t actualIndex;
  };
  const Case cases[] = {
      // Two entries of one folder to after both: the index is lowered by two.
      {"b and c after d", {&TreeFixture::b, &TreeFixture::c}, &TreeFixture::F, 3, "a\n[F]\n  d\n  b\n  c\n  [G]\n    e\nf\n", 1},
      {"into another folder first", {&TreeFixture::c, &TreeFixture::a}, &TreeFixture::G, 0,
       "[F]\n  b\n  d\n  [G]\n    c\n    a\n    e\nf\n", 0},
      {"to the top level's end", {&TreeFixture::e}, nullptr, 3, "a\n[F]\n  b\n  c\n  d\n  [G]\nf\ne\n", 3},
      {"an index past the end", {&TreeFixture::b}, &TreeFixture::G, 99, "a\n[F]\n  c\n  d\n  [G]\n    e\n    b\nf\n", 1},
      {"a folder into itself", {&TreeFixture::F}, &TreeFixture::F, 0, kStart, 0},
      {"a folder into its descendant", {&TreeFixture::F}, &TreeFixture::G, 0, kStart, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeFixture fixture;
    FavouriteList items;
    for (auto member : c.items) items.push_back(fixture.*member);
    const FavouriteRef parent = c.parent ? fixture.*c.parent : nullptr;
    const shell::FavouriteMove move = fixture.tree.moveItems(items, parent, c.index);
    EXPECT_EQ(shape(fixture.tree.root()), c.after);
    EXPECT_EQ(move.actualDestinationIndex, c.actualIndex);
    fixture.tree.undoMoveItems(move);
    EXPECT_EQ(shape(fixture.tree.root()), kStart);
    // Redo from the record lands the same way again.
    fixture.tree.moveItems(move.originalMoveItems, move.parentItem, move.destinationIndex);
    EXPECT_EQ(shape(fixture.tree.root()), c.after);
  }
}

TEST(FavouriteTree, RemovalFromSeveralFoldersIsRestoredInPlace) {
  TreeFixture fixture;
  const auto records = fixture.tree.removeItems({fixture.e, fixture.a, fixture.c, fixture.d});
  EXPECT_EQ(shape(fixture.tree.root()), "[F]\n  b\n  [G]\nf\n");
  ASSERT_EQ(records.size(), 4U);
  EXPECT_EQ(records[0].item, fixture.a);
  EXPECT_EQ(records[0].parent, nullptr);
  EXPECT_EQ(records[1].item, fixture.c);
  EXPECT_EQ(records[1].index, 1U);
  EXPECT_EQ(records[2].item, fixture.d);
  EXPECT_EQ(records[2].index, 1U);  // where it was at that moment
  EXPECT_EQ(records[3].parent, fixture.G);
  fixture.tree.restoreDeletedItems(records);
  EXPECT_EQ(shape(fixture.tree.root()), kStart);
  // Removing again (redo) gives the same tree.
  fixture.tree.removeItems({fixture.e, fixture.a, fixture.c, fixture.d});
  EXPECT_EQ(shape(fixture.tree.root()), "[F]\n  b\n  [G]\nf\n");
}

TEST(FavouriteTree, EqualEntriesAreFoundByIdentity) {
  FavouriteTree tree;
  const FavouriteRef first = FavouriteEntry::favourite("Same", "jump|x");
  const FavouriteRef second = FavouriteEntry::favourite("Same", "jump|x");
  const FavouriteRef one = FavouriteEntry::folder("One", {first});
  const FavouriteRef two = FavouriteEntry::folder("Two", {FavouriteEntry::favourite("other", "jump|o"), second});
  tree.root() = {one, two};
  const auto place = tree.placeOf(second);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->first, two);
  EXPECT_EQ(place->second, 1U);
  tree.removeItems({second});
  EXPECT_EQ(shape(tree.root()), "[One]\n  Same\n[Two]\n  other\n");
  EXPECT_FALSE(tree.placeOf(second));
  EXPECT_TRUE(FavouriteTree::isBelow(first, one));
  EXPECT_FALSE(FavouriteTree::isBelow(first, two));
  EXPECT_EQ(FavouriteTree::folderItems(tree.root()).size(), 2U);
}

}  // namespace

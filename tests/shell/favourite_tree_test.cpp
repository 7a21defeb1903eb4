// The edits of the favourites tree: removal with its records, moves and
// their inverses, found by identity; the Organize dialog's undo history over
// them and its drag rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/favourites/favourite_edits.h"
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

// Every kind of edit in one run, then undone one group at a time and redone:
// each step gives back the tree it followed, under its action name. The
// folder made in the run is the same entry after undo and redo, so the
// move into it that follows is redone into it, not into a lost copy.
TEST(FavouriteEdits, EachEditUndoesAndRedoesAsOneNamedGroup) {
  TreeFixture fixture;
  shell::FavouriteEdits edits(fixture.tree);
  const FavouriteRef H = FavouriteEntry::folder("H");
  struct Step {
    const char* name;
    std::function<void()> edit;
    std::string after;
  };
  const std::vector<Step> steps = {
      {"Change Title", [&] { EXPECT_TRUE(edits.setTitle(fixture.b, "  B2\n")); },
       "a\n[F]\n  B2\n  c\n  d\n  [G]\n    e\nf\n"},
      {"Delete Favorites", [&] { edits.removeItems({fixture.e, fixture.c}); }, "a\n[F]\n  B2\n  d\n  [G]\nf\n"},
      {"Move Favorites", [&] { edits.moveItems({fixture.a}, fixture.F, 2); }, "[F]\n  B2\n  d\n  a\n  [G]\nf\n"},
      {"New Folder", [&] { edits.insertNewFolder(H, fixture.G, 0); }, "[F]\n  B2\n  d\n  a\n  [G]\n    [H]\nf\n"},
      {"Move Favorites", [&] { edits.moveItems({fixture.f}, H, 0); },
       "[F]\n  B2\n  d\n  a\n  [G]\n    [H]\n      f\n"},
  };
  std::vector<std::string> shapes = {shape(fixture.tree.root())};
  EXPECT_FALSE(edits.edited());
  for (const Step& step : steps) {
    step.edit();
    EXPECT_EQ(shape(fixture.tree.root()), step.after) << step.name;
    EXPECT_EQ(edits.undoActionName(), step.name);
    shapes.push_back(step.after);
  }
  EXPECT_TRUE(edits.edited());
  EXPECT_FALSE(edits.canRedo());
  for (std::size_t at = steps.size(); at-- > 0;) {
    ASSERT_TRUE(edits.canUndo());
    edits.undo();
    EXPECT_EQ(shape(fixture.tree.root()), shapes[at]) << "undo of " << steps[at].name;
    EXPECT_EQ(edits.redoActionName(), steps[at].name);
  }
  EXPECT_EQ(shape(fixture.tree.root()), kStart);
  EXPECT_FALSE(edits.canUndo());
  for (std::size_t at = 0; at < steps.size(); ++at) {
    edits.redo();
    EXPECT_EQ(shape(fixture.tree.root()), shapes[at + 1]) << "redo of " << steps[at].name;
  }
  EXPECT_FALSE(edits.canRedo());
  // A new edit after undo drops what could be redone.
  edits.undo();
  edits.setTitle(fixture.d, "D");
  EXPECT_FALSE(edits.canRedo());
  edits.clear();
  EXPECT_FALSE(edits.canUndo());
  EXPECT_FALSE(edits.edited());
}

TEST(FavouriteEdits, EditsThatChangeNothingAreNoGroup) {
  TreeFixture fixture;
  shell::FavouriteEdits edits(fixture.tree);
  EXPECT_FALSE(edits.setTitle(fixture.b, " \t\n"));
  EXPECT_EQ(fixture.b->title, "b");
  edits.moveItems({fixture.F}, fixture.G, 0);  // refused: into its own descendant
  EXPECT_EQ(shape(fixture.tree.root()), kStart);
  EXPECT_FALSE(edits.canUndo());
  EXPECT_FALSE(edits.edited());
}

TEST(FavouriteEdits, DropsOntoRowsAndBetweenThem) {
  TreeFixture fixture;
  using Members = std::vector<FavouriteRef TreeFixture::*>;
  const struct {
    const char* name;
    Members dragged;
    FavouriteRef TreeFixture::*proposed;  // null: the top level
    int childIndex;
    bool allowed;
  } cases[] = {
      {"onto nothing", {&TreeFixture::a}, nullptr, -1, false},
      {"between top-level rows", {&TreeFixture::a}, nullptr, 2, true},
      {"onto a favourite", {&TreeFixture::b}, &TreeFixture::f, -1, false},
      {"onto another folder", {&TreeFixture::b}, &TreeFixture::G, -1, true},
      {"a folder onto itself", {&TreeFixture::F}, &TreeFixture::F, -1, false},
      {"a folder into its descendant", {&TreeFixture::F}, &TreeFixture::G, 0, false},
      {"a folder with a favourite into its descendant", {&TreeFixture::a, &TreeFixture::F}, &TreeFixture::G, 1, false},
  };
  for (const auto& c : cases) {
    FavouriteList dragged;
    for (auto member : c.dragged) dragged.push_back(fixture.*member);
    const FavouriteRef proposed = c.proposed ? fixture.*c.proposed : nullptr;
    EXPECT_EQ(shell::FavouriteEdits::validateDrop(dragged, proposed, c.childIndex), c.allowed) << c.name;
  }

  // A folder dragged with one of its children moves alone; the child stays
  // inside it.
  shell::FavouriteEdits edits(fixture.tree);
  edits.acceptDrop({fixture.F, fixture.c}, nullptr, 3);
  EXPECT_EQ(shape(fixture.tree.root()), "a\nf\n[F]\n  b\n  c\n  d\n  [G]\n    e\n");
  // A drop onto a folder puts the rows first in it.
  edits.acceptDrop({fixture.f, fixture.b}, fixture.G, -1);
  EXPECT_EQ(shape(fixture.tree.root()), "a\n[F]\n  c\n  d\n  [G]\n    f\n    b\n    e\n");
  edits.undo();
  edits.undo();
  EXPECT_EQ(shape(fixture.tree.root()), kStart);
}

}  // namespace

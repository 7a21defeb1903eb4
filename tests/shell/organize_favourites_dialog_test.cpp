// The Organize Favorites dialog over the fake toolkit and a temporary user
// folder: renaming in place, deleting, dragging and new folders, each undone
// and redone through the dialog's buttons, and the tree saved at the end
// only when something was edited.
#include "shell/favourites/organize_favourites_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "shell/favourite_fixtures.h"
#include "shell/favourites/favourite_controller.h"
#include "shell/menus/main_menu_model.h"

namespace organize_favourites_dialog_test {
namespace {

using namespace std::chrono_literals;
using favourite_fixtures::outlineText;
using favourite_fixtures::UserData;
using platform::ui::DropPosition;
using shell::FavouriteEntry;
using shell::FavouriteList;

// [Gospels: John 3:16, John 1:1, Luke 2:11], [Psalms: Psalm 23,
// [Favourite psalms: Psalm 1]], Romans 8:28, [Empty]
FavouriteList sampleTree() {
  return {
      FavouriteEntry::folder("Gospels", {FavouriteEntry::favourite("John 3:16", "jump|j316"),
                                         FavouriteEntry::favourite("John 1:1", "jump|j11"),
                                         FavouriteEntry::favourite("Luke 2:11", "jump|l211")}),
      FavouriteEntry::folder(
          "Psalms", {FavouriteEntry::favourite("Psalm 23", "jump|ps23"),
                     FavouriteEntry::folder("Favourite psalms", {FavouriteEntry::favourite("Psalm 1", "jump|ps1")})}),
      FavouriteEntry::favourite("Romans 8:28", "jump|r828"), FavouriteEntry::folder("Empty")};
}

const char* const kSample =
    "[Gospels]\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n  Luke 2:11 -> jump|l211\n"
    "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n"
    "Romans 8:28 -> jump|r828\n[Empty]\n";

class OrganizeFavouritesDialogTest : public ::testing::Test {
 protected:
  OrganizeFavouritesDialogTest() {
    toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    shell::buildMainMenuModel(model_, {});
    favourites_.tree().root() = sampleTree();
  }

  // Runs the dialog with the user's steps done inside its modal run; the
  // steps end it.
  void run(std::function<void()> steps) {
    toolkit_.fakeLoop().after(120ms, std::move(steps));
    ASSERT_TRUE(dialog_.openOrganizeFavoritesDialog());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(toolkit_.modalWindow(), nullptr);
  }
  platform::ui::FakeWindow& window() { return toolkit_.window("organizeFavoritesPanel"); }
  platform::ui::FakeControl& control(const char* id) { return window().fakeControl(id); }
  platform::ui::FakeOutlineView& outline() { return *control("organizeOutline").fakeOutline(); }
  void click(const char* button) { control(button).click({1, 1}); }
  // Opens the folders shown in these rows, first to last.
  void expand(std::initializer_list<int> rows) {
    for (int row : rows) outline().toggle(row);
  }
  std::string rows() {
    std::string shown;
    for (const std::string& row : outline().shownRows()) shown += row + "\n";
    return shown;
  }
  std::string selected() {
    std::string text;
    for (int row : outline().selectedRows()) text += outline().textAtRow(row) + ";";
    return text;
  }
  // Delete, Undo and Redo as enabled ("DUR", "-U-", ...).
  std::string buttons() {
    std::string states;
    states += control("deleteButton").isEnabled() ? 'D' : '-';
    states += control("undoButton").isEnabled() ? 'U' : '-';
    states += control("redoButton").isEnabled() ? 'R' : '-';
    return states;
  }
  std::string tree() { return outlineText(favourites_.tree().root()); }
  std::filesystem::path file() { return user_.home.root() / "data/Favorites/Favorites.xml"; }
  std::string saved() { return outlineText(shell::FavouritesFile().load()); }

  UserData user_;
  platform::ui::FakeToolkit toolkit_;
  platform::ui::MenuModel model_;
  shell::VFavouriteController favourites_{model_, [](const std::string&) {}};
  shell::OrganizeFavouritesDialog dialog_{toolkit_, favourites_};
};

TEST_F(OrganizeFavouritesDialogTest, OpensOnTheTreeAndFinishedWithoutEditsWritesNothing) {
  run([&] {
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(toolkit_.modalWindow(), &window());
    EXPECT_EQ(rows(), "Gospels\nPsalms\nRomans 8:28\nEmpty\n");
    EXPECT_EQ(outline().iconAtRow(0).filename(), "folder_favorite.png");
    EXPECT_EQ(outline().iconAtRow(2).filename(), "book_favorite.png");
    EXPECT_TRUE(std::filesystem::exists(outline().iconAtRow(0)));
    EXPECT_TRUE(std::filesystem::exists(outline().iconAtRow(2)));
    EXPECT_EQ(outline().dragType(), "FavoriteOutlineViewDataType");
    EXPECT_EQ(buttons(), "---");
    outline().click(2);
    EXPECT_EQ(buttons(), "D--");
    // Only opening a folder edits nothing.
    expand({0});
    click("finishedButton");
  });
  EXPECT_FALSE(dialog_.edits().edited());
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(OrganizeFavouritesDialogTest, ARowRenamedInPlaceKeepsTheTrimmedTitleAndUndoRedoSwapIt) {
  struct Case {
    const char* name;
    const char* typed;
    bool keep;  // Return, else Escape
    const char* title;
  };
  const Case cases[] = {
      {"Return keeps the trimmed text", "  Gospel of John \n", true, "Gospel of John"},
      {"blanks alone change nothing", " \n ", true, "Gospels"},
      {"Escape drops the text", "Dropped", false, "Gospels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    favourites_.tree().root() = sampleTree();
    std::filesystem::remove(file());
    const bool changes = std::string(c.title) != "Gospels";
    run([&] {
      ASSERT_TRUE(outline().rename(0, c.typed, c.keep));
      EXPECT_FALSE(outline().isEditing());
      EXPECT_TRUE(outline().hasFocus());
      EXPECT_EQ(outline().textAtRow(0), c.title);
      EXPECT_EQ(buttons(), changes ? "DU-" : "D--");
      if (changes) {
        EXPECT_EQ(dialog_.edits().undoActionName(), "Change Title");
        click("undoButton");
        EXPECT_EQ(outline().textAtRow(0), "Gospels");
        EXPECT_EQ(buttons(), "D-R");
        click("redoButton");
        EXPECT_EQ(outline().textAtRow(0), c.title);
        EXPECT_EQ(buttons(), "DU-");
      }
      click("finishedButton");
    });
    EXPECT_EQ(std::filesystem::exists(file()), changes);
    if (changes) {
      EXPECT_EQ(saved().substr(0, saved().find('\n')), std::string("[") + c.title + "]");
      EXPECT_EQ(model_.find("Library/Favorites/FavoriteFolder0")->title, c.title);
    }
  }
}

TEST_F(OrganizeFavouritesDialogTest, ADoubleClickOpensTheRowForRenaming) {
  run([&] {
    outline().doubleClick(2);
    EXPECT_TRUE(outline().isEditing());
    EXPECT_EQ(outline().editorText(), "Romans 8:28");
    window().performClose();  // closing finishes as Finished does
  });
  EXPECT_EQ(tree(), kSample);
}

TEST_F(OrganizeFavouritesDialogTest, DeletingFromTwoFoldersIsUndoneInPlaceAndRedone) {
  const std::string deleted =
      "[Gospels]\n  John 3:16 -> jump|j316\n  Luke 2:11 -> jump|l211\n"
      "[Psalms]\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\nRomans 8:28 -> jump|r828\n[Empty]\n";
  run([&] {
    expand({0, 4});             // Gospels, then Psalms below it
    outline().click(2);         // John 1:1
    outline().controlClick(5);  // Psalm 23
    EXPECT_EQ(selected(), "John 1:1;Psalm 23;");
    click("deleteButton");
    EXPECT_EQ(tree(), deleted);
    // The row standing where the first deleted one stood.
    EXPECT_EQ(selected(), "Luke 2:11;");
    EXPECT_EQ(buttons(), "DU-");
    EXPECT_EQ(dialog_.edits().undoActionName(), "Delete Favorites");
    click("undoButton");
    EXPECT_EQ(tree(), kSample);
    EXPECT_EQ(buttons(), "D-R");
    click("redoButton");
    EXPECT_EQ(tree(), deleted);
    click("finishedButton");
  });
  EXPECT_EQ(saved(), deleted);
}

TEST_F(OrganizeFavouritesDialogTest, DragsMoveRowsWhereTheDataAllowsAndUndoPutsThemBack) {
  struct Case {
    const char* name;
    std::vector<int> open;      // rows toggled open, in turn
    std::vector<int> selected;  // clicked, then Control-clicked
    int from, to;
    DropPosition position;
    const char* moved;  // the tree after the drop; null: refused
    const char* selection;
  };
  const Case cases[] = {
      {"a favourite onto a folder goes first in it",
       {},
       {2},
       2,
       3,
       DropPosition::kOnto,
       "[Gospels]\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n  Luke 2:11 -> jump|l211\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n"
       "[Empty]\n  Romans 8:28 -> jump|r828\n",
       ""},
      {"two of one folder after both keep their order",
       {0},
       {1, 2},
       1,
       3,
       DropPosition::kAfter,
       "[Gospels]\n  Luke 2:11 -> jump|l211\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n"
       "Romans 8:28 -> jump|r828\n[Empty]\n",
       "John 3:16;John 1:1;"},
      {"a folder with its child moves the folder only",
       {1},
       {1, 2},
       1,
       4,
       DropPosition::kAfter,
       "[Gospels]\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n  Luke 2:11 -> jump|l211\n"
       "Romans 8:28 -> jump|r828\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n[Empty]\n",
       "Psalms;"},
      {"a favourite between rows of another folder",
       {0},
       {5},
       5,
       2,
       DropPosition::kBefore,
       "[Gospels]\n  John 3:16 -> jump|j316\n  Romans 8:28 -> jump|r828\n  John 1:1 -> jump|j11\n"
       "  Luke 2:11 -> jump|l211\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n[Empty]\n",
       "Romans 8:28;"},
      {"a folder onto itself", {}, {1}, 1, 1, DropPosition::kOnto, nullptr, ""},
      {"a folder into its own descendant", {1, 3}, {1}, 1, 3, DropPosition::kOnto, nullptr, ""},
      {"a folder before a row inside itself", {1}, {1}, 1, 2, DropPosition::kBefore, nullptr, ""},
      {"onto a favourite", {}, {3}, 3, 2, DropPosition::kOnto, nullptr, ""},
      {"below the rows", {}, {2}, 2, -1, DropPosition::kAfter, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    favourites_.tree().root() = sampleTree();
    run([&] {
      for (int row : c.open) outline().toggle(row);
      outline().click(c.selected.front());
      for (std::size_t i = 1; i < c.selected.size(); ++i) outline().controlClick(c.selected[i]);
      EXPECT_EQ(outline().drag(c.from, c.to, c.position), c.moved != nullptr);
      EXPECT_EQ(tree(), c.moved != nullptr ? c.moved : kSample);
      if (c.moved != nullptr) {
        EXPECT_EQ(selected(), c.selection);
        EXPECT_EQ(dialog_.edits().undoActionName(), "Move Favorites");
        click("undoButton");
        EXPECT_EQ(tree(), kSample);
        EXPECT_EQ(selected(), "");
        click("redoButton");
        EXPECT_EQ(tree(), c.moved);
      } else {
        EXPECT_FALSE(control("undoButton").isEnabled());
      }
      click("finishedButton");
    });
  }
}

TEST_F(OrganizeFavouritesDialogTest, ANewFolderGoesWhereTheLastSelectedRowSays) {
  // Two equal favourites in two folders: the one selected decides.
  const auto twins = [] {
    return FavouriteList{FavouriteEntry::folder("A", {FavouriteEntry::favourite("x", "jump|x")}),
                         FavouriteEntry::folder("B", {FavouriteEntry::favourite("x", "jump|x")})};
  };
  struct Case {
    const char* name;
    std::function<FavouriteList()> start;
    std::vector<int> open;
    std::vector<int> selected;
    const char* tree;
  };
  const Case cases[] = {
      {"no selection: last at the top level",
       sampleTree,
       {},
       {},
       "[Gospels]\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n  Luke 2:11 -> jump|l211\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n"
       "Romans 8:28 -> jump|r828\n[Empty]\n[New]\n"},
      {"of two folders the lower one takes it last",
       sampleTree,
       {},
       {0, 1},
       "[Gospels]\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n  Luke 2:11 -> jump|l211\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n  [New]\n"
       "Romans 8:28 -> jump|r828\n[Empty]\n"},
      {"a favourite gets it after itself",
       sampleTree,
       {0},
       {2},
       "[Gospels]\n  John 3:16 -> jump|j316\n  John 1:1 -> jump|j11\n  [New]\n  Luke 2:11 -> jump|l211\n"
       "[Psalms]\n  Psalm 23 -> jump|ps23\n  [Favourite psalms]\n    Psalm 1 -> jump|ps1\n"
       "Romans 8:28 -> jump|r828\n[Empty]\n"},
      {"the second of two equal favourites", twins, {0, 2}, {3}, "[A]\n  x -> jump|x\n[B]\n  x -> jump|x\n  [New]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    favourites_.tree().root() = c.start();
    const std::string before = tree();
    run([&] {
      for (int row : c.open) outline().toggle(row);
      for (std::size_t i = 0; i < c.selected.size(); ++i) {
        if (i == 0)
          outline().click(c.selected[i]);
        else
          outline().controlClick(c.selected[i]);
      }
      click("newFolderOrganizeButton");
      platform::ui::FakeWindow& sheet = toolkit_.window("newFolderPanel");
      ASSERT_TRUE(sheet.isVisible());
      EXPECT_FALSE(sheet.fakeControl("createButton").isEnabled());
      sheet.fakeControl("folderNameField").type("  ");
      sheet.fakeControl("folderNameField").command("insertNewline");  // an empty name keeps it open
      EXPECT_TRUE(sheet.isVisible());
      sheet.fakeControl("folderNameField").type(" New ");
      sheet.fakeControl("createButton").click({1, 1});
      EXPECT_FALSE(sheet.isVisible());
      EXPECT_EQ(tree(), c.tree);
      // The new folder is shown and selected.
      EXPECT_EQ(selected(), "New;");
      EXPECT_EQ(dialog_.edits().undoActionName(), "New Folder");
      click("undoButton");
      EXPECT_EQ(tree(), before);
      click("redoButton");
      EXPECT_EQ(tree(), c.tree);
      click("finishedButton");
    });
    EXPECT_EQ(saved(), c.tree);
  }
}

TEST_F(OrganizeFavouritesDialogTest, EachOpeningStartsANewHistory) {
  run([&] {
    outline().click(3);
    click("deleteButton");
    click("finishedButton");
  });
  const std::string once = tree();
  std::filesystem::remove(file());
  run([&] {
    EXPECT_EQ(buttons(), "---");
    click("undoButton");  // disabled: nothing
    click("finishedButton");
  });
  EXPECT_EQ(tree(), once);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

}  // namespace
}  // namespace organize_favourites_dialog_test

// The Add to Favorites dialog over the fake toolkit and a temporary user
// folder: where the favourite lands, the title's checks, and the tree saved
// whatever the ending, with folders made in the dialog.
#include "shell/favourites/add_favourite_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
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

namespace {

using namespace std::chrono_literals;
using shell::FavouriteEntry;
using shell::FavouriteList;
using shell::FavouriteRef;

using favourite_fixtures::outlineText;
using favourite_fixtures::UserData;

class AddFavouriteDialogTest : public ::testing::Test {
 protected:
  AddFavouriteDialogTest() {
    toolkit_.setScreens({{{0, 0, 1280, 1024}, {0, 40, 1280, 960}}});
    shell::buildMainMenuModel(model_, {});
    favourites_.tree().root() = {FavouriteEntry::folder("Gospels", {FavouriteEntry::folder("John")}),
                                 FavouriteEntry::favourite("Psalm 23", "jump|ps"), FavouriteEntry::folder("Study")};
  }

  // Runs the dialog with the user's steps done inside its modal run.
  bool run(std::function<void()> steps, const std::string& title = "KJV: John 3:16",
           const std::string& command = "jump|kjv") {
    toolkit_.fakeLoop().after(120ms, [this, steps = std::move(steps)] {
      shown_ = outline().numberOfRows();
      rows_.clear();
      for (int row = 0; row < outline().numberOfRows(); ++row)
        rows_.push_back(std::string(static_cast<std::size_t>(outline().levelForRow(row)) * 2, ' ') +
                        outline().textAtRow(row));
      titleShown_ = control("titleField").text();
      steps();
    });
    return dialog_.addFavorite(title, command);
  }
  platform::ui::FakeWindow& window() { return toolkit_.window("addToFavoritesPanel"); }
  platform::ui::FakeControl& control(const char* id) { return window().fakeControl(id); }
  platform::ui::FakeOutlineView& outline() { return *control("addToFavoritesOutline").fakeOutline(); }
  std::string saved() { return outlineText(shell::FavouritesFile().load()); }

  UserData user_;
  platform::ui::FakeToolkit toolkit_;
  platform::ui::MenuModel model_;
  std::vector<std::string> ran_;
  shell::VFavouriteController favourites_{model_, [this](const std::string& c) { ran_.push_back(c); }};
  shell::AddFavouriteDialog dialog_{toolkit_, favourites_};
  int shown_ = 0;
  std::vector<std::string> rows_;
  std::string titleShown_;
};

TEST_F(AddFavouriteDialogTest, AddPutsTheFavouriteLastInTheSelectedFolder) {
  struct Case {
    const char* name;
    int row;  // selected before Add; -1: the root row as the dialog selects it
    const char* typed;
    const char* tree;
  };
  const Case cases[] = {
      {"the root row stands for the top level", -1, nullptr,
       "[Gospels]\n  [John]\nPsalm 23 -> jump|ps\n[Study]\nKJV: John 3:16 -> jump|kjv\n"},
      {"a folder below another", 2, "  Edited title \n",
       "[Gospels]\n  [John]\n    Edited title -> jump|kjv\nPsalm 23 -> jump|ps\n[Study]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    favourites_.tree().root() = {FavouriteEntry::folder("Gospels", {FavouriteEntry::folder("John")}),
                                 FavouriteEntry::favourite("Psalm 23", "jump|ps"), FavouriteEntry::folder("Study")};
    ASSERT_TRUE(run([&] {
      if (c.row >= 0) outline().selectRow(c.row);
      if (c.typed != nullptr) control("titleField").type(c.typed);
      control("addButton").click({1, 1});
    }));
    // Every folder shown, opened, under the one root row.
    EXPECT_EQ(rows_, (std::vector<std::string>{"Favorites", "  Gospels", "    John", "  Study"}));
    EXPECT_EQ(titleShown_, "KJV: John 3:16");
    EXPECT_EQ(outlineText(favourites_.tree().root()), c.tree);
    EXPECT_EQ(saved(), c.tree);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(toolkit_.modalWindow(), nullptr);
  }
  // The menu shows the new favourite and runs it.
  const platform::ui::MenuEntry* added = model_.find("Library/Favorites/FavoriteFolder0/FavoriteFolder1/Favorite2");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->title, "Edited title");
  favourites_.favoriteSelected(added->tag);
  EXPECT_EQ(ran_, std::vector<std::string>{"jump|kjv"});
}

TEST_F(AddFavouriteDialogTest, ABlankTitleDisablesAddAndReturnAddsOnlyWithOne) {
  ASSERT_TRUE(run([&] {
    control("titleField").type("  \n ");
    EXPECT_FALSE(control("addButton").isEnabled());
    control("titleField").command("insertNewline");  // Add is disabled: nothing
    EXPECT_TRUE(window().isVisible());
    control("titleField").type("Mine");
    EXPECT_TRUE(control("addButton").isEnabled());
    control("titleField").command("insertNewline");
  }));
  EXPECT_EQ(outlineText(favourites_.tree().root()),
            "[Gospels]\n  [John]\nPsalm 23 -> jump|ps\n[Study]\nMine -> jump|kjv\n");
}

TEST_F(AddFavouriteDialogTest, CancelStillSavesTheFolderMadeInTheDialog) {
  ASSERT_TRUE(run([&] {
    outline().selectRow(3);  // Study
    control("newFolderAddButton").click({1, 1});
    platform::ui::FakeWindow& sheet = toolkit_.window("newFolderPanel");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.fakeControl("createButton").isEnabled());
    sheet.fakeControl("folderNameField").type("   ");
    sheet.fakeControl("createButton").click({1, 1});  // an empty name keeps the sheet open
    EXPECT_TRUE(sheet.isVisible());
    sheet.fakeControl("folderNameField").type(" Later ");
    sheet.fakeControl("createButton").click({1, 1});
    EXPECT_FALSE(sheet.isVisible());
    // The new folder is shown and selected.
    EXPECT_EQ(outline().textAtRow(outline().selectedRow()), "Later");
    EXPECT_EQ(outline().levelForRow(outline().selectedRow()), 2);
    control("cancelAddButton").click({1, 1});
  }));
  const std::string expected = "[Gospels]\n  [John]\nPsalm 23 -> jump|ps\n[Study]\n  [Later]\n";
  EXPECT_EQ(outlineText(favourites_.tree().root()), expected);
  EXPECT_EQ(saved(), expected);
  EXPECT_NE(model_.find("Library/Favorites/FavoriteFolder3/FavoriteFolder4"), nullptr);
}

TEST_F(AddFavouriteDialogTest, NoTitleOrNoCommandShowsNothing) {
  EXPECT_FALSE(dialog_.addFavorite("", "jump|x"));
  EXPECT_FALSE(dialog_.addFavorite("Title", ""));
  EXPECT_EQ(dialog_.window(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(user_.home.root() / "data/Favorites/Favorites.xml"));
}

}  // namespace

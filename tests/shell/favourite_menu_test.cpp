// The Favourites menu over the menu model: what a tree shows, and a chosen
// favourite running its command; the tree read from and saved to the user's
// folder.
#include "shell/favourites/favourite_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/menu_model.h"
#include "shell/menus/main_menu_model.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Menu;
using platform::ui::MenuEntry;
using shell::FavouriteEntry;
using shell::FavouriteList;

// The menu as lines: "-" a separator, "(x)" a disabled item (no action),
// "title:tag" an item, "title >" a submenu whose entries follow indented.
void menuText(const Menu& menu, std::string& out, int depth = 0) {
  // The order of the tests matters: a submenu is recognised before the action is looked at, or one
  // without an action would be printed as a disabled item.
  for (const MenuEntry& entry : menu.entries) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (entry.separator) out += "-\n";
    else if (entry.submenu) {
      out += entry.title + " >\n";
      menuText(*entry.submenu, out, depth + 1);
    } else if (entry.action.empty()) {
      out += "(" + entry.title + ")\n";
    } else {
      // The tag is printed for favourites only, which is why the fixed items appear in kFixed
      // without a number.
      out += entry.title + (entry.action == "favoriteSelected:" ? ":" + std::to_string(entry.tag) : "") + "\n";
    }
  }
}

// The controllers from make() work on this model and their callback captures the fixture, so they
// must not outlive it.
struct MenuFixture {
  vestamar::test::TempHome home;
  platform::ui::MenuModel model;
  std::vector<std::string> ran;
  int changes = 0;

  // The variable is set before a controller can read the user folder, and the main menu is built
  // before anything looks up the Favourites path in it. Observing starts last, so building the
  // menu is not counted in changes.
  MenuFixture() {
    home.setVariable("VESTAMAR_USER_DATA", (home.root() / "data").string());
    shell::buildMainMenuModel(model, {});
    model.observe([this] { ++changes; });
  }
  shell::VFavouriteController make() {
    return shell::VFavouriteController(model, [this](const std::string& command) { ran.push_back(command); });
  }
  // The result of menuAt is used unchecked: the path must exist, as it does once the constructor
  // has built the main menu.
  std::string menu() {
    std::string out;
    menuText(*model.menuAt(shell::menu_paths::kFavourites), out);
    return out;
  }
};

const char* const kFixed = "Add to Favorites...\nOrganize Favorites...\n";

TEST(FavouritesMenu, ShowsTheTreeAfterTheFixedItems) {
  struct Case {
    const char* name;
    FavouriteList tree;
    std::string menu;
  };
  // Tags number the shown entries depth first, and folders take a number too: Empty is 0, so John
  // is 1. Entries that are not shown take none: in the last case F is 0 and A is 1 although three
  // entries were skipped before them.
  const Case cases[] = {
      {"an empty tree adds no separator", {}, kFixed},
      {"an empty folder holds the disabled (Empty Folder)",
       {FavouriteEntry::folder("Empty"), FavouriteEntry::favourite("John", "jump|j")},
       std::string(kFixed) + "-\nEmpty >\n  ((Empty Folder))\nJohn:1\n"},
      {"empty titles and entries without a command are not shown",
       {FavouriteEntry::favourite("", "jump|x"), FavouriteEntry::folder("", {FavouriteEntry::favourite("In", "c")}),
        FavouriteEntry::favourite("No command", ""), FavouriteEntry::folder("F", {FavouriteEntry::favourite("A", "a")})},
       std::string(kFixed) + "-\nF >\n  A:1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture fixture;
    auto controller = fixture.make();
    controller.tree().root() = c.tree;
    controller.populateFavoritesMenu();
    EXPECT_EQ(fixture.menu(), c.menu);
    // Rebuilding replaces what was there.
    controller.populateFavoritesMenu();
    // A second pass that appended instead of replacing would give the entries and the separator
    // twice.
    EXPECT_EQ(fixture.menu(), c.menu);
  }
}

TEST(FavouritesMenu, ChoosingAFavouriteRunsItsCommand) {
  MenuFixture fixture;
  auto controller = fixture.make();
  controller.tree().root() = {FavouriteEntry::folder("F", {FavouriteEntry::favourite("A", "jump|a")}),
                              FavouriteEntry::favourite("B", "jump|b")};
  // Taken after make(), so changes made while the controller was constructed do not satisfy the
  // check below.
  const int changesBefore = fixture.changes;
  controller.populateFavoritesMenu();
  EXPECT_GT(fixture.changes, changesBefore);  // the renderers rebuild
  // F is 0, A inside it 1 and B 2; the same numbers form the path names and the tags.
  const MenuEntry* b = fixture.model.find("Library/Favorites/Favorite2");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->title, "B");
  controller.favoriteSelected(b->tag);
  controller.favoriteSelected(fixture.model.find("Library/Favorites/FavoriteFolder0/Favorite1")->tag);
  controller.favoriteSelected(42);  // an item of an older menu: nothing
  controller.favoriteSelected(-1);
  // Two commands in the order chosen: the tags 42 and -1 added nothing.
  EXPECT_EQ(fixture.ran, (std::vector<std::string>{"jump|b", "jump|a"}));
}

// The file must be written before make(): the menu is compared without a call to
// populateFavoritesMenu, so constructing the controller has to read and show it.
TEST(FavouritesMenu, TheTreeComesFromTheUserFileAndGoesBackToIt) {
  MenuFixture fixture;
  const fs::path file = fixture.home.root() / "data/Favorites/Favorites.xml";
  vestamar::test::writeFile(
      file, "<favorites-collection><title>Favorites</title><favorite command=\"jump|kjv\"><title>KJV: John 3:16"
            "</title></favorite><favorites-collection><title>Later</title></favorites-collection>"
            "</favorites-collection>");
  auto controller = fixture.make();
  EXPECT_EQ(fixture.menu(), std::string(kFixed) + "-\nKJV: John 3:16:0\nLater >\n  ((Empty Folder))\n");
  // Index 1 is the folder Later, which holds number 1, so the favourite put into it gets tag 2.
  controller.appendFavourite(controller.tree().root()[1], "Ps", "jump|ps");
  ASSERT_TRUE(controller.saveFavoritesData());
  // A second controller on the same model reads the saved file afresh, so the menu now proves what
  // was written, not what the first controller held in memory.
  auto again = fixture.make();
  EXPECT_EQ(fixture.menu(), std::string(kFixed) + "-\nKJV: John 3:16:0\nLater >\n  Ps:2\n");
}

}  // namespace

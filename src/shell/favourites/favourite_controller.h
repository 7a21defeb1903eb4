// `VFavouriteController`: the user's favourites for the whole run. Reads
// Favorites.xml once, fills the Favourites menu (Library ▸ Favorites: its
// fixed items, then a separator and the tree, folders as submenus), runs a
// chosen favourite's command, and saves the tree.
//
//   VFavouriteController favourites(menus.model(), [&](auto& c) { executor.executeCommandString(c); });
//   favourites.appendFavourite(nullptr, "KJV: John 3:16", "jump|...");
//   favourites.saveFavoritesData();
//   favourites.populateFavoritesMenu();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/favourites/favourite_tree.h"
#include "shell/favourites/favourites_file.h"
#include "shell/menus/window_openers.h"

namespace platform::ui {
class MenuModel;
struct Menu;
}  // namespace platform::ui

namespace shell {

class VFavouriteController final : public FavouritesMenu {
 public:
  using RunCommand = std::function<void(const std::string& command)>;

  // Reads the file and fills the menu at once.
  VFavouriteController(platform::ui::MenuModel& menus, RunCommand run, FavouritesFile file = FavouritesFile());
  VFavouriteController(const VFavouriteController&) = delete;
  VFavouriteController& operator=(const VFavouriteController&) = delete;

  FavouriteTree& tree() { return tree_; }
  const FavouritesFile& file() const { return file_; }

  // Rebuilds the menu after its fixed items.
  void populateFavoritesMenu();
  // False (logged) when the file could not be written; the tree stays.
  bool saveFavoritesData();
  // Appends a favourite to the folder (null: the top level).
  void appendFavourite(const FavouriteRef& folder, std::string title, std::string command);

  // FavouritesMenu: the menu item with this tag was chosen.
  void favoriteSelected(int tag) override;

 private:
  void populateSubmenu(platform::ui::Menu& menu, const FavouriteList& items);

  platform::ui::MenuModel& menus_;
  RunCommand run_;
  FavouritesFile file_;
  FavouriteTree tree_;
  // The commands of the menu's favourites, by tag.
  std::vector<std::string> menuCommands_;
};

}  // namespace shell

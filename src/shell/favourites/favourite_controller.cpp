/*
 * Links the favourites file, the tree in memory and the menu. The constructor loads the tree and
 * fills the menu; later changes to the tree appear only when populateFavoritesMenu runs and reach
 * the file only through saveFavoritesData. Each fill numbers the items afresh, and
 * favoriteSelected uses that number to find the command.
 */
#include "shell/favourites/favourite_controller.h"

#include <utility>

#include "platform/ui/menu_model.h"
#include "shell/menus/main_menu_model.h"

namespace shell {

using platform::ui::Menu;
using platform::ui::MenuEntry;

VFavouriteController::VFavouriteController(platform::ui::MenuModel& menus, RunCommand run, FavouritesFile file)
    : menus_(menus), run_(std::move(run)), file_(std::move(file)) {
  tree_.root() = file_.load();
  populateFavoritesMenu();
}

void VFavouriteController::populateFavoritesMenu() {
  Menu* menu = menus_.menuAt(menu_paths::kFavourites);
  if (menu == nullptr) return;
  // Drops what an earlier fill appended. The size can only shrink here, so the separator passed as
  // filler is not inserted.
  if (menu->entries.size() > menu_paths::kFixedFavouriteItems)
    menu->entries.resize(menu_paths::kFixedFavouriteItems, MenuEntry::separatorEntry());
  // Tags are indexes into this list, so it is emptied together with the old items.
  menuCommands_.clear();
  if (!tree_.root().empty()) {
    menu->entries.push_back(MenuEntry::separatorEntry());
    populateSubmenu(*menu, tree_.root());
  }
  menus_.changed();
}

void VFavouriteController::populateSubmenu(Menu& menu, const FavouriteList& items) {
  if (items.empty()) {
    // No action: the item shows disabled.
    menu.entries.push_back(MenuEntry::item("EmptyFolder", "(Empty Folder)", {}));
    return;
  }
  for (const FavouriteRef& entry : items) {
    // An untitled entry is left out, and with an untitled folder everything in it.
    if (entry->title.empty()) continue;
    // Identifiers only need to differ among siblings; the tag is unique.
    const int tag = static_cast<int>(menuCommands_.size());
    if (entry->command && !entry->command->empty()) {
      menuCommands_.push_back(*entry->command);
      menu.entries.push_back(
          MenuEntry::item("Favorite" + std::to_string(tag), entry->title, "favoriteSelected:", {}, 0, tag));
    } else if (entry->items) {
      // A folder takes an empty slot so that numbering moves on: a favourite, a folder with one
      // favourite, and another favourite get 0, 1, 2 and 3.
      menuCommands_.emplace_back();
      auto submenu = Menu::make("FavoriteFolder" + std::to_string(tag), entry->title, {});
      populateSubmenu(*submenu, *entry->items);
      menu.entries.push_back(MenuEntry::holder(submenu->identifier, entry->title, submenu));
    }
  }
}

void VFavouriteController::favoriteSelected(int tag) {
  if (tag < 0 || static_cast<std::size_t>(tag) >= menuCommands_.size()) return;
  // A copy, so the text stays valid if running the command refills the menu and its command list.
  const std::string command = menuCommands_[static_cast<std::size_t>(tag)];
  if (!command.empty() && run_) run_(command);
}

bool VFavouriteController::saveFavoritesData() { return file_.save(tree_.root()); }

void VFavouriteController::appendFavourite(const FavouriteRef& folder, std::string title, std::string command) {
  tree_.listOf(folder).push_back(FavouriteEntry::favourite(std::move(title), std::move(command)));
}

}  // namespace shell

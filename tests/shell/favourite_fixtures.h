// What the favourites dialogs' tests share: the tree as text and a user
// folder of its own.
#pragma once

#include <string>

#include "shell/favourites/favourite_tree.h"
#include "support/temp_home.h"

namespace favourite_fixtures {

// One line per entry, indented two spaces a level; folders in brackets,
// favourites with their commands.
inline std::string outlineText(const shell::FavouriteList& list, int depth = 0) {
  std::string out;
  for (const shell::FavouriteRef& entry : list) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += entry->isFolder() ? "[" + entry->title + "]\n" + outlineText(*entry->items, depth + 1)
                             : entry->title + " -> " + *entry->command + "\n";
  }
  return out;
}

// The user's folder, set before the controller reads from it.
struct UserData {
  vestamar::test::TempHome home;
  UserData() { home.setVariable("VESTAMAR_USER_DATA", (home.root() / "data").string()); }
};

}  // namespace favourite_fixtures

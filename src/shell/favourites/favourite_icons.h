// The pictures before the rows of both favourites outlines, shipped in
// data/Favorites/.
#pragma once

#include <filesystem>

#include "platform/folders.h"

namespace shell {

inline std::filesystem::path favouriteIcon(bool folder) {
  return platform::Folders::systemData() / "Favorites" / (folder ? "folder_favorite.png" : "book_favorite.png");
}

}  // namespace shell

// Favorites.xml: the favourites tree as the program keeps it in the user's
// data folder ("Favorites/Favorites.xml"), and its reader and writer.
//
// The written form is the root element alone, UTF-8, without declaration,
// indentation or line breaks:
//   <favorites-collection><title>Favorites</title>
//     <favorites-collection><title>Folder</title>…</favorites-collection>
//     <favorite command="…"><title>…</title></favorite>…
//   </favorites-collection>
// Entries with an empty title are not written, nor anything below them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/favourites/favourite_tree.h"

namespace shell {

// The entries below the root; nothing when the text does not parse. Entries
// without their title (or a favourite without its command) are dropped with
// a warning under "Favorite" while their siblings load.
std::optional<FavouriteList> readFavourites(std::string_view text);
std::string writeFavourites(const FavouriteList& root);

class FavouritesFile {
 public:
  // The user's file: Folders::userData()/Favorites/Favorites.xml.
  FavouritesFile();
  explicit FavouritesFile(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& path() const { return file_; }
  // A missing file is an empty tree; a damaged one is moved aside (logged)
  // and is an empty tree too.
  FavouriteList load() const;
  // False (logged) when the file could not be written.
  bool save(const FavouriteList& root) const;

 private:
  std::filesystem::path file_;
};

}  // namespace shell

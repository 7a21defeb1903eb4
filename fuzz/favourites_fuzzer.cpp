// Reads arbitrary bytes as Favorites.xml, writes the tree back and reads the
// written text again: a crash, written text that no longer reads, or a
// second writing that differs from the first is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry_points.h"
#include "shell/favourites/favourites_file.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(favourites)(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::optional<shell::FavouriteList> tree =
      shell::readFavourites(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!tree) return 0;
  const std::string written = shell::writeFavourites(*tree);
  const std::optional<shell::FavouriteList> again = shell::readFavourites(written);
  if (!again || shell::writeFavourites(*again) != written) __builtin_trap();
  return 0;
}

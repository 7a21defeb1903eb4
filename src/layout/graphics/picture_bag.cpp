/*
 * Finds a picture by name in the bag of a title's file and loads it through an expanding reader.
 */
#include "layout/graphics/picture_bag.h"

#include "files/expanded/bcomp_file.h"
#include "files/riff/title_bag.h"
#include "layout/graphics/hgraph.h"

BagLoad LoadBagPicture(input::File& chunkFile, std::string_view name, CHGraph& picture) {
  const riff::TitleBag bag(chunkFile);
  if (!bag.hasDirectory()) return BagLoad::kNoBag;
  const std::optional<std::size_t> index = bag.find(name);
  if (!index) return BagLoad::kNotFound;
  std::optional<input::Range> stored = bag.entry(*index);
  if (!stored) return BagLoad::kNotFound;
  input::BCompFile expanded(*stored);
  // The result is not passed on: kLoaded means the entry was found, not that it gave an image.
  picture.Load(expanded);
  return BagLoad::kLoaded;
}

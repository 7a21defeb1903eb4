// The pictures of a title's bag (files/riff/title_bag.h has the layout): a
// "bagf" chunk holds a block-expanded file whose content is a picture stream
// (hgraph.h).
#pragma once

#include <string_view>

class CHGraph;

namespace input {
class File;
}

enum class BagLoad {
  kLoaded,     // the entry was read (the picture may still lack an image)
  kNoBag,      // no "BAGS" or no "bdir": the placeholder stands in
  kNotFound,   // no entry of that name: no image
};

// Reads the named picture (case ignored) from the chunk file into `picture`.
// A broken chunk file or directory throws the file layer's errors.
BagLoad LoadBagPicture(input::File& chunkFile, std::string_view name, CHGraph& picture);

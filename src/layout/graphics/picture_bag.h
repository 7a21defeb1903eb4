// The bag of a title: its pictures, stored in the title's chunk file (form
// "GTTL") as a chunk "BAGS" holding a directory "bdir" and one chunk "bagf"
// per picture, in directory order.
//
// Directory (little-endian): u32 entry count, u32 (not used), then per entry
// two u32 (not used) and a 256-byte name, NUL-terminated unless it fills
// the field. A "bagf" chunk holds a block-expanded file (bcomp_file.h) whose
// content is a picture stream (hgraph.h).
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

// Writers of the index files' B-trees and term encodings, for fixtures.
// Entries come already encoded (key bytes, value bytes) and in the caller's
// order: the writers never sort, so a test can also build a tree out of order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/ix_writer.h"

namespace vestamar::test {

// Terms in the stored encodings: 0 (u16 count, UTF-16LE units), 2 (varint
// count, UTF-8) and 4 (varint count, SCSU through ICU).
Bytes termEncoding0(std::u16string_view term);
Bytes termEncoding2(std::u16string_view term);
Bytes termEncoding4(std::u16string_view term);
Bytes encodeTerm(std::u16string_view term, int encoding);

struct TreeEntry {
  Bytes key;
  Bytes value;
};

struct BTreeImage {
  Bytes bytes;  // the u32 root offset, then the nodes; offsets relative to its start
  // Per entry, its byte path: L, then L - 1 child numbers from the root, then
  // the slot.
  std::vector<Bytes> paths;
  std::size_t nodeCount = 0;
};

// Bulk-loads a CBTree with at most `fanOut` (1 to 255) entries a node.
BTreeImage writeBTree(const std::vector<TreeEntry>& entries, unsigned fanOut);

// A value of the word index's variant tables: a varint count, then the byte
// paths (each already L, then its L bytes) as they stand.
Bytes lookupPathList(const std::vector<Bytes>& paths);

struct RangeTreeEntry {
  Bytes key;
  Bytes value;
  std::uint64_t end = 0;  // orders ends: the cover key of a subtree is its greatest
};

struct RangeTreeImage {
  Bytes bytes;
  std::size_t nodeCount = 0;
};

// Bulk-loads a CRangeBTree: leaves of at most `fanOut` entries, interior
// nodes of at most min(fanOut, 127) children. At least one entry.
RangeTreeImage writeRangeBTree(const std::vector<RangeTreeEntry>& entries, unsigned fanOut);

}  // namespace vestamar::test

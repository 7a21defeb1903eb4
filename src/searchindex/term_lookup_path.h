// The values of the word index's variant tables: lists of references to
// entries of the word table. A stored reference is a byte path from the word
// table's root, resolved to an iterator at most once.
//
// Stored form of a list (CTermLookupPathIO):
//   size  | meaning
//   varint| count n
//   n ×   | one byte L, then L bytes: L - 1 child numbers from the root
//         | down, then the entry's slot in the node reached
#pragma once

#include <cstdint>
#include <vector>

#include "searchindex/index_file.h"
#include "searchindex/postings_entry.h"
#include "searchindex/term.h"

namespace SearchUtil {

struct CTermLookupPath {
  CTerm term;                       // null when read from a file
  std::vector<std::uint8_t> path;   // L, then the L bytes; emptied once resolved
  bool resolved = false;
  CWordTable::Iterator entry;       // valid once resolved
};

struct CTermLookupPathList {
  std::vector<CTermLookupPath> paths;
  // Set by the reader; a list built in memory refers to words by term.
  bool holdsPaths = false;
  // The table the paths lead into, attached when the list is handed out.
  CWordTable* wordTable = nullptr;
};

struct CTermLookupPathIO {
  // Replaces `list` only once it has been read whole.
  static void Read(CIndexFile& file, CTermLookupPathList& list);
};

}  // namespace SearchUtil

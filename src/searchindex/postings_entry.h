// The value of a dictionary entry that has postings (the word index's word
// table, the data type indexes' trees): where the postings lie, relative to
// the owning index's start, the posting list reader, made on first use, and
// the readers of the query leaves made from the entry, each walking on its
// own and kept as long as the entry lives.
//
// Stored form: one varint, the postings position.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "searchindex/btree.h"
#include "searchindex/index_file.h"
#include "searchindex/term.h"

namespace SearchUtil {

class CPostingList;

struct CPostingsEntry {
  std::uint32_t position = 0;
  std::shared_ptr<CPostingList> postings;  // null until first asked for
  std::vector<std::shared_ptr<CPostingList>> readers;
};

struct CPostingsEntryIO {
  static void Read(CIndexFile& file, CPostingsEntry& entry) { file.ReadVarUInt(entry.position); }
};

// The word index's dictionary of stored word forms, in code-unit order.
using CWordTable = CBTree<CTerm, CPostingsEntry, CTermLess, CTermIO, CPostingsEntryIO>;

}  // namespace SearchUtil

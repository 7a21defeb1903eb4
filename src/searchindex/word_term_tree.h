// CWordTermTree: one variant table of the word index (folded, mark-reduced or
// stemmed forms to the words that have them). Copies share the tree; every
// value list handed out carries the word table its paths lead into.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "searchindex/btree.h"
#include "searchindex/postings_entry.h"
#include "searchindex/term.h"
#include "searchindex/term_lookup_path.h"

namespace SearchUtil {

class CWordTermTree {
 public:
  using Tree = CBTree<CTerm, CTermLookupPathList, CTermLess, CTermIO, CTermLookupPathIO>;

  // An empty tree whose terms are read in encoding 2.
  CWordTermTree();

  // Starts a new, empty tree read in `encoding`; other holders of the old
  // tree keep it.
  void SetEncoding(int encoding);
  int Encoding() const { return encoding_; }
  // The table that handed-out lists refer to; borrowed.
  void SetWordTable(CWordTable* wordTable) { wordTable_ = wordTable; }
  CWordTable* WordTable() const { return wordTable_; }

  // The file stays borrowed (and its position shared) for the tree's life.
  void Load(CIndexFile& file) { tree_->Load(file); }
  Tree& GetTree() const { return *tree_; }

  // Replaces `results` by the value lists of the keys a code-unit pattern
  // matcher of `matchType` accepts, in key order.
  void Match(const char16_t* pattern, int matchType, std::vector<CTermLookupPathList*>& results);
  // The value list of the key equal to `term`, or null.
  CTermLookupPathList* Find(const CTerm& term);
  // The word-table entry of path `i` of `list`: a stored path is followed
  // once and its iterator kept; a list built in memory is looked up by term
  // each time. A bad path, a missing table or `i` past the list give an end
  // iterator.
  CWordTable::Iterator Resolve(CTermLookupPathList& list, std::size_t i) const;

 private:
  CTermLookupPathList* Attach(CTermLookupPathList& list) const;

  std::shared_ptr<Tree> tree_;
  int encoding_ = kTermEncodingUtf8;
  CWordTable* wordTable_ = nullptr;
};

}  // namespace SearchUtil

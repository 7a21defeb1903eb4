#include "searchindex/word_term_tree.h"

#include "searchindex/term_matcher.h"

namespace SearchUtil {

CWordTermTree::CWordTermTree() { SetEncoding(kTermEncodingUtf8); }

void CWordTermTree::SetEncoding(int encoding) {
  encoding_ = encoding;
  tree_ = std::make_shared<Tree>(CTermLess(), CTermIO(encoding));
}

CTermLookupPathList* CWordTermTree::Attach(CTermLookupPathList& list) const {
  list.wordTable = wordTable_;
  return &list;
}

void CWordTermTree::Match(const char16_t* pattern, int matchType, std::vector<CTermLookupPathList*>& results) {
  results.clear();
  if (pattern == nullptr) return;
  const CTermPatternMatcher matcher(pattern, matchType, false, false);
  tree_->Visit(matcher, [&](const Tree::Iterator& it) { results.push_back(Attach(it.GetValue())); });
}

CTermLookupPathList* CWordTermTree::Find(const CTerm& term) {
  const auto it = tree_->Find(term);
  return it.IsEnd() ? nullptr : Attach(it.GetValue());
}

CWordTable::Iterator CWordTermTree::Resolve(CTermLookupPathList& list, std::size_t i) const {
  CWordTable* table = list.wordTable != nullptr ? list.wordTable : wordTable_;
  if (table == nullptr || i >= list.paths.size()) return CWordTable::Iterator();
  CTermLookupPath& path = list.paths[i];
  if (!list.holdsPaths) return table->Find(path.term);
  if (!path.resolved) {
    path.entry = table->FollowPath(path.path.data(), path.path.size());
    path.resolved = true;
    path.path.clear();
    path.path.shrink_to_fit();
  }
  return path.entry;
}

}  // namespace SearchUtil

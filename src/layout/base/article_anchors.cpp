/*
 * Keeps one use-counted entry per article number. Each Add needs its own Release, since the last
 * Release erases the entry and ends the life of a pointer that Find gave out.
 */
#include "layout/base/article_anchors.h"

#include <utility>

void CArticleAnchorTable::Add(std::uint32_t article, std::uint32_t firstAnchor,
                              std::shared_ptr<const ArticleAnchors> anchors) {
  const auto [entry, added] = entries_.try_emplace(article);
  if (added) {
    entry->second.firstAnchor = firstAnchor;
    entry->second.anchors = std::move(anchors);
  }
  // Runs for a new entry too: its count starts at 0, so the first Add makes it 1.
  ++entry->second.useCount;
}

void CArticleAnchorTable::Release(std::uint32_t article) {
  const auto found = entries_.find(article);
  if (found == entries_.end()) return;
  if (--found->second.useCount <= 0) entries_.erase(found);
}

const CArticleAnchorTable::Entry* CArticleAnchorTable::Find(std::uint32_t article) const {
  const auto found = entries_.find(article);
  return found != entries_.end() ? &found->second : nullptr;
}

const ArticleAnchor* CArticleAnchorTable::FindGlobal(std::uint32_t anchor) const {
  for (const auto& [article, entry] : entries_) {
    if (entry.anchors == nullptr || anchor < entry.firstAnchor) continue;
    // With firstAnchor 100 and three anchors, number 102 gives offset 2, the last one; 103 goes on
    // to the next article.
    const std::uint64_t offset = std::uint64_t{anchor} - entry.firstAnchor;
    if (offset < entry.anchors->size()) return &(*entry.anchors)[offset];
  }
  return nullptr;
}

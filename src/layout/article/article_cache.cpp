/*
 * Keeps loaded articles in a hash map by number and counts how often each is handed out. The
 * holder makes the map's owner on demand and drops it on release, which ends every entry and
 * article pointer obtained from it.
 */
#include "layout/article/article_cache.h"

#include <climits>

#include "layout/article/article.h"

namespace HvrUtil {
namespace {

// Enough buckets for the articles one reading session opens.
constexpr std::size_t kInitialBuckets = 100;

}  // namespace

CArticleCache::CArticleCache() { entries_.reserve(kInitialBuckets); }

CArticleCache::~CArticleCache() {
  // Each article's destructor calls ReleaseArticle on the title it still holds, so that title must
  // be alive here.
  for (auto& [number, entry] : entries_) delete entry.article;
}

CArticleCache::Entry* CArticleCache::AddArticle(CArticle* article) {
  if (article == nullptr) return nullptr;
  const std::int32_t number = article->GetArticleNumber();
  if (number == CArticle::kNoNumber) return nullptr;
  // try_emplace leaves an existing entry untouched, so a duplicate number never replaces an
  // article in use.
  const auto [at, inserted] = entries_.try_emplace(number, Entry{article, 1, false});
  return inserted ? &at->second : nullptr;
}

CArticleCache::Entry* CArticleCache::FindArticle(std::int32_t articleNumber) {
  if (articleNumber == CArticle::kNoNumber) return nullptr;
  const auto found = entries_.find(articleNumber);
  if (found == entries_.end()) return nullptr;
  // Stops at the maximum, as signed overflow is undefined.
  if (found->second.useCount < INT32_MAX) ++found->second.useCount;
  return &found->second;
}

void CArticleCache::MarkAllStale() {
  for (auto& [number, entry] : entries_) entry.stale = true;
}

CHasArticleCacheImpl::~CHasArticleCacheImpl() = default;

CArticleCache& CHasArticleCacheImpl::GetArticleCache() {
  if (cache_ == nullptr) cache_ = std::make_unique<CArticleCache>();
  return *cache_;
}

void CHasArticleCacheImpl::ReleaseArticleCache() { cache_.reset(); }

std::unique_ptr<CArticle> NewArticle() {
  auto article = std::make_unique<CArticle>();
  article->SetArticleNumber(CArticle::kNoNumber);
  return article;
}

}  // namespace HvrUtil

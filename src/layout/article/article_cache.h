// The article cache of a title or a display window: every article loaded for
// its owner, kept by article number, so that text ranges and the display ask
// for an article again without reading it anew.
//
//   HvrUtil::CArticleCache& cache = title.GetArticleCache();
//   if (auto* entry = cache.FindArticle(n)) use(entry->article);
//   else { auto article = HvrUtil::NewArticle(); load(*article, n);
//          if (cache.AddArticle(article.get())) article.release(); }
//
// The cache owns what it took and deletes it (virtually) when it dies; there
// is no removal and no size limit. One thread at a time, the owner's.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

class CArticle;

namespace HvrUtil {

class CArticleCache {
 public:
  struct Entry {
    CArticle* article = nullptr;  // owned by the cache
    std::int32_t useCount = 0;    // how many times the entry was handed out
    bool stale = false;           // set by MarkAllStale; read by nobody yet
  };

  CArticleCache();
  CArticleCache(const CArticleCache&) = delete;
  CArticleCache& operator=(const CArticleCache&) = delete;
  // Deletes every cached article.
  virtual ~CArticleCache();

  // Takes the article with one use. Null, and the caller keeps the article,
  // when it is null, has no number (-1) or its number is cached already.
  Entry* AddArticle(CArticle* article);
  // The entry of that number after counting one more use; null for -1 or a
  // number not cached.
  Entry* FindArticle(std::int32_t articleNumber);
  void MarkAllStale();

  std::int32_t GetCount() const { return static_cast<std::int32_t>(entries_.size()); }

 private:
  std::unordered_map<std::int32_t, Entry> entries_;
};

// The holder through which a title and a display window each own one cache:
// made on the first request, deleted on release or with the holder.
class CHasArticleCacheImpl {
 public:
  CHasArticleCacheImpl() = default;
  CHasArticleCacheImpl(const CHasArticleCacheImpl&) = delete;
  CHasArticleCacheImpl& operator=(const CHasArticleCacheImpl&) = delete;
  virtual ~CHasArticleCacheImpl();

  // The cache; a new, empty one on the first request and the first after a
  // release. When making it fails the holder stays without one.
  CArticleCache& GetArticleCache();
  // Deletes the cache and every article in it.
  void ReleaseArticleCache();
  bool HasArticleCache() const { return cache_ != nullptr; }

 private:
  std::unique_ptr<CArticleCache> cache_;
};

// An empty article numbered -1, for the loader to fill.
std::unique_ptr<CArticle> NewArticle();

}  // namespace HvrUtil

#include "layout/article/article_cache.h"

#include <gtest/gtest.h>

#include <memory>

#include "layout/article/article.h"

namespace {

using HvrUtil::CArticleCache;
using HvrUtil::CHasArticleCacheImpl;

// Until the article model lands: an article that counts its deletions, which
// the cache must reach through the virtual destructor.
class StandInArticle : public CArticle {
 public:
  StandInArticle(int number, int& deletions) : deletions_(deletions) { SetArticleNumber(number); }
  ~StandInArticle() override { ++deletions_; }

 private:
  int& deletions_;
};

TEST(ArticleCache, AddAndFindCountUses) {
  int deletions = 0;
  CArticleCache cache;
  auto* seven = new StandInArticle(7, deletions);
  CArticleCache::Entry* added = cache.AddArticle(seven);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(seven, added->article);
  EXPECT_EQ(1, added->useCount);
  EXPECT_FALSE(added->stale);

  EXPECT_EQ(added, cache.FindArticle(7));
  CArticleCache::Entry* found = cache.FindArticle(7);
  ASSERT_EQ(added, found);
  EXPECT_EQ(3, found->useCount);
  EXPECT_EQ(nullptr, cache.FindArticle(8));
  EXPECT_EQ(0, deletions);
}

TEST(ArticleCache, RefusedArticlesStayWithTheCaller) {
  int deletions = 0;
  {
    CArticleCache cache;
    auto* first = new StandInArticle(3, deletions);
    ASSERT_NE(nullptr, cache.AddArticle(first));

    StandInArticle second(3, deletions);
    EXPECT_EQ(nullptr, cache.AddArticle(&second));  // the number is cached
    EXPECT_EQ(first, cache.FindArticle(3)->article);

    StandInArticle unnumbered(-1, deletions);
    EXPECT_EQ(nullptr, cache.AddArticle(&unnumbered));
    EXPECT_EQ(nullptr, cache.AddArticle(nullptr));
    // -1 is never a key, so it is never found either.
    EXPECT_EQ(nullptr, cache.FindArticle(-1));
    EXPECT_EQ(1, cache.GetCount());
    EXPECT_EQ(0, deletions);
  }
  // The cache deleted its one article; the refused ones died with the scope.
  EXPECT_EQ(3, deletions);
}

TEST(ArticleCache, MarkAllStaleMarksEveryEntry) {
  int deletions = 0;
  CArticleCache cache;
  for (int number : {0, 1, 250, 1000000}) ASSERT_NE(nullptr, cache.AddArticle(new StandInArticle(number, deletions)));
  cache.MarkAllStale();
  for (int number : {0, 1, 250, 1000000}) {
    CArticleCache::Entry* entry = cache.FindArticle(number);
    ASSERT_NE(nullptr, entry) << number;
    EXPECT_TRUE(entry->stale) << number;
  }
}

TEST(ArticleCache, NewArticleHasNoNumberAndIsRefusedUntilItGetsOne) {
  std::unique_ptr<CArticle> article = HvrUtil::NewArticle();
  EXPECT_EQ(-1, article->GetArticleNumber());
  EXPECT_EQ(MFCObjectType::Article, article->GetObjectType());
  CArticleCache cache;
  EXPECT_EQ(nullptr, cache.AddArticle(article.get()));
  article->SetArticleNumber(12);
  ASSERT_NE(nullptr, cache.AddArticle(article.get()));
  article.release();  // the cache owns it now
  EXPECT_NE(nullptr, cache.FindArticle(12));
}

TEST(HasArticleCache, OneCacheUntilReleasedThenANewEmptyOne) {
  int deletions = 0;
  CHasArticleCacheImpl holder;
  EXPECT_FALSE(holder.HasArticleCache());
  CArticleCache& first = holder.GetArticleCache();
  EXPECT_EQ(&first, &holder.GetArticleCache());
  first.AddArticle(new StandInArticle(1, deletions));
  first.AddArticle(new StandInArticle(2, deletions));

  holder.ReleaseArticleCache();
  EXPECT_FALSE(holder.HasArticleCache());
  EXPECT_EQ(2, deletions);       // the release deleted every article
  holder.ReleaseArticleCache();  // a second release has nothing to do

  CArticleCache& second = holder.GetArticleCache();
  EXPECT_EQ(0, second.GetCount());
  EXPECT_EQ(nullptr, second.FindArticle(1));
}

TEST(HasArticleCache, DestroyingTheHolderDeletesItsArticles) {
  int deletions = 0;
  {
    // As a title or a display window holds it: a base of the owner.
    struct Owner : CHasArticleCacheImpl {};
    std::unique_ptr<CHasArticleCacheImpl> owner = std::make_unique<Owner>();
    owner->GetArticleCache().AddArticle(new StandInArticle(5, deletions));
    owner.reset();
    EXPECT_EQ(1, deletions);
  }
  CHasArticleCacheImpl neverAsked;  // destroying it deletes nothing
}

}  // namespace

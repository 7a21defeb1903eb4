// The range's articles and their paragraph lists: loading through the
// title's article cache, offsets resolved to lists, and the steps from one
// list to the next or previous inside the bounds.
#include "core/log/log.h"
#include "indexes/article/article_index.h"
#include "layout/article/article.h"
#include "layout/article/expand_request.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace KardoRes {
namespace {

// Keeps article_ on the article being read and converts between linear positions in the title,
// index offsets in an article and positions in a paragraph list. LoadArticle takes the article
// from the lending source, the title's cache or the title itself. The conversions put the header
// list's index length before body positions. The next and previous steps go through an article's
// lists and call LoadArticle when they leave it, so they need an article loaded beforehand.
constexpr const char* kCacheFacility = "ArticleCache";

// Body offsets start where the header's end, so this is the amount between a body position and its
// article offset; 0 without a header.
std::int32_t HeaderIndexLength(const CArticle& article) {
  const CParaList* header = article.GetHeaderParaList();
  return header != nullptr ? header->m_nIndexLength : 0;
}

}  // namespace

// On failure article_ and uncachedArticle_ keep their earlier values, so the range still holds the
// article it had.
bool CKardoResourceTextRange::LoadArticle(std::uint32_t article) {
  if (title_ == nullptr || articleIndex_ == nullptr) return false;
  // Numbers run below the count; the title would read the last article for
  // any larger one.
  if (article >= static_cast<std::uint32_t>(articleIndex_->GetArticleCount())) return false;
  // The source is asked before the check for an article already held, so a lent article replaces a
  // held one of the same number.
  if (source_ != nullptr) {
    if (CArticle* lent = source_->LendArticle(article)) {
      article_ = lent;
      uncachedArticle_.reset();
      return true;
    }
  }
  if (article_ != nullptr && static_cast<std::uint32_t>(article_->GetArticleNumber()) == article) return true;

  // A source that shapes articles bypasses the cache both ways, in the lookup here and in the add
  // below, which keeps its shaped articles apart from the ones shared through the title.
  const bool shared = source_ == nullptr || !source_->ShapesArticles();
  HvrUtil::CArticleCache& cache = title_->GetArticleCache();
  if (HvrUtil::CArticleCache::Entry* entry =
          shared ? cache.FindArticle(static_cast<std::int32_t>(article)) : nullptr) {
    article_ = entry->article;
    uncachedArticle_.reset();
    if (LogLevelEnabled(kLogDebug)) {
      LogMessage(kLogDebug, kCacheFacility, "Attaching to existing Article(%ld, %ld, 0x%p)",
                 static_cast<long>(article), static_cast<long>(entry->useCount), static_cast<const void*>(this));
    }
    return true;
  }

  std::unique_ptr<CArticle> loaded = HvrUtil::NewArticle();
  // An article with neither a header nor a body list counts as unread, since there would be no
  // list to resolve an offset to.
  bool read = title_->LoadArticle(article, loaded.get(), nullptr, 0) &&
              (loaded->GetHeaderParaList() != nullptr || loaded->GetBodyParaList() != nullptr);
  if (!read) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kCacheFacility, "Completely unable to load article %d", static_cast<int>(article));
    return false;
  }
  // Both lists are expanded before the article can enter the cache, because a cache hit above
  // returns the article without expanding it.
  const ExpandRequest request{0, -1, 0, title_};
  if (CParaList* header = loaded->GetHeaderParaList()) header->Expand(request);
  if (CParaList* body = loaded->GetBodyParaList()) body->Expand(request);

  CArticle* current = loaded.get();
  if (source_ != nullptr) source_->ArticleRead(*current);
  bool cached = false;
  // A false cache_ stops the adding but not the lookup above.
  if (cache_ && shared) {
    cached = cache.AddArticle(current) != nullptr;
    if (!cached && LogLevelEnabled(kLogDebug)) {
      LogMessage(kLogDebug, kCacheFacility, "Cache is full. Cannot add article %d (0x%p)", static_cast<int>(article),
                 static_cast<const void*>(this));
    }
  }
  if (cached) {
    // The cache holds the article from here on, so the local owner must let go of it without
    // deleting it.
    loaded.release();
    uncachedArticle_.reset();
  } else {
    // This deletes the uncached article held before; list pointers taken from that one are invalid
    // afterwards.
    uncachedArticle_ = std::move(loaded);
  }
  article_ = current;
  return true;
}

// With a header of index length 5, offset 4 lies in the header and offset 7 becomes body index 2.
// If no list takes the offset, listPosition is -1 and list keeps the caller's value, so callers
// set it to null first.
void CKardoResourceTextRange::ResolveOffset(std::int32_t offset, const CArticle* article, std::uint32_t mode,
                                            std::int32_t& listPosition, CParaList*& list) const {
  listPosition = -1;
  if (article == nullptr) return;
  const bool convert = (mode & kOffsetIsListPosition) == 0;
  const bool endOfRange = (mode & kEndOfRange) != 0;
  CParaList* header = article->GetHeaderParaList();
  // The comparison is strict: an offset equal to the header's index length belongs to the body,
  // also when it marks the end of a range.
  if (header != nullptr && header->m_nIndexLength > offset) {
    list = header;
    listPosition = convert ? header->IndexToNonIndex(offset, endOfRange) : offset;
    return;
  }
  if (CParaList* body = article->GetBodyParaList()) {
    list = body;
    const std::int32_t position = offset - HeaderIndexLength(*article);
    listPosition = convert ? body->IndexToNonIndex(position, endOfRange) : position;
  }
}

std::int32_t CKardoResourceTextRange::ListPositionToArticleOffset(std::int32_t position, const CParaList* list,
                                                                  const CArticle* article, bool convert) const {
  // Converts before the header length is added, because that length counts index positions and not
  // list positions.
  std::int32_t offset = convert && list != nullptr ? list->NonIndexToIndex(position) : position;
  if (article != nullptr && list != nullptr && list != article->GetHeaderParaList())
    offset += HeaderIndexLength(*article);
  return offset;
}

std::int32_t CKardoResourceTextRange::ListPositionToLinear(std::int32_t position, const CParaList* list,
                                                           const CArticle* article, bool convert) const {
  const std::int32_t start =
      article != nullptr ? ArticleStart(static_cast<std::uint32_t>(article->GetArticleNumber())) : 0;
  return start + ListPositionToArticleOffset(position, list, article, convert);
}

// Unlike the overload taking a list, this one adds the header length for a body position even when
// the article has no body list; the position is then added unconverted.
std::int32_t CKardoResourceTextRange::ListPositionToLinear(std::int32_t position, bool headerList,
                                                           const CArticle* article, bool convert) const {
  const CParaList* list = nullptr;
  if (article != nullptr) list = headerList ? article->GetHeaderParaList() : article->GetBodyParaList();
  std::int32_t linear = article != nullptr ? ArticleStart(static_cast<std::uint32_t>(article->GetArticleNumber())) : 0;
  linear += convert && list != nullptr ? list->NonIndexToIndex(position) : position;
  if (!headerList && article != nullptr) linear += HeaderIndexLength(*article);
  return linear;
}

bool CKardoResourceTextRange::NextArticleList(CParaList*& list) {
  if (article_ == nullptr || list == nullptr) return false;
  // Which list of the article this is decides, not the style of its first
  // paragraph: a header without the header style still has its body after
  // it, and a body with that style is not its own successor.
  CParaList* body = article_->GetBodyParaList();
  if (list == article_->GetHeaderParaList() && body != nullptr) {
    list = body;
    return true;
  }
  const std::uint32_t next = static_cast<std::uint32_t>(article_->GetArticleNumber()) + 1;
  if (next > upper_.m_nArticle) return false;
  // An upper bound at offset 0 takes in nothing of its article: with the bound at article 7,
  // offset 0, the walk ends after article 6.
  if (next == upper_.m_nArticle && upper_.m_nOffset == 0) return false;
  if (!LoadArticle(next)) return false;
  CParaList* header = article_->GetHeaderParaList();
  list = header != nullptr ? header : article_->GetBodyParaList();
  return list != nullptr;
}

bool CKardoResourceTextRange::PrevArticleList(CParaList*& list) {
  if (article_ == nullptr || list == nullptr) return false;
  CParaList* header = article_->GetHeaderParaList();
  if (list == article_->GetBodyParaList() && header != nullptr) {
    list = header;
    return true;
  }
  const auto current = static_cast<std::uint32_t>(article_->GetArticleNumber());
  // The number is unsigned, so stepping back from 0 would wrap to a huge value that passes the
  // lower bound test.
  if (current == 0) return false;
  const std::uint32_t previous = current - 1;
  if (previous < lower_.m_nArticle) return false;
  if (!LoadArticle(previous)) return false;
  // Going backwards enters an article by its last list, the body, and falls back to the header.
  CParaList* body = article_->GetBodyParaList();
  list = body != nullptr ? body : article_->GetHeaderParaList();
  return list != nullptr;
}

}  // namespace KardoRes

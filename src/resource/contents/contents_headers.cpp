/*
 * Presents the flat, ordered list of a title's article headers as a contents tree. The tree is not
 * stored: it follows from each header's level, with untitled headers passed over. Attach comes
 * first and sets the title and the range first_ to last_ that the walks stay within. A parent is
 * found by walking back to a lower level and remembered in parents_, while children are found by
 * walking forward with a ChildWalk cursor that the caller keeps. Entry details combine both walks,
 * and a position string is turned into the titled header it falls under.
 */
#include "resource/contents/contents_headers.h"

#include "core/log/assertion.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/position/position_lookup.h"
#include "indexes/position/position_string.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace contents {
namespace {

// How far below its parent a first child may sit.
constexpr int kChildLevelSpan = 10;

// Both ends belong to the range, so the default 0 to -1 is empty and a walk over it reads no
// header.
struct Range {
  std::int32_t first = 0;
  std::int32_t last = -1;
};

// last: the header holding the end of the last article that has one, trying
// at most lastArticle + 1 articles downwards and none below the first.
std::int32_t FindLastHeader(indexes::CArticleIndex& articles, std::int32_t firstArticle, std::int32_t lastArticle) {
  // Counted in 64 bits so that adding 1 to the largest article number cannot overflow. With
  // articles 3 to 5 there are 6 tries, but the walk stops after article 3; a last article of -1
  // gives no tries.
  std::int64_t tries = std::int64_t{lastArticle} + 1;
  for (std::int64_t a = lastArticle; tries > 0 && a >= firstArticle; --a, --tries) {
    const auto article = static_cast<std::int32_t>(a);
    // The article's length is used as the offset, which asks for the header in force at the
    // article's end, not at its start.
    const std::int32_t header = articles.GetIndexHdrContaining(article, articles.GetArticleLength(article));
    if (header != -1) return header;
  }
  return -1;
}

// first: the lowest-numbered titled header of the first article, walking down
// from its first header; else the first titled header from there to last
// whose article is not after the last article; else 0.
std::int32_t FindFirstHeader(indexes::CArticleIndex& articles, std::int32_t firstArticle, std::int32_t lastArticle,
                             std::int32_t last) {
  const std::int32_t start = articles.GetIndexHdrOfArticle(firstArticle);
  indexes::ArticleIndexHdr hdr;
  std::int32_t first = -1;
  // Goes on below the starting header while the article stays the same. If headers 7 and 6 are
  // titled and in the first article and 5 is in an earlier one, a start at 7 gives 6.
  for (std::int64_t h = start; h >= 0; --h) {
    articles.ReadIndexHdr(static_cast<std::int32_t>(h), hdr);
    if (hdr.article != firstArticle) break;
    if (hdr.HasTitle()) first = static_cast<std::int32_t>(h);
  }
  if (first >= 0) return first;
  for (std::int64_t h = start; h <= last; ++h) {
    articles.ReadIndexHdr(static_cast<std::int32_t>(h), hdr);
    // A titled header of a later article is passed over and does not end the search.
    if (hdr.HasTitle() && hdr.article <= lastArticle) return static_cast<std::int32_t>(h);
  }
  return 0;
}

Range ComputeRange(indexes::ITitleBook& title, indexes::CArticleIndex& articles) {
  const std::int32_t firstArticle = title.GetFirstArticle();
  const std::int32_t lastArticle = title.GetLastArticle();
  Range range;
  range.last = FindLastHeader(articles, firstArticle, lastArticle);
  // Worked out after last, which bounds the forward search for a titled header.
  range.first = FindFirstHeader(articles, firstArticle, lastArticle, range.last);
  return range;
}

}  // namespace

// Fetched anew at each call; null when no title is attached or the title has no article index.
indexes::CArticleIndex* ContentsHeaders::Articles() const {
  indexes::CBkIndex* book = title_ != nullptr ? title_->GetBkIndex() : nullptr;
  return book != nullptr ? book->GetArticleIndex() : nullptr;
}

// Needs an article index, which it does not check: BeginChildren tests for one before calling.
int ContentsHeaders::LevelOf(std::int32_t header) const {
  indexes::ArticleIndexHdr hdr;
  Articles()->ReadIndexHdr(header, hdr);
  return hdr.level;
}

void ContentsHeaders::Attach(indexes::ITitleBook* title) {
  if (title == nullptr) {
    title_ = nullptr;
    first_ = last_ = -1;
    return;
  }
  indexes::CBkIndex* book = title->GetBkIndex();
  indexes::CArticleIndex* articles = book != nullptr ? book->GetArticleIndex() : nullptr;
  // The range is computed before any member changes. A title without an article index is still
  // attached, with the empty range 0 to -1.
  const Range range = articles != nullptr ? ComputeRange(*title, *articles) : Range();
  title_ = title;
  first_ = range.first;
  last_ = range.last;
}

std::int32_t ContentsHeaders::ArticleOfHeader(std::int32_t header) const {
  indexes::CArticleIndex* articles = Articles();
  if (articles == nullptr || header < 0) return -1;
  indexes::ArticleIndexHdr hdr;
  articles->ReadIndexHdr(header, hdr);
  return hdr.article;
}

// The parent is the nearest earlier titled header with a lower level. With levels 0, 1, 2, 2 at
// headers 10 to 13, the walk from 13 passes 12, which is a sibling, and stops at 11.
std::int32_t ContentsHeaders::FindParent(std::int32_t a) {
  if (const auto cached = parents_.find(a); cached != parents_.end()) return cached->second;
  indexes::CArticleIndex* articles = Articles();
  if (articles == nullptr) return -1;
  indexes::ArticleIndexHdr hdr;
  articles->ReadIndexHdr(a, hdr);
  const std::uint8_t level = hdr.level;
  for (std::int64_t h = std::int64_t{a} - 1; h >= first_; --h) {
    const auto header = static_cast<std::int32_t>(h);
    articles->ReadIndexHdr(header, hdr);
    if (!hdr.HasTitle()) continue;
    if (hdr.level < level) {
      parents_[a] = header;
      // Nothing is lower than level 0, so this header's own answer is known now and a later walk
      // is spared.
      if (hdr.level == 0) parents_[header] = -1;
      return header;
    }
    // Reached when the entry itself is at level 0, since a lower level would have returned above;
    // no earlier header can be its parent.
    if (hdr.level == 0) break;
  }
  parents_[a] = -1;
  return -1;
}

ChildWalk ContentsHeaders::BeginChildren(std::int32_t entry) const {
  // The parent level -1 lies below every real level, so no header ends the root's walk early.
  if (entry == kRootEntry) return ChildWalk{first_, -1, kChildLevelSpan};
  // A cursor already past the last header gives an empty walk.
  if (Articles() == nullptr) return ChildWalk{std::int64_t{last_} + 1, -1, kChildLevelSpan};
  return ChildrenAfter(entry, LevelOf(entry));
}

ChildWalk ContentsHeaders::ChildrenAfter(std::int32_t header, int level) const {
  // For a header at level 2 the first child may sit at levels 3 to 12.
  return ChildWalk{std::int64_t{header} + 1, level, level + kChildLevelSpan};
}

// Returns the next child, or -1 at the end. Under a parent at level 1, headers at levels 3, 4, 2,
// 3, 1 give the first 3, skip 4 as its child, give 2, skip the next 3 and end at 1.
std::int32_t ContentsHeaders::NextChild(ChildWalk& walk) const {
  indexes::CArticleIndex* articles = Articles();
  if (articles == nullptr) return -1;
  indexes::ArticleIndexHdr hdr;
  while (walk.next <= last_) {
    const auto header = static_cast<std::int32_t>(walk.next++);
    articles->ReadIndexHdr(header, hdr);
    if (!hdr.HasTitle()) continue;
    if (hdr.level <= walk.parentLevel) {
      // Moves the cursor past the end, so that further calls also answer -1 and do not run on into
      // the next branch.
      walk.next = std::int64_t{last_} + 1;
      return -1;
    }
    if (hdr.level > walk.limit) continue;
    // Later siblings may sit at this level or higher up the tree; anything deeper belongs to a
    // child already returned.
    walk.limit = hdr.level;
    return header;
  }
  return -1;
}

void ContentsHeaders::GetEntryInfo(std::int32_t entry, std::uint32_t mask, ContentsEntryInfo& info) {
  info = ContentsEntryInfo();
  const bool countAll = (mask & kContentsInfoChildCount) != 0;
  const bool countAny = countAll || (mask & kContentsInfoHasChildren) != 0;
  if (entry == kRootEntry) {
    // The root is said to have a child without reading a header; when the full count is asked for
    // too, it replaces this answer.
    if ((mask & kContentsInfoHasChildren) != 0) info.childCount = 1;
    if (countAll) {
      info.childCount = 0;
      ChildWalk walk = BeginChildren(kRootEntry);
      while (NextChild(walk) != -1) ++info.childCount;
    }
    return;
  }
  indexes::CArticleIndex* articles = Articles();
  if (articles == nullptr) return;

  indexes::ArticleIndexHdr hdr;
  articles->ReadIndexHdr(entry, hdr);
  if (!hdr.HasTitle()) {
    std::int32_t titled = -1;
    indexes::ArticleIndexHdr closest;
    // An untitled entry borrows level, label and position from the closest titled header, while
    // the parent and child walks still start at the entry itself. If none is found, the label
    // stays empty.
    if (articles->GetClosestTitledOffsetsWithIndexHdr(entry, titled, closest)) hdr = closest;
  }
  if ((mask & kContentsInfoDepth) != 0) {
    // A top-level entry has depth 1. An entry 13 with parents 11 and 10 has depth 3.
    info.depth = 1;
    for (std::int32_t parent = FindParent(entry); parent != -1; parent = FindParent(parent)) ++info.depth;
  }
  if (countAny) {
    info.childCount = 0;
    ChildWalk walk = ChildrenAfter(entry, hdr.level);
    while (NextChild(walk) != -1) {
      ++info.childCount;
      // When the caller asks just whether there are children, the first one settles it and
      // childCount is 0 or 1.
      if (!countAll) break;
    }
  }
  if ((mask & kContentsInfoLabel) != 0 && hdr.HasTitle()) {
    CMLString title;
    articles->GetKeyString(hdr.titleOffset, title);
    LanguageCodesToTags(title.GetText().c_str(), info.label);
  }
  if ((mask & kContentsInfoPosition) != 0) {
    const HvrUtil::CPositionString position(title_, static_cast<std::uint32_t>(hdr.article),
                                            static_cast<std::uint32_t>(hdr.charOffset), 0);
    info.position = position.Format(false);
  }
}

bool ContentsHeaders::FindEntryFromPosition(const char16_t* position, std::int32_t& entry,
                                            const PositionChecks& checks) const {
  // Set before any test, so each return of false leaves the root as the entry.
  entry = kRootEntry;
  indexes::CArticleIndex* articles = Articles();
  if (articles == nullptr) return false;
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  if (!HvrUtil::GetPositionFromString(title_, position, article, offset, length)) return false;
  // The contents position (article 0xFFFFFFFF) and offsets past 31 bits name
  // no header.
  const auto signedArticle = static_cast<std::int32_t>(article);
  const auto signedOffset = static_cast<std::int32_t>(offset);
  const std::int32_t containing = articles->GetIndexHdrContaining(signedArticle, signedOffset);
  if (containing == -1) return false;

  std::int32_t titled = -1;
  indexes::ArticleIndexHdr hdr;
  if (articles->GetClosestTitledOffsetsWithIndexHdr(containing, titled, hdr)) {
    entry = titled;
    return true;
  }
  // The place lies before every titled header: it belongs to first.
  if (!articles->GetClosestTitledOffsetsWithIndexHdr(first_, titled, hdr)) {
    AssertionInfo failed(checks.titledLookUp, __FILE__, __LINE__);
    ReportAssertion(failed);
  } else if (!(hdr.article > signedArticle)) {
    AssertionInfo failed(checks.articleBefore, __FILE__, __LINE__);
    ReportAssertion(failed);
  }
  // The two checks report a broken expectation but do not choose the answer, which is first_ in
  // either case.
  entry = first_;
  return true;
}

}  // namespace contents

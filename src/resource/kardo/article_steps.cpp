/*
 * Finds the article and offset that one navigation step leads to. First and last come from the
 * title's article range alone, whatever the mode; previous and next go either through the headers
 * of the book's article index or by plain article numbers. The out arguments are written only when
 * the answer is true.
 */
#include "resource/kardo/article_steps.h"

#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "layout/title/title.h"

namespace KardoRes {
namespace {

constexpr std::uint32_t kRelationFirst = 1;
constexpr std::uint32_t kRelationLast = 2;
constexpr std::uint32_t kRelationPrevious = 3;
constexpr std::uint32_t kRelationNext = 4;

}  // namespace

bool StepByArticles(CTitle& title, bool byHeadings, std::int32_t article, std::int32_t offset,
                    std::uint32_t relation, std::int32_t& outArticle, std::int32_t& outOffset) {
  const std::int32_t first = title.GetFirstArticle();
  const std::int32_t last = title.GetLastArticle();
  if (relation == kRelationFirst || relation == kRelationLast) {
    outArticle = relation == kRelationFirst ? first : last;
    outOffset = 0;
    return true;
  }
  if (relation != kRelationPrevious && relation != kRelationNext) return false;
  const bool previous = relation == kRelationPrevious;

  if (byHeadings) {
    const indexes::CBkIndex* book = title.GetBkIndex();
    const indexes::CArticleIndex* headers = book != nullptr ? book->GetArticleIndex() : nullptr;
    if (headers == nullptr) return false;
    const std::int32_t found = previous ? headers->GetPrevIndexHdr(article, offset, first, true)
                                        : headers->GetNextIndexHdr(article, offset, last, true);
    if (found < 0) return false;
    indexes::ArticleIndexHdr hdr;
    headers->ReadIndexHdr(found, hdr);
    // A header found outside the title's article range counts as no step.
    if (previous ? hdr.article < first : hdr.article > last) return false;
    outArticle = hdr.article;
    outOffset = hdr.charOffset;
    return true;
  }

  // With articles 3 to 9, previous from 3 and next from 9 fail, while next from 5 gives article 6
  // at offset 0.
  if (previous ? article <= first : article >= last) return false;
  outArticle = previous ? article - 1 : article + 1;
  outOffset = 0;
  return true;
}

}  // namespace KardoRes

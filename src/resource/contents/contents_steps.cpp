/*
 * Finds where the next contents entry begins after a given place. A system title moves on by one
 * whole article, while any other title asks its article index for the next header. Both routes
 * stop at the title's last article, and the outputs are written only when the answer is true.
 */
#include "resource/contents/contents_steps.h"

#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "layout/title/resource_identity.h"
#include "layout/title/title.h"

namespace contents {

bool NextContentsEntry(CTitle& title, std::int32_t article, std::int32_t offset, std::int32_t& nextArticle,
                       std::int32_t& nextOffset) {
  const std::int32_t last = title.GetLastArticle();
  if (!HvrUtil::IsNotSystemTitle(title)) {
    // With articles 3 to 7, article 6 gives (7, 0), while 7 and 2 both give false.
    if (article < title.GetFirstArticle() || article >= last) return false;
    nextArticle = article + 1;
    nextOffset = 0;
    return true;
  }
  indexes::CBkIndex* book = title.GetBkIndex();
  indexes::CArticleIndex* articles = book != nullptr ? book->GetArticleIndex() : nullptr;
  if (articles == nullptr) return false;
  const std::int32_t header = articles->GetNextIndexHdr(article, offset, last, true);
  if (header < 0) return false;
  indexes::ArticleIndexHdr found;
  articles->ReadIndexHdr(header, found);
  // The bound is tested again on the header actually read, before either output is touched.
  if (found.article > last) return false;
  nextArticle = found.article;
  nextOffset = found.charOffset;
  return true;
}

}  // namespace contents

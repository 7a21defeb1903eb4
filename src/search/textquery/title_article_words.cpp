/*
 * Holds one loaded article at a time and answers word steps from its paragraph list. LoadArticle
 * must succeed first; article_ owns the article and words_ points to its list, so the two are
 * replaced and cleared together.
 */
#include "search/textquery/title_article_words.h"

#include "files/io/exceptions.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"

namespace KardoRes {

CTitleArticleWords::CTitleArticleWords(CTitle& title) : title_(title) {}

CTitleArticleWords::~CTitleArticleWords() = default;

bool CTitleArticleWords::LoadArticle(int32_t article) {
  // Cleared before the old article is freed on the next line, so no early return leaves a stale
  // pointer.
  words_ = nullptr;
  article_ = std::make_unique<CArticle>();
  // The title reads its last article for any number past it.
  const indexes::CBkIndex* book = title_.GetBkIndex();
  const indexes::CArticleIndex* articles = book != nullptr ? book->GetArticleIndex() : nullptr;
  // With 10 articles, 0 to 9 are valid; without this check, 10 would silently load article 9.
  if (article < 0 || articles == nullptr || article >= articles->GetArticleCount()) {
    article_.reset();
    return false;
  }
  bool loaded = false;
  try {
    loaded = title_.LoadArticle(static_cast<uint32_t>(article), article_.get(), nullptr, 0);
  } catch (const io::Exception&) {
    // A damaged record is an article that did not load.
  }
  if (!loaded) {
    article_.reset();
    return false;
  }
  words_ = article_->GetBodyParaList() != nullptr ? article_->GetBodyParaList() : article_->GetHeaderParaList();
  if (words_ == nullptr) article_.reset();
  return words_ != nullptr;
}

int32_t CTitleArticleWords::PreviousWordStart(int32_t pos) {
  if (words_ == nullptr) return -1;
  return words_->GetStartOfPrevWordSimple(pos);
}

int32_t CTitleArticleWords::NextWordStart(int32_t pos) {
  if (words_ == nullptr) return pos;
  // A negative answer means no further word. With no article loaded, pos comes back unchanged
  // instead.
  const int32_t next = words_->GetStartOfNextWordSimple(pos);
  return next < 0 ? words_->m_nLength : next;
}

}  // namespace KardoRes

// CTitle's life and its accessors over the title data.
#include "layout/title/title.h"

#include "core/log/log.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "layout/article/para_list.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/style/para_style_table.h"

// Tears a title down in dependency order and answers questions about its numbering, colours and
// index. The article-number getters choose between two numberings by kNumberedFromZero: either
// articleCount_ alone decides, or the stored first and last articles do. The accessors read what
// is stored, except GetInterlinearData, which can create its object on request.
CTitle::CTitle() = default;

CTitle::~CTitle() {
  // Articles hold runs over the format list, the style table and the
  // picture cache: they go first, while all of those still stand.
  current_.Reset();
  ReleaseArticleCache();
  articleMap_.reset();
  interlinear_.reset();
  SetDataTypeManager(nullptr, nullptr);
  styleTable_.reset();
  bookIndex_.reset();
  pictures_.RemoveEntries(false, -1);
  formatList_.reset();
}

std::int32_t CTitle::GetFirstArticle() const {
  return (titleFlags_ & kNumberedFromZero) != 0 ? 0 : static_cast<std::int32_t>(firstArticle_);
}

std::int32_t CTitle::GetLastArticle() const {
  // Ten articles numbered from zero give 9 here; with the flag off, articleCount_ plays no part.
  return static_cast<std::int32_t>((titleFlags_ & kNumberedFromZero) != 0 ? articleCount_ - 1 : lastArticle_);
}

std::int32_t CTitle::GetArticleCount() const {
  if ((titleFlags_ & kNumberedFromZero) != 0) return static_cast<std::int32_t>(articleCount_);
  // Both ends count: first 5 and last 9 give 5 articles.
  return static_cast<std::int32_t>(lastArticle_ - firstArticle_ + 1);
}

std::uint32_t CTitle::GetBandColor(std::uint32_t bits) const {
  // Bits are tested from the lowest, so 0x6 gives bandColors_[1]; bits above the sixth are
  // ignored, so 0x40 gives 0.
  for (int i = 0; i < 6; ++i) {
    if ((bits & (std::uint32_t{1} << i)) != 0) return bandColors_[i];
  }
  return 0;
}

char CTitle::GetMarkerCharacter(int index) {
  if (index < 0 || index >= static_cast<int>(sizeof codeCharacters_)) return 0;
  return codeCharacters_[index];
}

CTitle::FontMaps CTitle::GetFontMaps() const {
  return {lemmaLanguage_, lemmaFontMap_, glossLanguage_, glossFontMap_};
}

bool CTitle::GetMarcRecord(std::string& /*text*/) const {
  VESTAMAR_PORT_NOTICE();
  return false;
}

bool CTitle::HasBookIndexEntries() const {
  if (bookIndex_ == nullptr) return false;
  const indexes::CArticleIndex* articles = bookIndex_->GetArticleIndex();
  return articles != nullptr && articles->GetArticleCount() > 0;
}

CInterlinearData* CTitle::GetInterlinearData(bool create) {
  // Once made, the object is kept and answered whatever create says; the title owns it, so callers
  // must not delete it.
  if (interlinear_ == nullptr && create) interlinear_ = std::make_unique<CInterlinearData>(this);
  return interlinear_.get();
}

// The titles of search results: the heading of the article index that holds
// a place, or an encoded Bible reference.
#include <string>

#include "core/log/loglib.h"
#include "indexes/article/article_index.h"
#include "refs/ref/ref.h"
#include "search/state/kardo_search_state.h"
#include "text/langtable/language_list.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace KardoRes {
namespace {

constexpr const char* kLogCategory = "KardoSearchState";
// Marks a title that holds a data type reference rather than text.
constexpr char16_t kEncodedReference = 0x0001;

}  // namespace

void CKardoSearchState::SetReferenceTitle(const refs::CRef& reference, SearchResult& result) const {
  std::string text;
  reference.FormatDataTypeReference(text, mapName_);
  unicode::ustring title(1, kEncodedReference);
  for (char c : text) title.push_back(static_cast<unsigned char>(c));
  result.title = std::move(title);
}

void CKardoSearchState::RenderPositionAsTitle(std::int32_t article, std::int32_t offset, SearchResult& result) const {
  const std::int32_t header = articleIndex_ == nullptr ? -1 : articleIndex_->GetIndexHdrContaining(article, offset);
  if (header < 0) {
    result.title.clear();
    LOGLIB_TRACE(kLogCategory, "Title for article: " << article << " and offset: " << offset << " could not be found");
    return;
  }
  CMLString text;
  articleIndex_->GetHdrString(header, text);
  if (text.GetText().empty()) {
    RenderPositionAsTitle2(article, offset, result);
  } else {
    SetTitleFromText(text, result);
  }
}

void CKardoSearchState::RenderPositionAsTitle2(std::int32_t article, std::int32_t offset, SearchResult& result) const {
  const std::int32_t header = articleIndex_ == nullptr ? -1 : articleIndex_->GetIndexHdrContaining(article, offset);
  // Back to the nearest heading that holds text; empty titles mark nothing.
  indexes::ArticleIndexHdr fields;
  std::int32_t titled = -1;
  for (std::int32_t n = header; n >= 0; n = titled - 1) {
    if (!articleIndex_->GetClosestTitledOffsetsWithIndexHdr(n, titled, fields)) break;
    CMLString text;
    articleIndex_->GetKeyString(fields.titleOffset, text);
    if (!text.GetText().empty()) {
      SetTitleFromText(text, result);
      return;
    }
  }
  result.title.clear();
  LOGLIB_TRACE(kLogCategory, "Title for article: " << article << " and offset: " << offset << " could not be found");
}

void CKardoSearchState::SetTitleFromText(const CMLString& text, SearchResult& result) {
  SetTitleFromText(text, result, &GetLanguageTagById);
}

void CKardoSearchState::SetTitleFromText(const CMLString& text, SearchResult& result, const char* (*tagOf)(int)) {
  std::uint16_t languages[2] = {};
  const int count = text.GetLanguages(languages, 2, true);
  if (count >= 2) {
    // Mixed languages keep their runs as tag characters; the result's own
    // language says nothing then.
    languageruns::detail::LanguageCodesToTags(text.GetText().c_str(), result.title, tagOf);
    return;
  }
  unicode::ustring tag;
  if (count == 1 && languages[0] != languageruns::kDefaultLanguage) {
    languageruns::detail::LanguageTagText(languages[0], tag, false, tagOf);
  }
  if (tag.empty()) tag = u"en";
  StripLanguageCodes(text.GetText().c_str(), result.title);
  result.language = std::move(tag);
}

}  // namespace KardoRes

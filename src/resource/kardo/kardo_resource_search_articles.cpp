// Search articles (a search result's article text and hit, which together
// make a position string) and visual-filter articles (an article's context
// name) of the resource object.
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/unicode/utf8.h"
#include "indexes/book/bk_index.h"
#include "indexes/context/context_index.h"
#include "layout/title/title.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/kardo/search_article_answers.h"
#include "resource/stock/hand_out.h"

namespace KardoRes {
namespace {

using ResUtil::ClearTextOut;
using ResUtil::HandOutText;

// What a context entry is read with first; longer entries are read again
// with twice the room until their terminator is inside.
constexpr int kContextEntryBuffer = 1024;

// The whole context text of the article, up to its terminator or the end of
// the text list, whichever comes first.
std::string ContextEntryOf(indexes::CContextIndex& contexts, std::int32_t article) {
  std::vector<char> buffer(kContextEntryBuffer);
  for (;;) {
    const int capacity = static_cast<int>(buffer.size());
    contexts.GetContextText(article, buffer.data(), capacity);
    const std::string text(buffer.data());
    if (static_cast<int>(text.size()) < capacity - 1 || capacity > (1 << 30)) return text;
    buffer.assign(buffer.size() * 2, '\0');
  }
}

}  // namespace

HRESULT CKardoResource::ConvertSearchArticleToPosition(const char16_t* article, const char16_t* hit, std::uint32_t,
                                                       char16_t** position) {
  if (const HRESULT cleared = ClearTextOut(position); Failed(cleared)) return cleared;
  return MethodFrame([&] {
    HandOutText(SearchArticlePosition(article, hit), position);
  });
}

HRESULT CKardoResource::IsValidSearchArticle(const char16_t* article, const char16_t* hit) {
  return IsValidSearchArticleOf(*this, article, hit);
}

// The second step's answer stands, 1 included: a search article at which
// nothing is found answers 1 with its outputs cleared.
HRESULT CKardoResource::ConvertSearchArticleToTextReferences(const char16_t* article, const char16_t* hit,
                                                             std::uint32_t option, std::uint32_t* count,
                                                             char16_t*** names) {
  return SearchArticleToTextReferencesOf(*this, article, hit, option, count, names);
}

HRESULT CKardoResource::ConvertSearchArticleToReference(const char16_t* article, const char16_t* hit,
                                                        const char16_t* dataType, std::uint32_t reserved,
                                                        char16_t** reference) {
  return SearchArticleToReferenceOf(*this, article, hit, dataType, reserved, reference);
}

HRESULT CKardoResource::ConvertSearchArticleToReferences(const char16_t* article, const char16_t* hit,
                                                         const char16_t* dataType, std::uint32_t countArgument,
                                                         std::uint32_t reserved, std::uint32_t* count,
                                                         char16_t*** references) {
  return SearchArticleToReferencesOf(*this, article, hit, dataType, countArgument, reserved, count, references);
}

HRESULT CKardoResource::ConvertPositionToVisualFilterArticle(const char16_t* position, std::uint32_t,
                                                             char16_t** article) {
  if (const HRESULT cleared = ClearTextOut(article); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    SearchUtil::CArticleOffsetRange range;
    if (!ParsePosition(position, range)) return S_FALSE;
    std::string entry;
    indexes::CBkIndex* book = title_->GetBkIndex();
    if (indexes::CContextIndex* contexts = book != nullptr ? book->GetContextIndex() : nullptr)
      entry = ContextEntryOf(*contexts, static_cast<std::int32_t>(range.StartArticle()));
    HandOutText(UTF8ToUString(entry.data(), entry.size()), article);
    return S_OK;
  });
}

HRESULT CKardoResource::ConvertVisualFilterArticleToPosition(const char16_t* text, std::uint32_t,
                                                             char16_t** position) {
  if (const HRESULT cleared = ClearTextOut(position); Failed(cleared)) return cleared;
  return MethodFrame([&]() -> HRESULT {
    SearchUtil::CArticleOffsetRange range;
    if (!ParsePosition(text, range)) return S_FALSE;
    HandOutText(FormatPosition(range), position);
    return S_OK;
  });
}

}  // namespace KardoRes

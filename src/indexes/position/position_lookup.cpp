/*
 * Turns the text of a jump into article, offset and length by trying three readings in turn. A
 * position string is parsed by CPositionString and checked against the article index; failing
 * that, the text is compared with the contents name, and last it is looked up as a context name.
 * The outputs are zeroed before the first reading, so a later one sets just what it finds.
 */
#include "indexes/position/position_lookup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/unicode/wide_text.h"
#include "core/unicode/windows_1252.h"
#include "indexes/book/bk_index.h"
#include "indexes/book/title_book.h"
#include "indexes/position/position_string.h"

namespace HvrUtil {
namespace {

constexpr std::u16string_view kContentsName = u"*CONTENTS*";

// Folds only a to z, so the comparison does not depend on a locale.
bool IsContentsName(std::u16string_view text) {
  if (text.size() != kContentsName.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    if (unit != kContentsName[i]) return false;
  }
  return true;
}

// The article's length as an offset bound; a damaged negative length is 0.
std::uint32_t ArticleLength(indexes::CArticleIndex& articles, std::uint32_t article) {
  return static_cast<std::uint32_t>(std::max(articles.GetArticleLength(static_cast<std::int32_t>(article)), 0));
}

}  // namespace

bool GetPositionFromString(indexes::ITitleBook* title, const char16_t* text, std::uint32_t& article,
                           std::uint32_t& offset, std::uint32_t& length, char16_t* tail) {
  if (text == nullptr || text[0] == 0) return false;
  article = 0;
  offset = 0;
  length = 0;
  indexes::CBkIndex* book = title != nullptr ? title->GetBkIndex() : nullptr;
  indexes::CArticleIndex* articles = book != nullptr ? book->GetArticleIndex() : nullptr;

  CPositionString position(title);
  if (position.Parse(text)) {
    article = position.GetArticle();
    offset = position.GetOffset();
    length = position.GetLength();
    // A negative count is taken as 0, since as unsigned it would let nearly any article number
    // pass.
    if (articles == nullptr || article >= static_cast<std::uint32_t>(std::max(articles->GetArticleCount(), 0)))
      return false;
    offset = std::min(offset, ArticleLength(*articles, article));
    return true;
  }

  const std::u16string_view whole = WideStrView(text);
  if (whole.find(u'@') != std::u16string_view::npos) return false;
  std::u16string_view name = whole;
  if (const std::size_t colon = whole.find(u':'); colon != std::u16string_view::npos) {
    const std::u16string_view after = whole.substr(colon + 1);
    // At most 126 units leave room for the terminator in the tail buffer. A longer part is not cut
    // off: the text stays the name, colon included.
    if (after.size() < kPositionTailUnits) {
      if (tail != nullptr) std::copy_n(after.data(), after.size() + 1, tail);  // with its terminator
      name = whole.substr(0, colon);
    }
  }
  // Compares the whole text, not the shortened name, so "*CONTENTS*:x" goes on to the context
  // look-up. No book is needed for this answer.
  if (IsContentsName(whole)) {
    article = kContentsArticle;
    return true;
  }
  indexes::CContextIndex* contexts = book != nullptr ? book->GetContextIndex() : nullptr;
  if (contexts == nullptr || articles == nullptr) return false;
  const std::string bytes = unicode::Utf16ToWindows1252(name);
  std::uint32_t keyOffset = 0;
  std::int32_t found = 0;
  if (!contexts->FindContext(bytes.c_str(), keyOffset, found)) return false;
  article = static_cast<std::uint32_t>(found);
  length = ArticleLength(*articles, article);
  return true;
}

}  // namespace HvrUtil

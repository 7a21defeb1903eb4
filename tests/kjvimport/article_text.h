// The text at index positions of an imported KJV article. An article counts
// its header list (the chapter's heading) first, then its verses, so a
// verse's span read from the index lies past the header's length.
#pragma once

#include <cstdint>
#include <string>

#include "../layout/article/text_copy_sink.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/title/title.h"

namespace vestamar::kjvimport::test {

// The text of [start, end), both in the body; a marker when start lies in
// the header.
inline std::string VerseSpanText(CTitle* title, CArticle& article, std::uint32_t start, std::uint32_t end) {
  const CParaList* header = article.GetHeaderParaList();
  const auto headerLength = static_cast<std::uint32_t>(header == nullptr ? 0 : header->m_nIndexLength);
  if (start < headerLength || end < start) return "<not in the body>";
  layout_testing::TextCopySink sink(CD_UNICODE, title);
  article.GetBodyParaList()->CopyRange(static_cast<std::int32_t>(start - headerLength),
                                       static_cast<std::int32_t>(end - headerLength), sink);
  return sink.out;
}

// The whole article's length in index positions, header and body.
inline std::int32_t ArticleIndexLength(CArticle& article) {
  std::int32_t length = 0;
  for (const CParaList* list : {article.GetHeaderParaList(), article.GetBodyParaList()})
    if (list != nullptr) length += list->m_nIndexLength;
  return length;
}

}  // namespace vestamar::kjvimport::test

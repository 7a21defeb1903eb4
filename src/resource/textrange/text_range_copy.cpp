// Copying and walking the text between two endpoints, list by list: from
// the start's list in its article, through the following lists, to the list
// that holds the end.
#include <cstring>
#include <string>

#include "core/log/assertion.h"
#include "core/log/log.h"
#include "layout/article/article.h"
#include "layout/article/para_list.h"
#include "layout/copy/copy_data.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace KardoRes {

template <class Each>
void CKardoResourceTextRange::ForEachList(const Endpoint& from, const Endpoint& to, Each&& each) {
  CParaList* list = nullptr;
  std::int32_t start = -1;
  ResolveOffset(from.m_nOffset, article_, 0, start, list);
  if (from.m_nRawOffset != -1) start = from.m_nRawOffset;
  // An offset that falls in no list of its article writes nothing.
  if (list == nullptr) return;

  while (static_cast<std::uint32_t>(article_->GetArticleNumber()) <= to.m_nArticle) {
    std::int32_t end = -1;
    if (static_cast<std::uint32_t>(article_->GetArticleNumber()) == to.m_nArticle) {
      CParaList* endList = nullptr;
      ResolveOffset(to.m_nOffset, article_, kEndOfRange, end, endList);
      if (to.m_nRawOffset != -1) end = to.m_nRawOffset;
      // The end's position counts only in the list that holds it: the
      // lists before it in the same article are written whole.
      if (endList != list) end = -1;
    }
    const std::int32_t first = start == -1 ? 0 : start;
    const std::int32_t last = end == -1 ? list->m_nLength + 1 : end;
    if (!each(*list, first, last)) return;

    // Continuous text goes on to the next article, except after the last
    // one, and from a header into its body also in the last one.
    const bool goesOn =
        list->LastParaFlowsOn() ||
        (title_->IsContinuousText() && (article_->GetArticleNumber() != title_->GetLastArticle() ||
                                        list == article_->GetHeaderParaList()));
    if (!goesOn || end != -1) return;
    if (!NextArticleList(list)) return;
    start = -1;
  }
}

void CKardoResourceTextRange::CopyRange(CCopyData& writer, const Endpoint& from, const Endpoint& to) {
  if (from.m_nArticle == Endpoint::kNoArticle) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "KardoRes", "Error, article number is -1!");
    return;
  }
  if (!LoadArticle(from.m_nArticle)) {
    AssertionInfo info("bArticleLoaded", __FILE__, __LINE__);
    ReportAssertion(info);
    return;
  }
  ForEachList(from, to, [&writer](CParaList& list, std::int32_t first, std::int32_t last) {
    list.CopyRange(first, last, writer);
    return true;
  });
}

void CKardoResourceTextRange::WalkRange(const Endpoint& from, const Endpoint& to,
                                        HvrUtil::IFromStartToEndFunctor& functor) {
  if (!LoadArticle(from.m_nArticle)) return;
  ForEachList(from, to, [&functor](CParaList& list, std::int32_t first, std::int32_t last) {
    return list.WalkRange(first, last, functor, 0);
  });
}

unicode::ustring CKardoResourceTextRange::GetPlainText(const Endpoint& from, const Endpoint& to) {
  CCopyData writer(CD_HINT_TEXT | CD_EXACT | CD_UNICODE, title_, nullptr);
  writer.Begin();
  CopyRange(writer, from, to);
  writer.End();
  const std::uint8_t* bytes = writer.GetBuffer();
  if (bytes == nullptr) return unicode::ustring();
  std::u16string units(static_cast<std::size_t>(writer.GetLength() / 2), u'\0');
  std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));
  // The range form keeps the closing 0 unit.
  const char16_t* first = units.data();
  return unicode::ustring(first, first + units.size());
}

}  // namespace KardoRes

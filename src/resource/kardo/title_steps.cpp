/*
 * Works out places in a title for the resource objects: a position string becomes a span, a place
 * becomes references or a neighbouring place, and the title's article bounds are narrowed to a
 * table of contents. The functions keep no state of their own; they read the title, its book index
 * and the navigator passed in. StepByArticles reads the article bounds on each call, so narrowing
 * the title first also limits the steps.
 */
#include "resource/kardo/title_steps.h"

#include "core/xml/xml_dom.h"
#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "indexes/position/position_lookup.h"
#include "layout/references/data_type_name_maps.h"
#include "layout/title/title.h"
#include "resource/contents/contents_headers.h"
#include "resource/navigation/reference_navigator.h"

namespace KardoRes {
namespace {

using namespace title_steps;

// Only the pointer type changes, not the characters, so this suits the plain ASCII names used
// below.
const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

}  // namespace

bool ParseTitlePosition(CTitle* title, const char16_t* text, SearchUtil::CArticleOffsetRange& range) {
  if (title == nullptr || text == nullptr) return false;
  std::uint32_t article = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  if (!HvrUtil::GetPositionFromString(title, text, article, offset, length)) return false;
  // The span is set only after the string has been read, so a failed parse leaves `range` as it
  // was.
  range.SetSpan(article, offset, length);
  return true;
}

int FindTitleReferences(CReferenceNavigator& navigator, const SearchUtil::CArticleOffsetRange& range,
                        const unicode::ustring& name, std::vector<unicode::ustring>& texts) {
  texts.clear();
  const unicode::ustring mapped = HvrUtil::ToOldDataTypeName(name);
  const int count = navigator.FindReferencesInRange(static_cast<std::int32_t>(range.StartArticle()),
                                                    static_cast<std::int32_t>(range.StartOffset()), mapped, texts);
  // Mapping back is needed only when the question was put in an older name; otherwise the answers
  // are taken as they come.
  if (mapped != name)
    for (unicode::ustring& text : texts) text = HvrUtil::ToNewDataTypeName(text);
  return count;
}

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
    // A negative record number means there is no heading in that direction.
    if (found < 0) return false;
    indexes::ArticleIndexHdr hdr;
    headers->ReadIndexHdr(found, hdr);
    // A heading found may still lie past the title's bounds: with a last article of 40, a next
    // heading in article 41 is no step.
    if (previous ? hdr.article < first : hdr.article > last) return false;
    outArticle = hdr.article;
    outOffset = hdr.charOffset;
    return true;
  }

  // The bound itself has no step beyond it: with a first article of 5, previous from 6 gives 5 and
  // previous from 5 gives false.
  if (previous ? article <= first : article >= last) return false;
  outArticle = previous ? article - 1 : article + 1;
  outOffset = 0;
  return true;
}

void NarrowTitleToContents(CTitle& title, const contents::ContentsHeaders& headers) {
  if (title.IsContinuousText()) return;
  const std::int32_t firstArticle = headers.ArticleOfHeader(headers.first());
  const std::int32_t lastArticle = headers.ArticleOfHeader(headers.last());
  // The bounds only move inwards: contents from article 10 to 30 turn a title of 1 to 25 into 10
  // to 25. A negative article number changes nothing.
  if (firstArticle >= 0 && title.GetFirstArticle() < firstArticle) title.SetFirstArticle(firstArticle);
  if (lastArticle >= 0 && title.GetLastArticle() > lastArticle) title.SetLastArticle(lastArticle);
}

bool MetadataLinksTvm(const XmlDom::XmlElement& metadata) {
  if (metadata.IsNull()) return false;
  const XmlDom::XmlElement links = metadata.FindChildElement(X("linked-data-types"));
  return !links.IsNull() && !links.FindChildElement(X("linked-data-type"), X("name"), X("tvm")).IsNull();
}

bool HasBibleNavigation(CTitle& title) {
  if ((title.GetOptions() & indexes::ITitleBook::kBibleReferenceIndexes) != 0) return true;
  const indexes::CBkIndex* book = title.GetBkIndex();
  return book != nullptr && book->HasScriptureIndexes();
}

}  // namespace KardoRes

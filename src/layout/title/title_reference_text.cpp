/*
 * Finds the heading that covers a position in a title and splits resource paths. The lookup goes
 * through the book index to its article index, takes the covering entry's heading or else the key
 * of the closest titled entry, and then turns the language codes into tags or strips them.
 */
#include "layout/title/title_reference_text.h"

#include "indexes/article/article_index.h"
#include "indexes/book/bk_index.h"
#include "layout/title/title.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace HvrUtil {

bool GetTitleReferenceText(CTitle* title, std::int32_t article, std::int32_t offset, unicode::ustring& text,
                           bool tagged) {
  if (title == nullptr) return false;
  text.clear();
  const indexes::CBkIndex* book = title->GetBkIndex();
  const indexes::CArticleIndex* articles = book != nullptr ? book->GetArticleIndex() : nullptr;
  if (articles == nullptr) return false;
  const std::int32_t entry = articles->GetIndexHdrContaining(article, offset);
  CMLString heading;
  articles->GetHdrString(entry, heading);
  if (heading.GetText().empty()) {
    // A heading that reads as nothing may still have its key stored.
    std::int32_t titled = -1;
    indexes::ArticleIndexHdr hdr;
    if (articles->GetClosestTitledOffsetsWithIndexHdr(entry, titled, hdr)) articles->GetKeyString(hdr.titleOffset, heading);
  }
  if (heading.GetText().empty()) return false;
  if (tagged) {
    LanguageCodesToTags(heading.GetText().c_str(), text);
  } else {
    StripLanguageCodes(heading.GetText().c_str(), text);
  }
  // A heading made of language codes alone is empty once they are stripped, so the result is
  // tested again.
  return !text.empty();
}

void SplitResourcePath(const unicode::ustring& path, unicode::ustring& folder, unicode::ustring& name) {
  static const unicode::ustring kSeparators(u"\\/");
  // "a/b\c" has its last separator at 3, giving folder "a/b" and name "c".
  const std::int32_t last = path.find_last_of(kSeparators);
  if (last > 0) {
    folder = path.substr(0, static_cast<unicode::ustring::size_type>(last));
    name = path.substr(static_cast<unicode::ustring::size_type>(last) + 1);
  } else {
    folder.clear();
    name = path;
  }
}

}  // namespace HvrUtil

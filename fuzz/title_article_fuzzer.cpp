// Loads every article of a title read from arbitrary bytes (split as
// fuzz/title_input.h says) into two articles in turn, so that anchors are
// shared and released, with the record limit at 1 MiB. Stored and imploded
// records, lengths past their chunk and unknown kinds must give false with
// the target reset, never a crash or a large allocation. The plain text of
// a few ranges of each article is read through the title's article cache:
// a failure must leave the text as it was.
#include <cstdint>

#include "entry_points.h"
#include "layout/article/article.h"
#include "layout/copy/title_range_text.h"
#include "text/mlstring/mlstring.h"
#include "title_input.h"

namespace {

constexpr std::uint32_t kMostArticles = 64;

void ReadRanges(CTitle& title, std::uint32_t article) {
  struct Range {
    std::int32_t start;
    std::int32_t length;
  };
  for (const Range range : {Range{0, 0}, Range{0, 40}, Range{3, 2}, Range{20, 100000}, Range{-5, 10},
                            Range{0x7FFFFFF0, 0x7FFFFFF0}}) {
    CMLString text;
    text.SetText(u"kept", 1033);
    if (!GetArticleRangeText(&title, article, range.start, range.length, &text) &&
        text.GetText() != unicode::ustring(u"kept"))
      __builtin_trap();
  }
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(title_article)(const std::uint8_t* data, std::size_t size) {
  TitleInput input(data, size);
  CTitle& title = *input.object;
  if (!title.Open()) return 0;
  CArticle first;
  CArticle second;
  for (std::uint32_t article = 0; article < kMostArticles; ++article) {
    const bool ok = title.LoadArticle(article, (article & 1) != 0 ? &first : &second, nullptr, 0);
    if (!ok && (article & 1) != 0 && first.GetArticleNumber() != CArticle::kNoNumber) __builtin_trap();
    title.FindAnchor(article);
    if (ok) ReadRanges(title, article);
    if (static_cast<std::int32_t>(article) >= title.GetLastArticle()) break;
  }
  first.Reset();
  title.ReleaseArticle(0xFFFFFFFF);
  title.ReleaseArticleCache();
  return 0;
}

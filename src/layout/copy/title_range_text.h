// The plain text of a stretch of one of a title's articles, as multilingual
// text: the layout engine's side of ArticleRangeText. Articles come from the
// title's own article cache (read into it on the first request), positions
// are index positions as text ranges count them, and the clipboard writer
// writes the paragraphs with their language runs.
//
//   CMLString text;
//   if (GetArticleRangeText(&title, 3, 120, 40, &text)) use(text);
#pragma once

#include <cstdint>
#include <memory>

#include "text/mlstring/article_range_text.h"

class CArticle;
class CMLString;
class CParaList;
class CTitle;

// The writer's option bits: language runs, runs of attributed formats left
// out.
inline constexpr std::uint32_t kArticleRangeTextFlags = 0x50000000;

// ArticleTextSource over the title's article cache and the clipboard writer.
// Holds the article it loaded last, which the cache owns.
class TitleArticleText final : public ArticleTextSource {
 public:
  // Looks the article up in the title's cache, reading it into the cache
  // when it is not there. False for a null title, a number past the
  // title's articles or a record that cannot be read.
  bool LoadArticle(CTitle* title, std::uint32_t article) override;
  // Index positions of the list; 0 when the article has no such list.
  std::int32_t PositionCount(ParaList list) const override;
  std::unique_ptr<PlainTextWriter> MakeWriter(int capacity) override;
  // [start, end) are index positions; the writer must be one of MakeWriter.
  void CopyRange(ParaList list, std::int32_t start, std::int32_t end, PlainTextWriter& writer) override;

 private:
  CParaList* List(ParaList list) const;

  CArticle* article_ = nullptr;  // the title cache's
};

// out becomes the text of `length` index positions of the article from
// `start` (see ArticleRangeText); false, out untouched, when the article
// cannot be read or the copy fails.
bool GetArticleRangeText(CTitle* title, std::uint32_t article, std::int32_t start, std::int32_t length,
                         CMLString* out);

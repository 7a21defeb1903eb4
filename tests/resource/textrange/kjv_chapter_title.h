// A title of KJV chapters for the range tests and benchmarks: each chapter
// one article (a header paragraph "John 3" of the header style, flowing on
// into a body paragraph per verse, whose runs carry the Strong's links and
// the words-of-Christ field), the title's fields "title" and "jesus".
// Editions differ by text put before a verse or by verses edited.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../layout/article/kjv_article.h"
#include "../../layout/title/title_fixture.h"
#include "fake_text_range_resource.h"
#include "range_title_fixture.h"
#include "layout/style/para_style.h"
#include "layout/style/para_style_table.h"
#include "layout/title/title.h"
#include "refs/system/bible_reference_data.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace text_range_testing {

inline constexpr std::int16_t kKjvHeaderStyle = 1;

struct KjvChapter {
  std::vector<vestamar::kjvimport::Verse> verses;
  std::string referenceBook;  // "John"
  std::u16string heading;     // "John 3"
};

// The chapter of the committed KJV cut ("John", 3).
inline KjvChapter KjvCut(const std::string& osisBook, int chapter, const std::string& referenceBook) {
  KjvChapter out;
  for (const auto* verse : layout_testing::ChapterVerses(layout_testing::Psalm119John3(), osisBook, chapter))
    out.verses.push_back(*verse);
  out.referenceBook = referenceBook;
  const std::string heading = referenceBook + " " + std::to_string(chapter);
  out.heading.assign(heading.begin(), heading.end());
  return out;
}

// Puts text before verse i, moving its tagged spans along.
inline void InsertBefore(KjvChapter& chapter, std::size_t i, const std::u16string& text) {
  auto& verse = chapter.verses.at(i);
  verse.text.insert(0, text);
  for (auto& span : verse.strongs) span.offset += static_cast<std::uint32_t>(text.size());
  for (auto& field : verse.fields) field.offset += static_cast<std::uint32_t>(text.size());
}

struct KjvArticle {
  std::vector<std::uint8_t> record;
  std::uint32_t length = 0;  // index positions: the header's and the body's
};

inline KjvArticle KjvChapterArticle(const KjvChapter& chapter) {
  using namespace vestamar::test;
  ArticleSpec article;
  article.showCommand = chapter.referenceBook;
  ParaListSpec header;
  ParagraphSpec title;
  title.style = kKjvHeaderStyle;
  TextRunSpec headingRun;
  headingRun.text = chapter.heading;
  ByteWriter w;
  writeTextRun(w, headingRun);
  title.runs.push_back(w.take());
  title.length = static_cast<std::uint16_t>(chapter.heading.size() + 1);
  header.entries.push_back(paragraphEntry(title));
  header.totalLength = title.length;
  article.header = header;
  ParaListSpec body;
  for (const auto& verse : chapter.verses) {
    const ParagraphSpec para = layout_testing::VerseParagraph(verse, chapter.referenceBook);
    body.entries.push_back(paragraphEntry(para));
    body.totalLength += para.length;
  }
  article.body = body;
  return {articleRecord(article), header.totalLength + body.totalLength};
}

struct KjvChapterTitle {
  // `continuous`: the title's text runs on from article to article.
  explicit KjvChapterTitle(const std::vector<KjvChapter>& chapters, bool continuous = false) {
    referenceData = refs::LoadBibleReferenceData();
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::uint32_t> ends;
    std::uint32_t running = 0;
    for (const KjvChapter& chapter : chapters) {
      KjvArticle article = KjvChapterArticle(chapter);
      records.push_back(std::move(article.record));
      running += article.length;
      ends.push_back(running);
    }
    auto described = title_testing::TitleWith(records);
    if (continuous) described.titleData->options |= CTitle::kContinuousText;
    vestamar::test::TitleFileBytes written = vestamar::test::titleFile(described);
    vestamar::test::BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
    book.articles->charCounts = ends;
    files = std::make_unique<title_testing::TitleFiles>(std::move(written.bytes),
                                                        vestamar::test::bookIndexFile(book).build());
    opened = files->object->Open();
    AddBodyAndHeaderStyles(*files->object, kKjvHeaderStyle);
    // Field bit 0x1 is "title", 0x2 the words of Christ.
    files->object->AppendFieldName("title");
    files->object->AppendFieldName("jesus");
  }

  CTitle& title() { return *files->object; }
  std::unique_ptr<KardoRes::CKardoResourceTextRange> Range(FakeTextRangeResource& resource) {
    auto range = std::make_unique<KardoRes::CKardoResourceTextRange>();
    range->Init(&resource, &title());
    return range;
  }

  std::unique_ptr<title_testing::TitleFiles> files;
  bool referenceData = false;
  bool opened = false;
};

}  // namespace text_range_testing

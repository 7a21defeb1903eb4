// A title for the moves by units, as range_title_fixture.h lays articles
// out (header paragraphs of the header style flow on into the body), whose
// article index has one titled main header per article at offset 0 unless
// headers are given; the book index may carry more lists (the Bible
// reference indexes) and the title a category, options and a map.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/style/para_style.h"
#include "layout/style/para_style_table.h"
#include "layout/title/title.h"
#include "range_title_fixture.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace text_range_testing {

struct UnitArticle {
  std::vector<std::u16string> header;  // none: no header list
  std::vector<std::u16string> body;    // none: no body list
};

struct UnitTitleLayout {
  std::vector<UnitArticle> articles;
  // The article index's headers; empty: a titled main header per article.
  std::vector<vestamar::test::ArticleHdrSpec> headers;
  std::optional<std::uint16_t> category;  // the title's type ("bkid")
  std::uint32_t options = 0;              // the title data's option word
  std::string refMapName;
  std::function<void(vestamar::test::BookIndexSpec&)> moreLists;
};

struct UnitTitle {
  explicit UnitTitle(const UnitTitleLayout& layout) {
    std::vector<std::vector<std::uint8_t>> records;
    std::uint32_t running = 0;
    for (const UnitArticle& texts : layout.articles) {
      vestamar::test::ArticleSpec article;
      if (!texts.header.empty()) {
        article.header = ListOfTexts(texts.header, kHeaderStyleNumber);
        running += article.header->totalLength;
      }
      if (!texts.body.empty()) {
        article.body = ListOfTexts(texts.body, 0);
        running += article.body->totalLength;
      }
      records.push_back(vestamar::test::articleRecord(article));
      ends.push_back(running);
    }
    vestamar::test::TitleFileSpec described = title_testing::TitleWith(records);
    described.titleData->options = layout.options;
    described.titleData->refMapName = layout.refMapName;
    if (layout.category) described.version = vestamar::test::TitleVersionFields{*layout.category, 0, 0, 0};
    vestamar::test::TitleFileBytes written = vestamar::test::titleFile(described);
    vestamar::test::BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
    book.articles->charCounts = ends;
    if (layout.headers.empty()) {
      for (vestamar::test::ArticleHdrSpec& hdr : book.articles->headers)
        hdr.title = u"Article " + std::u16string(1, static_cast<char16_t>(u'0' + hdr.article % 10));
    } else {
      book.articles->headers = layout.headers;
    }
    if (layout.moreLists) layout.moreLists(book);
    files = std::make_unique<title_testing::TitleFiles>(std::move(written.bytes),
                                                        vestamar::test::bookIndexFile(book).build());
    opened = files->object->Open();
    AddBodyAndHeaderStyles(*files->object, kHeaderStyleNumber);
  }

  CTitle& title() { return *files->object; }
  std::int32_t Start(std::size_t article) const { return article == 0 ? 0 : static_cast<std::int32_t>(ends[article - 1]); }
  std::int32_t End(std::size_t article) const { return static_cast<std::int32_t>(ends[article]); }

  // A new range over the title, both ends at `start` .. `end`.
  std::unique_ptr<KardoRes::CKardoResourceTextRange> Range(FakeTextRangeResource& resource, std::int32_t start,
                                                           std::int32_t end) {
    auto range = std::make_unique<KardoRes::CKardoResourceTextRange>();
    range->Init(&resource, &title());
    range->SetEnd(end);
    range->SetStart(start);
    return range;
  }

  std::unique_ptr<title_testing::TitleFiles> files;
  bool opened = false;
  std::vector<std::uint32_t> ends;
};

}  // namespace text_range_testing

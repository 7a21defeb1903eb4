// A title over a written title file and book index, for the tests and the
// benchmarks of opening titles and loading articles: n articles, each one
// body paragraph of text, their headers in the article index at each
// record's offset in "tart".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/input/mem_file.h"
#include "layout/title/title.h"
#include "support/article_record_writer.h"
#include "support/book_index_writer.h"
#include "support/run_record_writer.h"
#include "support/title_file_writer.h"

namespace title_testing {

// Appends to the list a paragraph of one text run of `text`.
inline void AddTextParagraph(vestamar::test::ParaListSpec& list, const std::u16string& text) {
  using namespace vestamar::test;
  ByteWriter run;
  TextRunSpec spec;
  spec.text = text;
  writeTextRun(run, spec);
  ParagraphSpec para;
  para.runs.push_back(run.take());
  para.length = static_cast<std::uint16_t>(text.size() + 1);
  list.entries.push_back(paragraphEntry(para));
  list.totalLength += para.length;
}

// An article record: one body paragraph with a text run of `text`.
inline std::vector<std::uint8_t> TextArticle(const std::u16string& text) {
  vestamar::test::ParaListSpec body;
  AddTextParagraph(body, text);
  vestamar::test::ArticleSpec article;
  article.body = body;
  return vestamar::test::articleRecord(article);
}

// A title file with a format table, title data and these articles.
inline vestamar::test::TitleFileSpec TitleWith(const std::vector<std::vector<std::uint8_t>>& records,
                                               bool imploded = false) {
  using namespace vestamar::test;
  TitleFileSpec spec;
  TtblFields tables;
  tables.fontNames.push_back({"Times", "Times New Roman"});
  tables.formats.emplace_back();
  spec.ttbl = tables;
  TitleDataFields data;
  data.articleCount = static_cast<std::uint32_t>(records.size());
  data.lastArticle = data.articleCount == 0 ? 0 : data.articleCount - 1;
  data.titleFlags = CTitle::kNumberedFromZero;
  data.resourceName = "Sample";
  spec.titleData = data;
  std::vector<TitleArticleFields> articles;
  for (const auto& record : records) {
    TitleArticleFields fields;
    fields.data = record;
    fields.imploded = imploded;
    articles.push_back(fields);
  }
  spec.articles = articles;
  return spec;
}

// A book index whose article index places article i at offsets[i].
inline vestamar::test::BookIndexSpec BookFor(const std::vector<std::uint32_t>& offsets) {
  vestamar::test::BookIndexSpec book;
  vestamar::test::ArticleIndexSpec articles;
  articles.articleCount = static_cast<std::int32_t>(offsets.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    vestamar::test::ArticleHdrSpec hdr;
    hdr.article = static_cast<std::int32_t>(i);
    hdr.mainArticle = true;
    hdr.bodyOffset = static_cast<std::int32_t>(offsets[i]);
    articles.headers.push_back(hdr);
  }
  book.articles = articles;
  return book;
}

// The two files and the title over them; not opened.
struct TitleFiles {
  TitleFiles(std::vector<std::uint8_t> titleBytes, std::vector<std::uint8_t> indexBytes)
      : title(std::move(titleBytes)),
        index(std::move(indexBytes)),
        titleFile(title.data(), static_cast<io::offset_t>(title.size())),
        indexFile(index.data(), static_cast<io::offset_t>(index.size())),
        object(std::make_unique<CTitle>(&titleFile, &indexFile)) {}

  // The described title over a book index of its records (or `book`).
  static std::unique_ptr<TitleFiles> Make(const vestamar::test::TitleFileSpec& spec,
                                          const vestamar::test::BookIndexSpec* book = nullptr) {
    vestamar::test::TitleFileBytes written = vestamar::test::titleFile(spec);
    const vestamar::test::BookIndexSpec index = book != nullptr ? *book : BookFor(written.recordOffsets);
    return std::make_unique<TitleFiles>(std::move(written.bytes), vestamar::test::bookIndexFile(index).build());
  }

  std::vector<std::uint8_t> title;
  std::vector<std::uint8_t> index;
  input::MemFile<util::op::Noop> titleFile;
  input::MemFile<util::op::Noop> indexFile;
  std::unique_ptr<CTitle> object;
};

}  // namespace title_testing

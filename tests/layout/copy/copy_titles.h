// Titles for the copy tests, written with the title kit:
// - a Scripture title of KJV chapters from the committed cut (Psalm 119 and
//   John 3): a header paragraph with the chapter's name, then a paragraph
//   per verse of a Bible reference mark ("John 3:16") and the verse text in
//   field text runs carrying the field "bible" (bit 0x1), with the words of
//   Jesus also in "words-of-christ" (bit 0x2);
// - a small title whose first article refers to notes, the other articles
//   being the notes, found by the names the context index ("CIDX") gives
//   them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "support/article_record_writer.h"
#include "support/book_index_writer.h"
#include "support/run_record_writer.h"
#include "support/title_file_writer.h"

namespace copy_testing {

inline constexpr std::uint32_t kBibleField = 0x1;
inline constexpr std::uint32_t kWordsOfChristField = 0x2;

// The verse paragraph: its mark, then the text cut where the words of
// Jesus begin and end.
// `chapter` labels the verse in the title's own versification (0: as the
// verse's chapter).
inline vestamar::test::ParagraphSpec KjvVerse(const vestamar::kjvimport::Verse& verse, const std::string& book,
                                             int chapter = 0) {
  using namespace vestamar::test;
  ParagraphSpec para;
  ByteWriter mark;
  writeTextMark(mark, 0, 2,
                book + " " + std::to_string(chapter != 0 ? chapter : verse.chapter) + ":" + std::to_string(verse.verse));
  para.runs.push_back(mark.take());
  const auto size = static_cast<std::uint32_t>(verse.text.size());
  std::set<std::uint32_t> cuts{0, size};
  for (const auto& field : verse.fields) {
    cuts.insert(std::min(field.offset, size));
    cuts.insert(std::min(field.offset + field.length, size));
  }
  for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
    TextRunSpec run;
    run.type = kFieldTextRunType;
    run.text = verse.text.substr(*at, *std::next(at) - *at);
    run.fields = kBibleField;
    for (const auto& field : verse.fields) {
      if (std::u16string_view(field.name) == vestamar::kjvimport::kJesusField && field.offset <= *at &&
          *std::next(at) <= field.offset + field.length)
        run.fields |= kWordsOfChristField;
    }
    ByteWriter w;
    writeTextRun(w, run);
    para.runs.push_back(w.take());
  }
  para.length = static_cast<std::uint16_t>(size + 1);
  return para;
}

// A paragraph of plain text runs; a run with a link is a note marker.
struct TextPiece {
  std::u16string text;
  std::string noteLink;     // empty: plain text
  std::uint32_t fields = 0;  // not 0: a field text run
};

inline vestamar::test::ParagraphSpec TextParagraph(const std::vector<TextPiece>& pieces) {
  using namespace vestamar::test;
  ParagraphSpec para;
  std::size_t length = 0;
  for (const TextPiece& piece : pieces) {
    TextRunSpec run;
    run.text = piece.text;
    if (piece.fields != 0) {
      run.type = kFieldTextRunType;
      run.fields = piece.fields;
    }
    if (!piece.noteLink.empty()) {
      run.header.flags = 0x0002;  // a note marker
      run.header.link = piece.noteLink;
    }
    ByteWriter w;
    writeTextRun(w, run);
    para.runs.push_back(w.take());
    length += piece.text.size();
  }
  para.length = static_cast<std::uint16_t>(length + 1);
  return para;
}

inline std::vector<std::uint8_t> ArticleOf(const std::vector<vestamar::test::ParagraphSpec>& body,
                                           const std::vector<vestamar::test::ParagraphSpec>& header = {}) {
  using namespace vestamar::test;
  ArticleSpec article;
  auto list = [](const std::vector<ParagraphSpec>& paras) {
    ParaListSpec out;
    for (const ParagraphSpec& para : paras) {
      out.entries.push_back(paragraphEntry(para));
      out.totalLength += para.length;
    }
    return out;
  };
  if (!header.empty()) article.header = list(header);
  article.body = list(body);
  return articleRecord(article);
}

struct TitleOptions {
  std::string refMapName;
  std::uint32_t options = 0x2 | 0x8;  // Bible navigated, Scripture text
  std::vector<std::string> fields{"bible", "words-of-christ"};
  std::vector<vestamar::test::ContextSpec> contexts;
  // The chapter Psalm 119 is in the title's versification.
  int psalm119Label = 119;
};

// The title over the article records, opened.
inline std::unique_ptr<title_testing::TitleFiles> OpenTitle(const std::vector<std::vector<std::uint8_t>>& records,
                                                             const TitleOptions& options) {
  vestamar::test::TitleFileSpec described = title_testing::TitleWith(records);
  described.infoFields = options.fields;
  described.titleData->options = options.options;
  described.titleData->refMapName = options.refMapName;
  const vestamar::test::TitleFileBytes written = vestamar::test::titleFile(described);
  vestamar::test::BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
  if (!options.contexts.empty()) {
    vestamar::test::ContextIndexSpec contexts;
    contexts.contexts = options.contexts;
    book.contexts = contexts;
  }
  auto files = title_testing::TitleFiles::Make(described, &book);
  files->object->Open();
  return files;
}

// John 3 as article 0, Psalm 119 as article 1.
inline std::unique_ptr<title_testing::TitleFiles> KjvChapters(const TitleOptions& options = {}) {
  using layout_testing::ChapterVerses;
  using layout_testing::Psalm119John3;
  std::vector<std::vector<std::uint8_t>> records;
  for (const auto& [osis, book, chapter, name] :
       {std::tuple{"John", "John", 3, u"John 3"}, std::tuple{"Ps", "Ps", 119, u"Psalm 119"}}) {
    std::vector<vestamar::test::ParagraphSpec> verses;
    const int label = chapter == 119 ? options.psalm119Label : chapter;
    for (const auto* verse : ChapterVerses(Psalm119John3(), osis, chapter))
      verses.push_back(KjvVerse(*verse, book, label));
    records.push_back(ArticleOf(verses, {TextParagraph({{name, "", 0}})}));
  }
  return OpenTitle(records, options);
}

}  // namespace copy_testing

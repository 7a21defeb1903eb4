// Article records of KJV chapters, from the committed cut of the SWORD
// export (tests/data/kjv/psalm119_john3.osis.xml: Psalm 119 and John 3),
// for the layout tests and benchmarks. A chapter becomes one article: a
// header paragraph with the chapter's name and a body paragraph per verse,
// each a Bible reference mark ("Ps 119:1") followed by text runs split at
// the Strong's spans and the words of Jesus: a tagged span carries the link
// "strongs+h.N" or "strongs+g.N", the words of Jesus field bit 0x2.
// Header-only: the benchmarks include it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <string>
#include <vector>

#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_text.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "refs/names/bible_name_map.h"
#include "support/article_record_writer.h"
#include "support/files.h"
#include "support/run_record_writer.h"

namespace layout_testing {

inline constexpr std::uint32_t kWordsOfChristBit = 0x2;

#if defined(VESTAMAR_TEST_DATA_DIR)
inline constexpr const char* kKjvDataDir = VESTAMAR_TEST_DATA_DIR;
#else
inline constexpr const char* kKjvDataDir = VESTAMAR_BENCH_DATA_DIR;
#endif

// The verses of the cut, read once.
inline const vestamar::kjvimport::BibleText& Psalm119John3() {
  static const vestamar::kjvimport::BibleText text = [] {
    return vestamar::kjvimport::ReadKjvVerses(
        vestamar::test::readFileText(std::string(kKjvDataDir) + "/kjv/psalm119_john3.osis.xml"));
  }();
  return text;
}

// The verses of one chapter ("Ps", 119).
inline std::vector<const vestamar::kjvimport::Verse*> ChapterVerses(const vestamar::kjvimport::BibleText& text,
                                                                    const std::string& osisBook, int chapter) {
  std::vector<const vestamar::kjvimport::Verse*> verses;
  const std::string prefix = osisBook + "." + std::to_string(chapter) + ".";
  for (const auto& verse : text.verses) {
    if (verse.osisId.compare(0, prefix.size(), prefix) == 0) verses.push_back(&verse);
  }
  return verses;
}

// One verse's paragraph entry; its length counts the text and the end.
inline vestamar::test::ParagraphSpec VerseParagraph(const vestamar::kjvimport::Verse& verse,
                                                    const std::string& referenceBook) {
  vestamar::test::ParagraphSpec para;
  {
    vestamar::test::ByteWriter w;
    vestamar::test::writeTextMark(w, 0, 2,
                                  referenceBook + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.verse));
    para.runs.push_back(w.take());
  }
  std::set<std::uint32_t> cuts{0, static_cast<std::uint32_t>(verse.text.size())};
  for (const auto& span : verse.strongs) {
    cuts.insert(std::min<std::uint32_t>(span.offset, verse.text.size()));
    cuts.insert(std::min<std::uint32_t>(span.offset + span.length, verse.text.size()));
  }
  for (const auto& field : verse.fields) {
    cuts.insert(std::min<std::uint32_t>(field.offset, verse.text.size()));
    cuts.insert(std::min<std::uint32_t>(field.offset + field.length, verse.text.size()));
  }
  for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
    const std::uint32_t start = *at;
    const std::uint32_t end = *std::next(at);
    vestamar::test::TextRunSpec run;
    run.type = vestamar::test::kFieldTextRunType;
    run.text = verse.text.substr(start, end - start);
    for (const auto& span : verse.strongs) {
      if (span.offset <= start && end <= span.offset + span.length) {
        run.header.flags = 0x0001;
        run.header.link = std::string(span.testament == 'H' ? "strongs+h." : "strongs+g.") + std::to_string(span.number);
      }
    }
    for (const auto& field : verse.fields) {
      if (std::u16string_view(field.name) == vestamar::kjvimport::kJesusField &&
          field.offset <= start && end <= field.offset + field.length)
        run.fields |= kWordsOfChristBit;
    }
    vestamar::test::ByteWriter w;
    vestamar::test::writeTextRun(w, run);
    para.runs.push_back(w.take());
  }
  para.length = static_cast<std::uint16_t>(verse.text.size() + 1);
  return para;
}

// The article record of a chapter; `referenceBook` names the book in the
// verse marks ("Ps", "John").
inline std::vector<std::uint8_t> ChapterArticle(const std::vector<const vestamar::kjvimport::Verse*>& verses,
                                                const std::string& referenceBook, const std::u16string& heading) {
  vestamar::test::ArticleSpec article;
  article.showCommand = referenceBook;
  vestamar::test::ParaListSpec header;
  vestamar::test::ParagraphSpec title;
  vestamar::test::TextRunSpec headingRun;
  headingRun.text = heading;
  vestamar::test::ByteWriter w;
  vestamar::test::writeTextRun(w, headingRun);
  title.runs.push_back(w.take());
  title.length = static_cast<std::uint16_t>(heading.size() + 1);
  header.entries.push_back(vestamar::test::paragraphEntry(title));
  header.totalLength = title.length;
  article.header = header;

  vestamar::test::ParaListSpec body;
  for (const auto* verse : verses) {
    const vestamar::test::ParagraphSpec para = VerseParagraph(*verse, referenceBook);
    body.entries.push_back(vestamar::test::paragraphEntry(para));
    body.totalLength += para.length;
  }
  article.body = body;
  return vestamar::test::articleRecord(article);
}

inline const std::vector<std::uint8_t>& Psalm119Article() {
  static const std::vector<std::uint8_t> record =
      ChapterArticle(ChapterVerses(Psalm119John3(), "Ps", 119), "Ps", u"Psalm 119");
  return record;
}

inline const std::vector<std::uint8_t>& John3Article() {
  static const std::vector<std::uint8_t> record =
      ChapterArticle(ChapterVerses(Psalm119John3(), "John", 3), "John", u"John 3");
  return record;
}

}  // namespace layout_testing

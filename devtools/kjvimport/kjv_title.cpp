#include "kjvimport/kjv_title.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <string_view>

#include "support/article_record_writer.h"
#include "support/book_index_writer.h"
#include "support/run_record_writer.h"
#include "support/title_file_writer.h"

namespace vestamar::kjvimport {
namespace {

using test::ByteWriter;

// Bits of the title's field list ("jesus" is its first name).
constexpr std::uint32_t kJesusFieldBit = 0x1;
constexpr std::uint16_t kBibleReferenceMark = 2;
// Option word: navigated by Bible reference, Scripture text.
constexpr std::uint32_t kKjvOptions = 0x2 | 0x8;
// Title flags: articles numbered from 0.
constexpr std::uint32_t kNumberedFromZero = 0x40;

std::string bookOf(const Verse& verse) { return verse.osisId.substr(0, verse.osisId.find('.')); }

std::uint16_t paragraphLength(std::size_t positions, const Verse& verse) {
  if (positions > std::numeric_limits<std::uint16_t>::max()) {
    throw ImportError("verse " + verse.osisId + " is longer than a paragraph can hold");
  }
  return static_cast<std::uint16_t>(positions);
}

test::ParagraphSpec verseParagraph(const Verse& verse) {
  test::ParagraphSpec para;
  {
    ByteWriter w;
    test::writeTextMark(w, 0, kBibleReferenceMark,
                        bookOf(verse) + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.verse));
    para.runs.push_back(w.take());
  }
  const auto size = static_cast<std::uint32_t>(verse.text.size());
  std::set<std::uint32_t> cuts{0, size};
  for (const StrongsSpan& span : verse.strongs) {
    cuts.insert(std::min(span.offset, size));
    cuts.insert(std::min(span.offset + span.length, size));
  }
  for (const FieldRange& field : verse.fields) {
    cuts.insert(std::min(field.offset, size));
    cuts.insert(std::min(field.offset + field.length, size));
  }
  const bool inlineForm = verse.verse % 2 == 1;
  for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
    const std::uint32_t start = *at, end = *std::next(at);
    if (start == end) continue;
    test::TextRunSpec run;
    run.type = test::kFieldTextRunType;
    run.text = verse.text.substr(start, end - start);
    for (const StrongsSpan& span : verse.strongs) {
      if (span.offset <= start && end <= span.offset + span.length) {
        run.header.link = StrongsFieldCode(span.testament, span.number, inlineForm);
      }
    }
    for (const FieldRange& field : verse.fields) {
      if (std::u16string_view(field.name) == kJesusField && field.offset <= start && end <= field.offset + field.length)
        run.fields |= kJesusFieldBit;
    }
    ByteWriter w;
    test::writeTextRun(w, run);
    para.runs.push_back(w.take());
  }
  para.length = paragraphLength(verse.text.size() + 1, verse);
  return para;
}

std::vector<std::uint8_t> chapterArticle(std::vector<const Verse*>::const_iterator first,
                                         std::vector<const Verse*>::const_iterator last, const std::string& name) {
  test::ArticleSpec article;
  test::ParaListSpec header;
  test::ParagraphSpec title;
  test::TextRunSpec heading;
  heading.text = std::u16string(name.begin(), name.end());
  ByteWriter w;
  test::writeTextRun(w, heading);
  title.runs.push_back(w.take());
  title.length = static_cast<std::uint16_t>(heading.text.size() + 1);
  header.entries.push_back(test::paragraphEntry(title));
  header.totalLength = title.length;
  article.header = header;
  test::ParaListSpec body;
  for (auto verse = first; verse != last; ++verse) {
    const test::ParagraphSpec para = verseParagraph(**verse);
    body.entries.push_back(test::paragraphEntry(para));
    body.totalLength += para.length;
  }
  article.body = body;
  return test::articleRecord(article);
}

}  // namespace

std::string StrongsFieldCode(char testament, std::uint32_t number, bool inlineForm) {
  const bool hebrew = testament == 'H';
  if (inlineForm) return std::string(hebrew ? ">[" : ">]") + std::to_string(number);
  // The numbered form tells Hebrew by a leading zero.
  return (hebrew ? "0" : "") + std::to_string(number) + "@STRONGS";
}

KjvTitle MakeKjvTitle(const BibleText& text, const KjvTitleOptions& options) {
  std::vector<const Verse*> verses;
  verses.reserve(text.verses.size());
  for (const Verse& verse : text.verses) verses.push_back(&verse);

  std::vector<test::TitleArticleFields> records;
  std::vector<std::u16string> names;
  for (auto first = verses.begin(); first != verses.end();) {
    const auto last = std::find_if(first, verses.end(), [&](const Verse* v) {
      return v->book != (*first)->book || v->chapter != (*first)->chapter;
    });
    const std::string name = bookOf(**first) + " " + std::to_string((*first)->chapter);
    test::TitleArticleFields record;
    record.data = chapterArticle(first, last, name);
    record.imploded = options.imploded;
    records.push_back(std::move(record));
    names.emplace_back(name.begin(), name.end());
    first = last;
  }

  KjvTitle out;
  out.articleCount = static_cast<std::uint32_t>(records.size());
  test::TitleFileSpec spec;
  spec.version = test::TitleVersionFields{1, 0, 0, 0};
  spec.infoFields = std::vector<std::string>{"jesus"};
  spec.ttbl = test::TtblFields{};
  test::TitleDataFields data;
  data.articleCount = out.articleCount;
  data.lastArticle = out.articleCount == 0 ? 0 : out.articleCount - 1;
  data.options = kKjvOptions;
  data.titleFlags = kNumberedFromZero;
  data.title = u"King James Version";
  data.abbreviation = u"KJV";
  data.resourceName = "KJV";
  data.refMapName = "Default";
  // Mark items separate field names with "," and end them with ":".
  data.codeCharacters = std::string(8, '\0') + ",:";
  spec.titleData = data;
  spec.articles = std::move(records);
  test::TitleFileBytes title = test::titleFile(spec);
  out.title = std::move(title.bytes);

  test::ArticleIndexSpec articles;
  articles.articleCount = static_cast<std::int32_t>(out.articleCount);
  for (std::size_t i = 0; i < names.size(); ++i) {
    test::ArticleHdrSpec hdr;
    hdr.article = static_cast<std::int32_t>(i);
    hdr.mainArticle = true;
    hdr.title = names[i];
    hdr.bodyOffset = static_cast<std::int32_t>(title.recordOffsets[i]);
    articles.headers.push_back(hdr);
  }
  test::BookIndexSpec book;
  book.articles = std::move(articles);
  out.index = test::bookIndexFile(book).build();
  return out;
}

}  // namespace vestamar::kjvimport

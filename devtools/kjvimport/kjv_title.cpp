/*
 * Turns the verses of a Bible into a title file and the book index that points into it. Each run
 * of verses with the same book and chapter becomes one article record; the title file is then
 * written, and its record offsets go into the index. Article records and index count positions
 * separately but by the same rule: heading plus end mark, then for each verse its optional label,
 * its text and one end mark. A change to what a paragraph counts must therefore be made in both
 * places, or the index will point at the wrong characters.
 */
#include "kjvimport/kjv_title.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <string_view>

#include "layout/format/format.h"
#include "refs/maps/ref_codes.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_map.h"
#include "refs/names/bible_name_maps.h"
#include "refs/system/bible_reference_data.h"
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
// Option word: navigated by Bible reference, Scripture text; continuous
// text for a reader's Bible.
constexpr std::uint32_t kKjvOptions = 0x2 | 0x8;
constexpr std::uint32_t kContinuousText = 0x1;
// Run flags: the run has a link (the engine reads a stored link only
// under it), and the run is the verses' own text.
constexpr std::uint16_t kLinkRun = 0x0001;
constexpr std::uint16_t kBibleTextRun = 0x8000;
// The formats of a title with verse labels: the text's, and the verse
// number's (superscript, navy).
constexpr std::uint16_t kTextFormat = 0;
// Format numbers are positions in the list that titleFormats fills, so they must change together
// with its order.
constexpr std::uint16_t kVerseLabelFormat = 1;
// With coloured words of Christ: the text's format in their colour.
constexpr std::uint16_t kWordsOfChristFormat = 2;
constexpr std::uint32_t kWordsOfChristColor = 0x200;
constexpr std::uint32_t kSuperscript = 0x1;
constexpr std::uint32_t kNavy = 0x1000;
// Title flags: articles numbered from 0.
constexpr std::uint32_t kNumberedFromZero = 0x40;
// The verses' paragraph style in a right-to-left language: lines start at
// the right, the verse number first.
constexpr std::int16_t kRightToLeftStyle = 1;
constexpr std::uint16_t kRightToLeftStyleFlags = 0x0002;

bool rightToLeft(const KjvTitleOptions& options) { return IsRightToLeftLanguage(options.textLanguage); }

// "Gen.1.1" gives "Gen"; an ID without a dot is returned whole.
std::string bookOf(const Verse& verse) { return verse.osisId.substr(0, verse.osisId.find('.')); }

// A paragraph's length is stored in 16 bits. The count includes the label and the end mark, so an
// unlabelled verse can hold at most 65534 UTF-16 units; a longer one is refused rather than cut
// down by the cast.
std::uint16_t paragraphLength(std::size_t positions, const Verse& verse) {
  if (positions > std::numeric_limits<std::uint16_t>::max()) {
    throw ImportError("verse " + verse.osisId + " is longer than a paragraph can hold");
  }
  return static_cast<std::uint16_t>(positions);
}

// The number that opens a verse, in the verse-number format.
std::vector<std::uint8_t> verseLabelRun(const Verse& verse) {
  test::TextRunSpec run;
  run.text = VerseLabel(verse);
  run.format = kVerseLabelFormat;
  ByteWriter w;
  test::writeTextRun(w, run);
  return w.take();
}

// With no labels, no words-of-Christ format and language 1033 the default table is enough.
// Otherwise the formats are pushed in the order of their numbers: text 0, label 1, words of Christ
// 2.
test::TtblFields titleFormats(const KjvTitleOptions& options) {
  test::TtblFields formats;
  if (!options.verseLabels && !options.wordsOfChrist && options.textLanguage == 1033) return formats;
  if (rightToLeft(options)) {
    test::StyleSpec style;
    style.number = kRightToLeftStyle;
    style.flags = kRightToLeftStyleFlags;
    formats.styles.push_back(style);
  }
  test::FormatRecordFields text;
  text.language = options.textLanguage;
  formats.formats.push_back(text);
  // Pushed even when the title has no verse labels, since the words-of-Christ format must still
  // land at number 2.
  test::FormatRecordFields label = text;
  label.flags = kSuperscript | kNavy;
  formats.formats.push_back(label);
  if (options.wordsOfChrist) {
    test::FormatRecordFields words = text;
    words.flags = kWordsOfChristColor;
    formats.formats.push_back(words);
  }
  return formats;
}

// Builds the paragraph in a fixed order: reference mark, optional label, then the text cut into
// runs. For a text of 20 units with one Strong's span at offset 4, length 5, the cuts are 0, 4, 9
// and 20; that makes three runs, and only the middle one gets a link.
test::ParagraphSpec verseParagraph(const Verse& verse, const KjvTitleOptions& options) {
  const bool labelled = options.verseLabels;
  test::ParagraphSpec para;
  if (rightToLeft(options)) para.style = kRightToLeftStyle;
  {
    ByteWriter w;
    test::writeTextMark(w, 0, kBibleReferenceMark,
                        bookOf(verse) + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.verse));
    para.runs.push_back(w.take());
  }
  const std::size_t labelLength = labelled ? VerseLabel(verse).size() : 0;
  if (labelled) para.runs.push_back(verseLabelRun(verse));
  const auto size = static_cast<std::uint32_t>(verse.text.size());
  // The set sorts the cuts and drops repeats, so neighbouring entries bound the pieces. For an
  // empty verse 0 and size fall together into one cut, the loop does not run and the paragraph has
  // no text run.
  std::set<std::uint32_t> cuts{0, size};
  for (const StrongsSpan& span : verse.strongs) {
    // Clamping to the text's size keeps every cut a valid start or end for substr.
    cuts.insert(std::min(span.offset, size));
    cuts.insert(std::min(span.offset + span.length, size));
  }
  for (const FieldRange& field : verse.fields) {
    cuts.insert(std::min(field.offset, size));
    cuts.insert(std::min(field.offset + field.length, size));
  }
  // Odd verses use the inline form of the field code, even ones the numbered form.
  const bool inlineForm = verse.verse % 2 == 1;
  for (auto at = cuts.begin(); std::next(at) != cuts.end(); ++at) {
    const std::uint32_t start = *at, end = *std::next(at);
    if (start == end) continue;
    test::TextRunSpec run;
    run.type = test::kFieldTextRunType;
    run.text = verse.text.substr(start, end - start);
    run.format = kTextFormat;
    if (labelled) run.header.flags |= kBibleTextRun;
    for (const StrongsSpan& span : verse.strongs) {
      // Span edges are cuts, so a piece lies wholly inside a span or wholly outside it, and
      // testing both ends is enough. A span of length 0 matches no piece. A run has a single link:
      // where several spans cover a piece, the last one in the list stays.
      if (span.offset <= start && end <= span.offset + span.length) {
        run.header.link = StrongsFieldCode(span.testament, span.number, inlineForm);
        run.header.flags |= kLinkRun;
      }
    }
    for (const FieldRange& field : verse.fields) {
      // Compares the characters of the name, not the pointer, so the name must not be null. Other
      // fields, such as a psalm's title, still cut the text but leave no mark on the run.
      if (std::u16string_view(field.name) == kJesusField && field.offset <= start && end <= field.offset + field.length) {
        run.fields |= kJesusFieldBit;
        if (options.wordsOfChrist) run.format = kWordsOfChristFormat;
      }
    }
    ByteWriter w;
    test::writeTextRun(w, run);
    para.runs.push_back(w.take());
  }
  // The reference mark adds nothing to the length. Verse 1 with a text of 10 units and a label
  // counts 2 + 10 + 1 = 13 positions, the same step by which bookIndex moves to the next verse.
  para.length = paragraphLength(labelLength + verse.text.size() + 1, verse);
  return para;
}

// Makes one chapter's record from the verses in [first, last). The heading goes into a header list
// of its own, or to the front of the body in continuous text; either way it comes before the first
// verse.
std::vector<std::uint8_t> chapterArticle(std::vector<const Verse*>::const_iterator first,
                                         std::vector<const Verse*>::const_iterator last, const std::u16string& name,
                                         const KjvTitleOptions& options) {
  test::ArticleSpec article;
  test::ParagraphSpec title;
  test::TextRunSpec heading;
  heading.text = name;
  ByteWriter w;
  test::writeTextRun(w, heading);
  title.runs.push_back(w.take());
  // "Gen 1" takes 6 positions: five characters and the end mark. bookIndex starts the first verse
  // at the same number.
  title.length = static_cast<std::uint16_t>(heading.text.size() + 1);
  test::ParaListSpec body;
  if (options.continuous) {
    // Text that flows on from chapter to chapter has no header band: the
    // heading opens the chapter's body, where it scrolls with the verses.
    // Its positions are the same either way.
    body.entries.push_back(test::paragraphEntry(title));
    // Here the heading is part of the body, so the body's total must count it along with the
    // verses.
    body.totalLength += title.length;
  } else {
    test::ParaListSpec header;
    header.entries.push_back(test::paragraphEntry(title));
    header.totalLength = title.length;
    article.header = header;
  }
  for (auto verse = first; verse != last; ++verse) {
    const test::ParagraphSpec para = verseParagraph(**verse, options);
    body.entries.push_back(test::paragraphEntry(para));
    body.totalLength += para.length;
  }
  article.body = body;
  return test::articleRecord(article);
}

// The reference map the title names and the book names of the same data.
struct ReferenceData {
  const refs::CRefMap* map = nullptr;
  const refs::CBibleNameMap* names = nullptr;
};

// Loads the system's reference data only when the map is not there yet, then looks both tables up
// again. The pointers are borrowed from the global collections and are not freed here.
ReferenceData referenceData() {
  if (refs::TheRefMaps().FindMap(kReferenceMapName) == nullptr) refs::LoadBibleReferenceData();
  ReferenceData data{refs::TheRefMaps().FindMap(kReferenceMapName),
                     refs::TheBibleNameMaps().FindMap(kReferenceMapName)};
  if (data.map == nullptr || data.names == nullptr)
    throw ImportError(std::string("the reference map \"") + kReferenceMapName + "\" of the system data cannot be read");
  return data;
}

// Any answer but an exact match is an error, so a verse is not indexed under a number that only
// comes near its own.
refs::RefNumber verseNumber(const refs::CRefMap& map, const Verse& verse) {
  refs::RefNumber number = 0;
  if (map.GetReferenceNumber(verse.book, verse.chapter, verse.verse, number) != refs::kClampExact)
    throw ImportError("verse " + verse.osisId + " is not in the reference map \"" + kReferenceMapName + "\"");
  return number;
}

// Falls back to the book part of the OSIS ID when the name is missing or empty. Each byte becomes
// one UTF-16 unit, which suits ASCII names.
std::u16string bookTitle(const refs::CBibleNameMap& names, const Verse& verse) {
  const std::string* name = names.GetBookName(verse.book, 0);
  const std::string text = name != nullptr && !name->empty() ? *name : bookOf(verse);
  return std::u16string(text.begin(), text.end());
}

// The book index: the outline (a titled level-0 header per book, a level-1
// header per chapter, each article's length in index positions), and the
// verses' spans in both directions ("RTAX" with its "bmap", "ATRX"). A
// verse's span starts where its paragraph does and ends, inclusive, at its
// last character.
std::vector<std::uint8_t> bookIndex(const std::vector<const Verse*>& verses, const std::vector<std::u16string>& names,
                                    const std::vector<std::uint32_t>& recordOffsets, bool labelled) {
  // Walks the verses once, with two counters: offset restarts in each article, while total runs on
  // through the whole title. names and recordOffsets are indexed by article number, so the verses
  // must split into chapters here exactly as they did in MakeKjvTitle.
  const ReferenceData data = referenceData();
  test::ArticleIndexSpec articles;
  articles.articleCount = static_cast<std::int32_t>(names.size());
  std::vector<std::int32_t> articleToHeader;
  std::vector<std::uint32_t> charCounts;
  std::vector<test::RefToArticleRecord> verseSpans;
  std::vector<test::MapEntry> bookMap;
  std::vector<test::ArticleToRefsRecord> articleRefs;
  std::uint64_t total = 0;
  std::int32_t article = -1;
  std::uint32_t offset = 0;
  const Verse* previous = nullptr;
  for (const Verse* verse : verses) {
    // The first verse counts as a new book, and the short-circuit in the next test then keeps the
    // null previous from being read.
    const bool newBook = previous == nullptr || verse->book != previous->book;
    if (newBook || verse->chapter != previous->chapter) {
      ++article;
      const auto at = static_cast<std::size_t>(article);
      // The verses follow the header list's heading and its end mark.
      offset = static_cast<std::uint32_t>(names[at].size() + 1);
      total += offset;
      // Taken before any header is pushed, so a book's first article points at the book's header
      // and later ones at their chapter's. If the first book has two chapters, its headers are
      // book 0, chapter 1 and chapter 2, and the articles map to 0 and 2.
      articleToHeader.push_back(static_cast<std::int32_t>(articles.headers.size()));
      test::ArticleHdrSpec hdr;
      hdr.article = article;
      hdr.mainArticle = true;
      hdr.bodyOffset = static_cast<std::int32_t>(recordOffsets[at]);
      if (newBook) {
        hdr.title = bookTitle(*data.names, *verse);
        // The same header record is pushed twice for a book's first chapter: first with the book's
        // title, then with the chapter's name at level 1.
        articles.headers.push_back(hdr);
        refs::RefNumber first = 0;
        data.map->GetReferenceNumber(verse->book, 1, 1, first);
        // The entry holds the number of the book's 1:1 and the index of its first span; its count
        // starts at 0 and grows by one with each verse below.
        bookMap.push_back({first, static_cast<std::int32_t>(verseSpans.size()), 0});
      }
      hdr.title = names[at];
      hdr.level = 1;
      articles.headers.push_back(hdr);
      charCounts.push_back(0);
    }
    const refs::RefNumber number = verseNumber(*data.map, *verse);
    const auto length =
        static_cast<std::uint32_t>(verse->text.size() + (labelled ? VerseLabel(*verse).size() : 0));
    // The end is inclusive. After the heading "Gen 1" an unlabelled verse of 54 units spans 6 to
    // 59, its end mark is 60 and the next verse starts at 61. An empty verse is given length 1
    // here, which keeps the end from falling before the start.
    verseSpans.push_back({number, article, static_cast<std::int32_t>(offset), article,
                          static_cast<std::int32_t>(offset + std::max<std::uint32_t>(length, 1) - 1)});
    ++bookMap.back().count;
    // Keeps one record per article: its first verse sets both ends of the range, and each later
    // verse moves the last one on.
    if (articleRefs.empty() || articleRefs.back().article != article)
      articleRefs.push_back({article, number, number});
    else
      articleRefs.back().lastRef = number;
    offset += length + 1;
    total += length + 1;
    // The sum is kept in 64 bits so that this test sees the true value before it is narrowed to
    // 32.
    if (total > std::numeric_limits<std::uint32_t>::max()) throw ImportError("the text is too long for a title");
    // Overwritten at each verse, so it ends as the running total up to the end of this article,
    // with the earlier articles included.
    charCounts.back() = static_cast<std::uint32_t>(total);
    previous = verse;
  }
  articles.articleToHdr = std::move(articleToHeader);
  articles.charCounts = std::move(charCounts);
  test::BookIndexSpec book;
  book.articles = std::move(articles);
  book.refToArticles = std::move(verseSpans);
  book.refBookMap = std::move(bookMap);
  book.articleToRefs = std::move(articleRefs);
  return test::bookIndexFile(book).build();
}

}  // namespace

// Verse 12 gives three units: two digits and the space. Paragraph lengths and index spans both
// take the label's size from here, so its form can change in this one place.
std::u16string VerseLabel(const Verse& verse) {
  const std::string digits = std::to_string(verse.verse);
  return std::u16string(digits.begin(), digits.end()) + u'\u00A0';
}

// Uses the OSIS abbreviation ("Gen"), not the book's name from the reference data, which titles
// the book headers instead.
std::u16string ChapterHeading(const Verse& firstVerse) {
  const std::string name = bookOf(firstVerse) + " " + std::to_string(firstVerse.chapter);
  return std::u16string(name.begin(), name.end());
}

// Any testament other than 'H' is written as Greek. In the numbered form 'H' with 430 gives
// "0430@STRONGS" and 'G' with 430 gives "430@STRONGS".
std::string StrongsFieldCode(char testament, std::uint32_t number, bool inlineForm) {
  const bool hebrew = testament == 'H';
  if (inlineForm) return std::string(hebrew ? ">[" : ">]") + std::to_string(number);
  // The numbered form tells Hebrew by a leading zero.
  return (hebrew ? "0" : "") + std::to_string(number) + "@STRONGS";
}

// Works on pointers into text.verses, which stay valid because the text is not changed during the
// call. records and names grow in step, so an article's number finds its entry in either.
KjvTitle MakeKjvTitle(const BibleText& text, const KjvTitleOptions& options) {
  std::vector<const Verse*> verses;
  verses.reserve(text.verses.size());
  for (const Verse& verse : text.verses) verses.push_back(&verse);

  std::vector<test::TitleArticleFields> records;
  std::vector<std::u16string> names;
  for (auto first = verses.begin(); first != verses.end();) {
    // Ends the chapter at the first verse with another book or chapter. At least one verse is
    // always taken, so the outer loop moves on. Verses of one chapter that were not next to each
    // other would become separate articles, hence the need for canonical order.
    const auto last = std::find_if(first, verses.end(), [&](const Verse* v) {
      return v->book != (*first)->book || v->chapter != (*first)->chapter;
    });
    std::u16string name = ChapterHeading(**first);
    test::TitleArticleFields record;
    record.data = chapterArticle(first, last, name, options);
    record.imploded = options.imploded;
    records.push_back(std::move(record));
    names.push_back(std::move(name));
    first = last;
  }

  KjvTitle out;
  out.articleCount = static_cast<std::uint32_t>(records.size());
  test::TitleFileSpec spec;
  spec.version = test::TitleVersionFields{1, 0, 0, 0};
  spec.infoFields = std::vector<std::string>{"jesus"};
  spec.ttbl = titleFormats(options);
  test::TitleDataFields data;
  data.articleCount = out.articleCount;
  // The guard keeps the unsigned count from wrapping round when there are no verses.
  data.lastArticle = out.articleCount == 0 ? 0 : out.articleCount - 1;
  data.options = kKjvOptions | (options.continuous ? kContinuousText : 0);
  data.titleFlags = kNumberedFromZero;
  data.title = options.title;
  data.abbreviation = options.abbreviation;
  // Narrowed unit by unit, so the abbreviation should be plain ASCII.
  data.resourceName = std::string(options.abbreviation.begin(), options.abbreviation.end());
  data.refMapName = kReferenceMapName;
  // Mark items separate field names with "," and end them with ":".
  data.codeCharacters = std::string(8, '\0') + ",:";
  spec.titleData = data;
  spec.articles = std::move(records);
  test::TitleFileBytes title = test::titleFile(spec);
  out.title = std::move(title.bytes);

  // Must come after titleFile, which yields the record offsets, and must get the same verseLabels
  // setting as the articles, or every span would be off by the label lengths.
  out.index = bookIndex(verses, names, title.recordOffsets, options.verseLabels);
  return out;
}

}  // namespace vestamar::kjvimport

// Writes whole books' index files into <folder>/book_index and position
// texts (16-bit, little-endian) into <folder>/position_string, the starting
// corpora of fuzz_book_index and fuzz_position_string.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "entry_points.h"
#include "support/book_index_writer.h"
#include "support/files.h"
#include "support/scr_writer.h"
#include "utf16_seed.h"

namespace {

using namespace vestamar::test;

// Fills index specifications by hand, has bookIndexFile turn them into whole files and writes six
// position texts beside them. SampleBook describes a book whose articles, contexts, phrases,
// verses and references name each other by number, and Outline describes a table of contents
// alone. The main function writes the full book, then a smaller one that borrows its articles and
// contexts, then the outline. A number changed in one part has to be changed in the parts that
// refer to it.
BookIndexSpec SampleBook() {
  BookIndexSpec spec;
  spec.languages = std::vector<std::uint16_t>{1033};
  spec.books = std::vector<BookRecordSpec>{{1, 2, 3, 4}, {5, 6, 7, 8}};
  ArticleIndexSpec articles;
  articles.articleCount = 4;
  for (std::int32_t a = 0; a < 4; ++a) articles.headers.push_back({a, 0, true, u"Title", 0, 0, 0, {}});
  articles.charCounts = std::vector<std::uint32_t>{10, 30, 60, 100};
  spec.articles = articles;
  ContextIndexSpec contexts;
  // Byte 0x92 is the curly apostrophe in Windows-1252; the last position text below spells the
  // same name with U+2019.
  contexts.contexts = {{"Intro", 1}, {"It\x92s", 2}, {"*CONTENTS*", 3}};
  spec.contexts = contexts;
  spec.phrases = std::vector<PhraseEntry>{{narrowKey("alpha"), 1, 1}, {wideKey(u"\u05D0"), 2, 2}};
  // The keys are the first letters of the two phrases above, each with the place of its phrase, 0
  // or 1, and a count of 1.
  spec.phraseLetters = std::vector<MapEntry>{{u'a', 0, 1}, {0x05D0, 1, 1}};
  ScriptureIndexSpec scriptures;
  scriptures.schemeName = "NONE";
  for (std::uint32_t verse = 1; verse <= 3; ++verse) {
    // The verse number doubles as the article number, so verse 2 leads to article 2 and stays
    // below the article count of 4.
    const auto a = static_cast<std::int32_t>(verse);
    scriptures.spans.push_back({compactScr({{}, {1, 1, verse}, {}, {}}), a, 0, a, 5});
    scriptures.articles.push_back({a, {compactScr({{}, {1, 1, verse}, {}, {}})}, {}});
  }
  spec.scriptures = {scriptures};
  // One key covers the three spans added by the loop: 3 entries from place 0.
  spec.scriptureMap = std::vector<MapEntry>{{1, 0, 3}};
  spec.refs = std::vector<RefIndexRecord>{{100, 1, 2}, {200, 3, 4}};
  spec.crossRefs = std::vector<XRefListSpec>{{1, {100, 200}, 0, {}, {}}};
  // This list leads from reference to article and the next one back, so 100 with 1 and 200 with 2
  // must agree in both.
  spec.refToArticles = std::vector<RefToArticleRecord>{{100, 1, 0, 1, 5}, {200, 2, 0, 2, 9}};
  spec.articleToRefs = std::vector<ArticleToRefsRecord>{{1, 100, 100}, {2, 200, 200}};
  return spec;
}

// A table of contents: levels 1 3 3 2 3 2 1 over three articles, an
// untitled header first and one in the middle.
ArticleIndexSpec Outline() {
  ArticleIndexSpec articles;
  articles.articleCount = 3;
  const std::uint8_t levels[] = {1, 1, 3, 3, 2, 3, 2, 1};
  for (std::int32_t n = 0; n < 8; ++n) {
    std::optional<std::u16string> title;
    // Headers 0 and 4 keep an empty optional, which means no title rather than an empty one. The
    // letter follows the index: header 1 ends in B, header 7 in H.
    if (n != 0 && n != 4) title = u"\u0001\u0407Teil\u0002 " + std::u16string(1, static_cast<char16_t>(u'A' + n));
    // Up to three headers share an article, 10 apart: header 5 falls in article 1 at 20. The first
    // header of each article, 0, 3 and 6, is what articleToHdr holds below.
    articles.headers.push_back({n / 3, (n % 3) * 10, n == 0, title, levels[n], 0, 0, {}});
  }
  articles.articleToHdr = std::vector<std::int32_t>{0, 3, 6};
  articles.charCounts = std::vector<std::uint32_t>{40, 80, 120};
  return articles;
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_book_index_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_book_index_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const BookIndexSpec book = SampleBook();
  writeFile(root / "book_index" / "book", bookIndexFile(book).build());
  BookIndexSpec small;
  small.articles = book.articles;
  small.contexts = book.contexts;
  writeFile(root / "book_index" / "articles", bookIndexFile(small).build());
  BookIndexSpec outline;
  outline.articles = Outline();
  writeFile(root / "book_index" / "outline", bookIndexFile(outline).build());

  const std::u16string texts[] = {u"HVR-AOL:1<Intro>.2.3::OLA:1.2.1",
                                  u"HVR-AO:12.5",
                                  u"HVR-A:7::OL:3.0",
                                  u"HVR-AOL:5.10.2",
                                  u"*contents*:tail",
                                  u"It\u2019s"};
  int n = 0;
  for (const std::u16string& text : texts) {
    std::vector<std::uint8_t> bytes;
    AppendUtf16LittleEndian(bytes, text);
    writeFile(root / "position_string" / ("text" + std::to_string(n++)), bytes);
  }
  return 0;
}

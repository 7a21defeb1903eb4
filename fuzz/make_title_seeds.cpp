// Writes titles with their book indexes into <folder>/title_open and
// <folder>/title_article as the starting corpus of the title fuzz programs:
// a full title (information list, interlinear lines, fields, display levels,
// tables, title data, anchors, a context), titles of stored and imploded
// records, and hostile records (lengths past the chunk, kind 7, streams
// shorter and longer than their length).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../tests/layout/title/title_fixture.h"
#include "entry_points.h"
#include "support/files.h"
#include "title_input.h"

namespace {

using namespace vestamar::test;

// Describes titles as specs, writes each one out, and joins it with a book index made for it into
// a single fuzz input. The three articles built here go into every title, and only the middle one
// has anchors. The main routine then varies the specs: optional parts for title_open, the way
// records are stored for title_article. Specs are plain copies, so a seed derived from another
// takes over what was set up to the point of the copy.
std::vector<std::vector<std::uint8_t>> TitleSeedArticles() {
  ArticleSpec anchored;
  anchored.firstAnchor = 4;
  anchored.anchors = std::vector<AnchorSpec>{{"top", 0, 1, std::nullopt}, {"end", 5, 1, std::nullopt}};
  anchored.body = ParaListSpec{};
  anchored.body->entries.push_back(paragraphEntry(ParagraphSpec{}));
  anchored.body->totalLength = 1;
  return {title_testing::TextArticle(u"In the beginning"), articleRecord(anchored),
          title_testing::TextArticle(u"The end")};
}

// The title has to be written first, because the book index is built from the record offsets that
// writing returns. That holds for the hostile records too: the index is made from the offsets of
// the file as written. Contexts are added only on request.
std::vector<std::uint8_t> TitleSeed(const TitleFileSpec& spec, bool contexts = false) {
  TitleFileBytes written = titleFile(spec);
  BookIndexSpec book = title_testing::BookFor(written.recordOffsets);
  if (contexts) {
    ContextIndexSpec names;
    names.contexts = {{"intro", 0}, {"end", 2}};
    book.contexts = names;
  }
  return TitleInput::Join(written.bytes, bookIndexFile(book).build());
}

}  // namespace

int VESTAMAR_SEED_WRITER_MAIN(make_title_seeds)(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_title_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path open = std::filesystem::path(argv[1]) / "title_open";
  const std::filesystem::path article = std::filesystem::path(argv[1]) / "title_article";

  TitleFileSpec full = title_testing::TitleWith(TitleSeedArticles());
  full.version = TitleVersionFields{1, 0, 77, 9000};
  full.lemmaFonts = LemmaFontFields{4104, "Hebrew", 1033, "Greek"};
  full.wordLink = WordLinkFields{"Strong", 1033, "Times"};
  full.marc = true;
  InterlinearLineFields lemma;
  lemma.language = 4104;
  lemma.displayName = u"Lemma";
  InterlinearLineFields gloss;
  gloss.displayName = u"Gloss";
  InterlinearFields ilin;
  ilin.lines = {lemma, gloss};
  full.ilin = ilin;
  full.infoFields = std::vector<std::string>{"info"};
  full.miscFields = std::vector<std::string>{"bible", "jesus"};
  full.displayLevels = std::vector<std::string>{"book", "chapter"};
  // The title data is reached through without being set here, so TitleWith must already have
  // filled it in.
  full.titleData->options = 0x780F;
  full.titleData->refMapName = "NRSV Apoc";
  full.titleData->codeCharacters = "<>[]{}";
  writeFile(open / "full", TitleSeed(full, true));

  // Copied once full is complete, so fonts, word link, fields and display levels are the same;
  // only the interlinear part is exchanged, ilin for ili2. It is also written without contexts.
  TitleFileSpec three = full;
  three.ilin.reset();
  InterlinearFields ili2;
  ili2.format = 3;
  InterlinearLineFields named;
  named.name = u"Morph";
  ili2.lines = {named};
  three.ili2 = ili2;
  writeFile(open / "ili2", TitleSeed(three));

  // Starts again from the plain title rather than from full, so the seed shows a title without
  // tables and with none of the extra parts either.
  TitleFileSpec bare = title_testing::TitleWith(TitleSeedArticles());
  bare.ttbl.reset();
  writeFile(open / "no_tables", TitleSeed(bare));

  writeFile(article / "stored", TitleSeed(title_testing::TitleWith(TitleSeedArticles()), true));
  // Same articles as "stored", with the flag for imploded records set and no contexts in the book
  // index.
  writeFile(article / "imploded", TitleSeed(title_testing::TitleWith(TitleSeedArticles(), true)));

  // The odd records are appended behind the three good articles, which keep places 0 to 2 while
  // the four others take 3 to 6.
  TitleFileSpec hostile = title_testing::TitleWith(TitleSeedArticles());
  TitleArticleFields past;
  past.data = title_testing::TextArticle(u"past");
  // Far more than the few bytes of data the record really carries.
  past.length = 100000;
  TitleArticleFields kind;
  kind.data = past.data;
  // Shares the data of the record above but not its length, so the kind is the one odd value here.
  kind.kind = 7;
  TitleArticleFields shorter;
  shorter.data = past.data;
  shorter.imploded = true;
  // The names tell how the stream compares with the declared length, not how long that length is.
  // With 100 bytes of data this record declares 108, so its stream ends 8 bytes early.
  shorter.length = static_cast<std::uint32_t>(past.data.size() + 8);
  TitleArticleFields longer = shorter;
  // The copy keeps the data and the imploded flag. With 100 bytes of data it declares 98, so the
  // stream holds 2 more than announced.
  longer.length = static_cast<std::uint32_t>(past.data.size() - 2);
  for (const auto& record : {past, kind, shorter, longer}) hostile.articles->push_back(record);
  writeFile(article / "hostile", TitleSeed(hostile));
  return 0;
}

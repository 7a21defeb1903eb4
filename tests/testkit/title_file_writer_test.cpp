/*
 * Builds title files from a TitleFileSpec and reads them back, once chunk by chunk and once
 * through the title dump. fullTitle supplies a value for each chunk looked up here; titleFile
 * turns the spec into bytes and reports where each article record begins. OpenTitle keeps those
 * bytes beside the reader over them, and TitleWithIndex adds a book index whose article headers
 * carry the reported offsets. The broken-file cases change one field of the full spec and check
 * which error the dump throws.
 */
#include "support/title_file_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "files/input/errors.h"
#include "files/input/mem_file.h"
#include "files/io/exceptions.h"
#include "files/riff/chunk_file.h"
#include "support/article_record_writer.h"
#include "support/book_index_writer.h"
#include "titledump/title_dump.h"

namespace {

using namespace vestamar::test;
using TitleBytes = std::vector<std::uint8_t>;

// bytes is declared before file because members are set up in that order and the reader is given
// the address of the vector's contents; swapped, it would be built from a vector that does not
// exist yet.
struct OpenTitle {
  explicit OpenTitle(TitleBytes data) : bytes(std::move(data)), file(bytes.data(), bytes.size()) {}
  TitleBytes bytes;
  input::MemFile<util::op::Noop> file;
};

// Seeks to the start again, as an earlier call may have left the position elsewhere. A path that
// is not found gives no bytes, the same as an empty chunk, so a caller that means to prove a chunk
// is there must expect a non-empty one.
TitleBytes chunkData(OpenTitle& title, std::string_view path) {
  title.file.seek(0);
  const auto root = riff::readChunkTree(title.file, riff::makeTag("GTTL"));
  const auto chunk = riff::Chunk::findPath(*root, path);
  if (!chunk) return {};
  input::Range range = riff::chunkRange(title.file, *chunk);
  TitleBytes data(range.length());
  range.readBytes(data.data(), data.size());
  return data;
}

// An article record with one text paragraph in its body.
TitleBytes sampleArticle(std::uint32_t number) {
  ArticleSpec article;
  article.first = number;
  ParaListSpec body;
  body.totalLength = 40;
  for (int i = 0; i < 4; ++i) body.entries.push_back(paragraphEntry(ParagraphSpec{}));
  article.body = body;
  return articleRecord(article);
}

TitleArticleFields recordOf(TitleBytes data, bool imploded = false) {
  TitleArticleFields record;
  record.data = std::move(data);
  record.imploded = imploded;
  return record;
}

InterlinearLineFields lineOf(std::uint16_t language, std::string font, std::u16string displayName, bool visible) {
  InterlinearLineFields line;
  line.language = language;
  line.font = std::move(font);
  line.displayName = std::move(displayName);
  line.visible = visible;
  return line;
}

// Article 0 is stored and article 1 imploded, and the broken-file cases rely on it: the packed
// lengths and cuts they change belong to article 1, the plain stored length to article 0.
TitleFileSpec fullTitle() {
  TitleFileSpec spec;
  spec.version = TitleVersionFields{1, 0, 77, 9000};
  spec.lemmaFonts = LemmaFontFields{4104, "Hebrew", 1032, "Greek"};
  spec.wordLink = WordLinkFields{"Strong", 1033, "Times"};
  spec.marc = true;
  InterlinearFields ilin;
  ilin.lines.push_back(lineOf(4104, "Hebrew", u"Lemma", true));
  ilin.lines.push_back(lineOf(1033, "Times", u"Gloss", false));
  spec.ilin = ilin;
  InterlinearFields ili2;
  ili2.format = 3;
  InterlinearLineFields morph;
  morph.fieldMask = 6;
  morph.name = u"Morph";
  ili2.lines.push_back(morph);
  spec.ili2 = ili2;
  spec.infoFields = std::vector<std::string>{"bible", "", "lemma"};
  spec.miscFields = std::vector<std::string>{"bible", "words-of-christ"};
  spec.displayLevels = std::vector<std::string>{"chapter", "verse"};
  spec.ttbl = TtblFields{};
  TitleDataFields data;
  data.articleCount = 2;
  data.lastArticle = 1;
  data.options = 0xB;
  data.title = u"King James Version";
  data.abbreviation = u"KJV";
  data.resourceName = "KJV";
  data.texts[1] = u"Public domain";
  data.refMapName = "Default";
  data.codeCharacters = "\x01\x02";
  spec.titleData = data;
  spec.articles = std::vector<TitleArticleFields>{recordOf(sampleArticle(0)), recordOf(sampleArticle(1), true)};
  spec.pictures = TitleBytes{1, 2, 3, 4};
  return spec;
}

// The expected bytes come from the same spec and piece functions as the file, so this test covers
// where the chunks go and how they are framed, not whether a piece's own layout is right.
TEST(TitleFileWriter, EveryChunkReadsBackAsWritten) {
  const TitleFileSpec spec = fullTitle();
  TitleFileBytes written = titleFile(spec);
  OpenTitle title(std::move(written.bytes));
  struct Case {
    const char* path;
    TitleBytes expected;
  };
  const Case cases[] = {
      {"\\LISTINFO\\bkid", titleVersionBytes(*spec.version)},
      {"\\LISTINFO\\mufm", lemmaFontBytes(*spec.lemmaFonts)},
      {"\\LISTINFO\\wlnk", wordLinkBytes(*spec.wordLink)},
      {"\\LISTINFO\\marc", {0, 0}},
      {"\\LISTINFO\\ilin", interlinearBytes(*spec.ilin, false)},
      {"\\LISTINFO\\ili2", interlinearBytes(*spec.ili2, true)},
      {"\\LISTINFO\\flds", nameListBytes(*spec.infoFields)},
      {"\\misc\\flds", nameListBytes(*spec.miscFields)},
      {"\\misc\\dlev", nameListBytes(*spec.displayLevels)},
      {"\\ttbl", ttblBytes(*spec.ttbl)},
      {"\\gtdt", titleDataBytes(*spec.titleData)},
      {"\\tart", articleRecordsBytes(*spec.articles)},
      {"\\BAGS\\bdir", *spec.pictures},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(c.expected.empty());
    EXPECT_EQ(chunkData(title, c.path), c.expected);
  }
  // The LIST's form is read as a form, not as data.
  title.file.seek(0);
  EXPECT_TRUE(riff::Chunk::findPath(*riff::readChunkTree(title.file, riff::makeTag("GTTL")), "\\LISTINFO"));
}

TEST(TitleFileWriter, PiecesHoldTheirLayouts) {
  // gtdt: fifteen words, twelve code characters, then the strings.
  TitleDataFields data;
  // The options are the sixth four-byte word, at offset 20, low byte first: 00, then 08. The codes
  // start after the fifteen words, at 60; the first unused one, at 62, is zero, and the strings
  // follow at 72.
  data.options = 0x800;
  data.codeCharacters = "AB";
  data.title = u"T";
  const TitleBytes gtdt = titleDataBytes(data);
  EXPECT_EQ(gtdt[20], 0x00);
  EXPECT_EQ(gtdt[21], 0x08);
  EXPECT_EQ(gtdt[60], 'A');
  EXPECT_EQ(gtdt[62], 0);
  // Empty first short text, then the title: count 1, 'T', terminator.
  const TitleBytes afterCodes(gtdt.begin() + 72, gtdt.begin() + 80);
  // The empty text is only its two-byte count of zero, with no terminator; a text with characters
  // has one.
  EXPECT_EQ(afterCodes, (TitleBytes{0, 0, 1, 0, 'T', 0, 0, 0}));

  // A stored record: kind 0, u32 length, bytes; an imploded one: kind 1,
  // u16 0, expanded and packed lengths.
  std::vector<std::uint32_t> offsets;
  // The stored record takes 2 + 4 + 3 = 9 bytes, hence the second offset. The imploded one has its
  // kind at 9, the zero at 11, the expanded length at 13, the packed length at 17 and its data at
  // 21. Comparing the single byte at 17 is enough while the packed data stays under 256 bytes.
  const TitleBytes tart = articleRecordsBytes({recordOf({9, 8, 7}), recordOf({9, 8, 7}, true)}, &offsets);
  ASSERT_EQ(offsets, (std::vector<std::uint32_t>{0, 9}));
  EXPECT_EQ(TitleBytes(tart.begin(), tart.begin() + 9), (TitleBytes{0, 0, 3, 0, 0, 0, 9, 8, 7}));
  EXPECT_EQ(tart[9], 1);
  EXPECT_EQ(tart[13], 3);                 // expanded length
  EXPECT_EQ(tart.size() - 21, tart[17]);  // packed length covers the rest
}

// A title with an article index whose headers point at the records.
struct TitleWithIndex {
  // The file is made first because the offsets exist only once the records are laid out. Header i
  // points at record i; records beyond the given titles keep the header's default title.
  explicit TitleWithIndex(const TitleFileSpec& spec, std::vector<std::u16string> titles = {}) {
    TitleFileBytes written = titleFile(spec);
    ArticleIndexSpec articles;
    articles.articleCount = static_cast<std::int32_t>(written.recordOffsets.size());
    for (std::size_t i = 0; i < written.recordOffsets.size(); ++i) {
      ArticleHdrSpec hdr;
      hdr.article = static_cast<std::int32_t>(i);
      hdr.bodyOffset = static_cast<std::int32_t>(written.recordOffsets[i]);
      if (i < titles.size()) hdr.title = titles[i];
      articles.headers.push_back(hdr);
    }
    BookIndexSpec book;
    book.articles = articles;
    title = std::make_unique<OpenTitle>(std::move(written.bytes));
    index = std::make_unique<OpenTitle>(bookIndexFile(book).build());
  }
  std::string dump(std::optional<std::int32_t> article = {}) {
    return dumpTitle(title->file, &index->file, TitleDumpOptions{article});
  }
  std::unique_ptr<OpenTitle> title, index;
};

// Matches only at the start of a line, through the break before it, and returns everything from
// there to the end of the text. A line that is missing, or is the very first, gives an empty
// string.
std::string fromLine(const std::string& text, const std::string& line) {
  const auto at = text.find("\n" + line);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

TEST(TitleDump, AnArticleStoredAndImplodedDumpsAlike) {
  TitleFileSpec stored = fullTitle();
  TitleFileSpec imploded = stored;
  for (TitleArticleFields& a : *stored.articles) a.imploded = false;
  for (TitleArticleFields& a : *imploded.articles) a.imploded = true;
  TitleWithIndex first(stored), second(imploded);
  const std::string a = first.dump(1), b = second.dump(1);
  EXPECT_NE(a.find("record: stored"), std::string::npos);
  EXPECT_NE(b.find("record: imploded"), std::string::npos);
  // The record line before this one names the storage and so differs; from the length on, both
  // dumps must describe the same unpacked record. Two empty strings would also be equal, hence the
  // check that the line was found.
  const std::string body = fromLine(a, "length:");
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body, fromLine(b, "length:"));
  EXPECT_NE(body.find("length: " + std::to_string(sampleArticle(1).size())), std::string::npos);
}

TEST(TitleDump, ListsTheTitleAndItsArticles) {
  TitleWithIndex t(fullTitle(), {u"Genesis 1", u"Genesis 2"});
  const std::string dump = t.dump();
  for (const char* expected :
       {"form GTTL", "\\LISTINFO\\ilin", "\\BAGS\\bdir", "version: type 1 subtype 0 publisher 77 date 9000",
        "marc record: present", "title: King James Version", "copyright: Public domain", "reference map: Default",
        "names \\misc\\dlev: \"chapter\" \"verse\"", "articles: 2", "article 0 at 0: stored", "\"Genesis 2\"",
        "imploded from"}) {
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
  }
}

TEST(TitleFileWriter, BrokenFileSwitchesGiveTheBrokenFiles) {
  struct Case {
    const char* name;
    void (*breakIt)(TitleFileSpec&);
    const char* failure;  // the error type's name, as checked below
  };
  const Case cases[] = {
      {"record kind 7", [](TitleFileSpec& s) { (*s.articles)[1].kind = 7; }, "runtime"},
      {"stored length past the chunk", [](TitleFileSpec& s) { (*s.articles)[0].length = 100000; }, "overrun"},
      {"packed length past the chunk", [](TitleFileSpec& s) { (*s.articles)[1].packedLength = 100000; }, "overrun"},
      {"packed stream cut short", [](TitleFileSpec& s) { (*s.articles)[1].cutPackedTo = 3; }, "expansion"},
      {"expanded length beyond what the stream can hold",
       [](TitleFileSpec& s) { (*s.articles)[1].length = 0x7FFFFFFF; }, "runtime"},
      {"tart longer than the file",
       [](TitleFileSpec& s) {
         s.storedLengths = {{"tart", 1u << 30}};
       },
       "range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleFileSpec spec = fullTitle();
    c.breakIt(spec);
    // Built outside the try, so only an error from the dump counts as the expected failure.
    TitleWithIndex t(spec);
    const std::string failure = c.failure;
    // Handlers are tried in order, so the three specific errors stand before std::runtime_error,
    // which would take any that derive from it. Article 0's bad length must surface although
    // article 1 is asked for.
    try {
      t.dump(1);
      ADD_FAILURE() << "no error";
    } catch (const io::OverrunError&) {
      EXPECT_EQ(failure, "overrun");
    } catch (const io::ExpansionError&) {
      EXPECT_EQ(failure, "expansion");
    } catch (const input::InvalidRangeError&) {
      EXPECT_EQ(failure, "range");
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(failure, "runtime") << e.what();
    }
  }
}

TEST(TitleFileWriter, MissingChunksAndCutTitleData) {
  TitleFileSpec spec = fullTitle();
  spec.infoList = false;
  spec.ttbl.reset();
  // The cut at 70 falls inside the code characters, which run from 60 to 71. The chunk itself is
  // whole and 70 bytes long; it is reading its fields that overruns.
  spec.titleData->cutTo = 70;
  OpenTitle title(titleFile(spec).bytes);
  const auto root = riff::readChunkTree(title.file, riff::makeTag("GTTL"));
  EXPECT_FALSE(riff::Chunk::findPath(*root, "\\LISTINFO"));
  EXPECT_FALSE(riff::Chunk::findPath(*root, "\\ttbl"));
  EXPECT_EQ(chunkData(title, "\\gtdt").size(), 70u);
  EXPECT_THROW(dumpTitle(title.file, nullptr), io::OverrunError);

  // The interlinear line count stored instead of the true one.
  InterlinearFields lines;
  lines.lineCount = 5;
  EXPECT_EQ(interlinearBytes(lines, false), (TitleBytes{1, 0, 0, 0, 5, 0}));
}

}  // namespace

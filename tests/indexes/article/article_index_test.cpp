/*
 * Checks CArticleIndex by building small index files from a spec, opening them and comparing what
 * the look-ups return. Outline() has an article-to-header list and OneHeaderPerArticle() has none,
 * so both ways of finding an article's first header are run. The tests of damaged or missing data
 * alter one of these specs, or the file built from it, before opening. Expected header numbers,
 * title offsets and character counts are worked out from the specs by hand, so a change to a spec
 * changes the expectations of many tests.
 */
#include "indexes/article/article_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/util/runtime_error.h"
#include "files/io/exceptions.h"
#include "indexes/loaded_index_file.h"
#include "support/article_index_writer.h"
#include "support/byte_writer.h"
#include "support/captured_log.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using vestamar::test::addArticleIndex;
using vestamar::test::ArticleHdrSpec;
using vestamar::test::ArticleIndexSpec;
using vestamar::test::ByteWriter;
using vestamar::test::IndexBytes;
using vestamar::test::IndexFileWriter;

// A title of std::nullopt makes an untitled header. The title offset keeps its default here; the
// tests that supply raw title bytes set it themselves.
ArticleHdrSpec Hdr(std::int32_t article, std::int32_t offset, bool main, std::optional<std::u16string> title,
                   std::uint8_t level, std::int32_t bodyOffset = 0, std::int32_t levelIndexOffset = 0) {
  ArticleHdrSpec hdr;
  hdr.article = article;
  hdr.charOffset = offset;
  hdr.mainArticle = main;
  hdr.title = std::move(title);
  hdr.level = level;
  hdr.bodyOffset = bodyOffset;
  hdr.levelIndexOffset = levelIndexOffset;
  return hdr;
}

// Four articles. Headers:
//   0: article 0 at 0, "Genesis", main, level 1
//   1: article 0 at 40, untitled, level 2
//   2: article 1 at 0, "Exodus", main, level 1
//   3: article 1 at 16, "Ex 2", main (bit 31 over the offset 16), level 2
//   4: article 2 at 0, "Leviticus", not main, level 1
//   5: article 3 at 0, "Numbers", main, level 1
//   6: article 3 at 50, "Num 2", not main, level 2
ArticleIndexSpec Outline() {
  ArticleIndexSpec spec;
  spec.version = 3;
  spec.articleCount = 4;
  // A negative value shows that the number is read back as signed.
  spec.fourthValue = -7;
  spec.headers = {
      Hdr(0, 0, true, u"Genesis", 1, 100, 200),
      Hdr(0, 40, false, std::nullopt, 2, 101, 201),
      Hdr(1, 0, true, u"Exodus", 1, 102, 202),
      Hdr(1, 16, true, u"Ex 2", 2, 103, 203),
      Hdr(2, 0, false, u"Leviticus", 1, 104, 204),
      Hdr(3, 0, true, u"Numbers", 1, 105, 205),
      Hdr(3, 50, false, u"Num 2", 2, 106, 206),
  };
  // Entry n is the number of article n's first header: article 0 owns headers 0 and 1, so article
  // 1 begins at 2.
  spec.articleToHdr = std::vector<std::int32_t>{0, 2, 4, 5};
  // Running totals, each taken at the end of its article: the lengths are 100, 150, 50 and 120.
  spec.charCounts = std::vector<std::uint32_t>{100, 250, 300, 420};
  return spec;
}

// Three articles without "atoi": article n's first header is header n, and
// the last article's first header is the last header. Header 0 has no title.
ArticleIndexSpec OneHeaderPerArticle() {
  ArticleIndexSpec spec;
  spec.articleCount = 3;
  // The last header starts at 10, not 0, so positions 0 to 9 of article 2 come before any header
  // of that article.
  spec.headers = {Hdr(0, 0, true, std::nullopt, 1), Hdr(1, 0, true, u"One", 1), Hdr(2, 10, true, u"Two", 1)};
  return spec;
}

// Keeps a built file and the index opened on it together. The index holds on to the address of the
// file member, so the file is declared first: it is built before Open runs and destroyed after the
// index.
struct OpenArticleIndex {
  explicit OpenArticleIndex(const ArticleIndexSpec& spec) : file(Build(spec)) { index.Open(nullptr, &file.file, "\\"); }
  // Static, so a test can build a file without opening an index on it, as the reopening tests do.
  static IndexFileWriter Build(const ArticleIndexSpec& spec) {
    IndexFileWriter writer;
    addArticleIndex(writer, spec);
    return writer;
  }
  LoadedIndexFile file;
  CArticleIndex index;
};

std::u16string Text(const CMLString& s) { return std::u16string(s.GetText().view()); }

TEST(ArticleIndexTest, OpenReadsInfoAndLoadsLists) {
  OpenArticleIndex open(Outline());
  const CArticleIndex& index = open.index;
  // The path given to Open followed by the name of the list.
  EXPECT_EQ(index.GetPath(), "\\AIDX");
  EXPECT_EQ(index.GetVersion(), 3);
  EXPECT_EQ(index.GetHeaderCount(), 7);
  EXPECT_EQ(index.GetArticleCount(), 4);
  EXPECT_EQ(index.GetFourthInfoValue(), -7);
  EXPECT_TRUE(index.HasArticleToHdrList());
  EXPECT_TRUE(index.IsLoaded());
  EXPECT_EQ(index.GetTitleStringOptions(), 7u);

  OpenArticleIndex plain(OneHeaderPerArticle());
  EXPECT_FALSE(plain.index.HasArticleToHdrList());
}

TEST(ArticleIndexTest, IndexWithoutHeadersIsNotLoaded) {
  ArticleIndexSpec spec = Outline();
  // The seven header records stay in the spec; only the count is set to zero, and the index must
  // go by the count, so that even header 0 is refused.
  spec.headerCount = 0;
  OpenArticleIndex open(spec);
  EXPECT_EQ(open.index.GetHeaderCount(), 0);
  EXPECT_FALSE(open.index.IsLoaded());
  ArticleIndexHdr hdr;
  EXPECT_THROW(open.index.ReadIndexHdr(0, hdr), io::OverrunError);
}

TEST(ArticleIndexTest, ReadsEveryFieldOfTwentyOneByteRecords) {
  OpenArticleIndex open(Outline());
  // A second copy of the spec serves as the expected values.
  const ArticleIndexSpec spec = Outline();
  // Each header has its own body and level index offsets, so a record read
  // from any other place than 21n would show.
  for (std::int32_t n = 0; n < 7; ++n) {
    SCOPED_TRACE(n);
    const ArticleHdrSpec& want = spec.headers[static_cast<std::size_t>(n)];
    ArticleIndexHdr hdr;
    // Header 2, for example, lies at byte 42 and must give body offset 102 and level index offset
    // 202.
    open.index.ReadIndexHdr(n, hdr);
    EXPECT_EQ(hdr.article, want.article);
    EXPECT_EQ(hdr.charOffset, want.charOffset);
    EXPECT_EQ(hdr.mainArticle, want.mainArticle);
    EXPECT_EQ(hdr.HasTitle(), want.title.has_value());
    EXPECT_EQ(hdr.level, want.level);
    EXPECT_EQ(hdr.bodyOffset, want.bodyOffset);
    EXPECT_EQ(hdr.levelIndexOffset, want.levelIndexOffset);
  }
  // Bit 31 is the flag, not part of the offset.
  ArticleIndexHdr hdr;
  open.index.ReadIndexHdr(3, hdr);
  EXPECT_EQ(hdr.charOffset, 16);
  EXPECT_TRUE(hdr.mainArticle);

  // Just outside on both sides, then the two extremes, where 21 times the number no longer fits in
  // 32 bits; all must be refused alike.
  for (std::int32_t bad : {-1, 7, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(open.index.ReadIndexHdr(bad, hdr), io::OverrunError);
  }
}

TEST(ArticleIndexTest, FirstHeaderOfArticle) {
  OpenArticleIndex outline(Outline());
  OpenArticleIndex plain(OneHeaderPerArticle());
  struct Case {
    const char* name;
    CArticleIndex& index;
    std::int32_t article;
    std::int32_t expected;
  };
  // With the list, article 3 goes to the stored entry 5. Without it the article number is itself
  // the answer, lowered to A - 1 only when above the count: with three articles 9 becomes 2, but 3
  // stays 3, one past the last header. A caller cannot take the result for a valid header number.
  const Case cases[] = {
      {"atoi 0", outline.index, 0, 0},
      {"atoi 3", outline.index, 3, 5},
      {"no atoi: header n", plain.index, 2, 2},
      {"no atoi: past the count clamps to A - 1", plain.index, 9, 2},
      {"no atoi: the count itself passes", plain.index, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.index.GetIndexHdrOfArticle(c.article), c.expected);
  }
  ArticleIndexHdr hdr;
  // One call returns the header number and fills in the record: article 1 leads to header 2, whose
  // body offset is 102.
  EXPECT_EQ(outline.index.GetArticleHdr(1, hdr), 2);
  EXPECT_EQ(hdr.charOffset, 0);
  EXPECT_EQ(hdr.level, 1);
  EXPECT_EQ(hdr.bodyOffset, 102);
}

TEST(ArticleIndexTest, HeaderContainingAPosition) {
  OpenArticleIndex outline(Outline());
  OpenArticleIndex plain(OneHeaderPerArticle());
  struct Case {
    const char* name;
    CArticleIndex& index;
    std::int32_t article;
    std::int32_t offset;
    std::int32_t expected;
  };
  // The answer is the last header of the article that starts at or before the offset. In article 0
  // the second header starts at 40, so 39 gives 0 while 40 and 99 give 1. A header of the next
  // article ends the search: without the list, article 1 at 3 stays at header 1 because header 2
  // belongs to article 2. A position before the article's first header, or an article outside the
  // list, gives -1.
  const Case cases[] = {
      {"start of article 0", outline.index, 0, 0, 0},
      {"before the second header", outline.index, 0, 39, 0},
      {"at the second header", outline.index, 0, 40, 1},
      {"end of article 0", outline.index, 0, 99, 1},
      {"inside article 1", outline.index, 1, 5, 2},
      {"at a main header with bit 31", outline.index, 1, 16, 3},
      {"article without a second header", outline.index, 2, 7, 4},
      {"last header's article, before it: H - 2", outline.index, 3, 10, 5},
      {"inside the last header", outline.index, 3, 60, 6},
      {"article = A", outline.index, 4, 0, -1},
      {"article = -1", outline.index, -1, 0, -1},
      {"first header is the last, before it", plain.index, 2, 5, -1},
      {"first header is the last, at it", plain.index, 2, 10, 2},
      {"no atoi, next article's header is last", plain.index, 1, 3, 1},
      {"no atoi, untitled first header", plain.index, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.index.GetIndexHdrContaining(c.article, c.offset), c.expected);
  }
}

TEST(ArticleIndexTest, StoredFirstHeaderOutsideTheListIsAClearError) {
  // There are seven headers, 0 to 6. The value 6 is a real header but the last one, and it belongs
  // to article 3, so position 0 of article 1 comes before it.
  for (std::int32_t stored : {INT32_MAX, 7, 6}) {
    SCOPED_TRACE(stored);
    // A fresh spec for each round, as its list is about to be altered.
    ArticleIndexSpec spec = Outline();
    (*spec.articleToHdr)[1] = stored;
    OpenArticleIndex open(spec);
    // At or past the last header there is nothing after it: -1, no overflow.
    EXPECT_EQ(open.index.GetIndexHdrContaining(1, 0), -1);
  }
  ArticleIndexSpec spec = Outline();
  (*spec.articleToHdr)[1] = INT32_MIN;
  OpenArticleIndex open(spec);
  // A negative start is not answered with -1 like one past the end; it ends in an overrun error.
  EXPECT_THROW(open.index.GetIndexHdrContaining(1, 0), io::OverrunError);
}

TEST(ArticleIndexTest, PreviousAndNextTitledHeaders) {
  OpenArticleIndex open(Outline());
  CArticleIndex& index = open.index;
  struct Case {
    const char* name;
    bool next;
    std::int32_t article;
    std::int32_t offset;
    std::int32_t limit;  // lowest or highest article
    bool requireMain;
    std::int32_t expected;
  };
  // The search starts beside the header that contains the position, which is itself never the
  // answer. Article 1 at 20 lies in header 3, so the previous one is 2 and the next one 4. Asking
  // for a main header passes over 4 and finds 5. The limit is an article number and is inclusive:
  // header 4 belongs to article 2, so it is not found backwards with a lowest article of 3, nor
  // forwards with a highest of 1.
  const Case cases[] = {
      {"prev over an untitled header", false, 0, 45, 0, false, 0},
      {"prev in the same article", false, 1, 20, 0, false, 2},
      {"prev main in the same article", false, 1, 20, 0, true, 2},
      {"prev nearest titled", false, 3, 0, 0, false, 4},
      {"prev main skips a non-main header", false, 3, 0, 0, true, 3},
      {"prev stops below the lowest article", false, 3, 0, 3, false, -1},
      {"prev of the first header", false, 0, 10, 0, false, -1},
      {"prev outside the articles", false, 4, 0, 0, false, -1},
      {"next over an untitled header", true, 0, 10, 3, false, 2},
      {"next nearest titled", true, 1, 20, 3, false, 4},
      {"next main skips a non-main header", true, 1, 20, 3, true, 5},
      {"next stops past the highest article", true, 1, 20, 1, false, -1},
      {"next of the last header", true, 3, 60, 3, false, -1},
      {"next outside the articles", true, -1, 0, 3, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t found = c.next ? index.GetNextIndexHdr(c.article, c.offset, c.limit, c.requireMain)
                                      : index.GetPrevIndexHdr(c.article, c.offset, c.limit, c.requireMain);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(ArticleIndexTest, TitlesOfHeaders) {
  OpenArticleIndex outline(Outline());
  OpenArticleIndex plain(OneHeaderPerArticle());
  CMLString title;
  outline.index.GetHdrString(2, title);
  EXPECT_EQ(Text(title), u"Exodus");
  // An untitled header takes the title of the closest titled one before it.
  outline.index.GetHdrString(1, title);
  EXPECT_EQ(Text(title), u"Genesis");
  // Header 0 without a title: an empty text, even over an earlier value.
  plain.index.GetHdrString(0, title);
  EXPECT_EQ(Text(title), u"");

  // A value no look-up would give, so the -1 expected below must have been written by the failing
  // call.
  std::int32_t titled = 99;
  ArticleIndexHdr hdr;
  EXPECT_FALSE(plain.index.GetClosestTitledOffsetsWithIndexHdr(0, titled, hdr));
  EXPECT_EQ(titled, -1);
  EXPECT_TRUE(outline.index.GetClosestTitledOffsetsWithIndexHdr(1, titled, hdr));
  EXPECT_EQ(titled, 0);

  char raw[8];
  // Filled with a non-zero byte so that the zeros checked below are known to have been written.
  std::memset(raw, 'x', sizeof raw);
  // An untitled header returns 0 bytes yet still clears the first two, so the buffer reads as a
  // count of zero.
  EXPECT_EQ(plain.index.GetTitleText(0, raw, sizeof raw), 0);
  EXPECT_EQ(raw[0], 0);
  EXPECT_EQ(raw[1], 0);
  // Raw bytes, cut at the capacity: the count and three units of "Genesis".
  EXPECT_EQ(outline.index.GetTitleText(0, raw, sizeof raw), 8);
  EXPECT_EQ(raw[0], 7);
  // Bytes 0 and 1 hold the count 7, then each letter takes two bytes with the low one first: G at
  // 2, e at 4, n at 6.
  EXPECT_EQ(raw[6], 'n');
}

TEST(ArticleIndexTest, TitleAtTheEndOfTheListReadsOnlyTheRest) {
  OpenArticleIndex open(Outline());
  // "Num 2" is the last title: 2 + 10 + 2 bytes, fewer than 1024.
  char raw[1024];
  EXPECT_EQ(open.index.GetTitleText(6, raw, sizeof raw), 14);
  CMLString title;
  open.index.GetHdrString(6, title);
  EXPECT_EQ(Text(title), u"Num 2");
}

TEST(ArticleIndexTest, KeyStringByTitleOffset) {
  OpenArticleIndex open(Outline());
  // "Genesis" takes 2 + 14 + 2 bytes, so "Exodus" starts at 18.
  CMLString title;
  open.index.GetKeyString(18, title);
  EXPECT_EQ(Text(title), u"Exodus");

  // The stored sizes of the six titles in header order, each 2 bytes of count, 2 per unit and 2 at
  // the end; the untitled header adds nothing. The sum is 100, so 100 is the first offset past the
  // list.
  const std::int32_t length = 18 + 16 + 12 + 22 + 18 + 14;
  for (std::int32_t offset : {length, length + 1, -1, INT32_MIN}) {
    SCOPED_TRACE(offset);
    // A known text shows that an offset outside the list leaves the string alone rather than
    // emptying it.
    CMLString kept;
    kept.SetText(u"kept", 1033);
    open.index.GetKeyString(offset, kept);
    EXPECT_EQ(Text(kept), u"kept");
  }
  CMLString kept;
  kept.SetText(u"kept", 1033);
  // Offset 86, the start of the last title, is still inside.
  open.index.GetKeyString(length - 14, kept);
  EXPECT_EQ(Text(kept), u"Num 2");
}

TEST(ArticleIndexTest, TitlesTakeFinalLetterForms) {
  ArticleIndexSpec spec = OneHeaderPerArticle();
  spec.headers[1].title = u"\u03BB\u03BF\u03B3\u03BF\u03C3";  // sigma ending a word
  OpenArticleIndex open(spec);
  // The same word with its last letter as U+03C2, the form sigma takes at the end of a word; the
  // file stores U+03C3.
  const std::u16string expected = u"\u03BB\u03BF\u03B3\u03BF\u03C2";
  CMLString title;
  open.index.GetHdrString(1, title);
  EXPECT_EQ(Text(title), expected);
  CMLString key;
  // Header 0 has no title, so header 1's title starts the list at offset 0. Both ways of reading a
  // title must change the letter.
  open.index.GetKeyString(0, key);
  EXPECT_EQ(Text(key), expected);
}

// A stored count larger than what was read is believed only as far as the
// bytes: a title of 65 535 units never reads past the 1024-byte buffer.
TEST(ArticleIndexTest, CraftedTitleCountsStayInsideTheBytesRead) {
  struct Case {
    const char* name;
    std::size_t storedUnits;
    std::size_t expectedUnits;
  };
  // A buffer of 1024 bytes less the 2 of the count leaves room for 511 units, which is all that a
  // list of 2000 can give. A shorter list gives what it holds.
  const Case cases[] = {
      {"two units in the list", 2, 2},
      {"more units than the buffer", 2000, 511},
      {"count and nothing else", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter titles;
    // The count claims 65 535 units in every case, whatever follows it.
    titles.u16(0xFFFF);
    for (std::size_t i = 0; i < c.storedUnits; ++i) titles.u16(u'a');
    ArticleIndexSpec spec = OneHeaderPerArticle();
    // The raw bytes replace the whole title list, so both titled headers are pointed at its start.
    spec.headers[1].titleOffset = 0;
    spec.headers[2].titleOffset = 0;
    spec.rawTitles = titles.take();
    OpenArticleIndex open(spec);
    CMLString title;
    open.index.GetHdrString(1, title);
    EXPECT_EQ(Text(title), std::u16string(c.expectedUnits, u'a'));
    // The counted read from the list refuses the count and keeps the text.
    CMLString key;
    key.SetText(u"kept", 1033);
    // Thrown even with 2000 units stored, since the count asks for far more bytes than the list
    // holds.
    EXPECT_THROW(open.index.GetKeyString(0, key), io::OverrunError);
    EXPECT_EQ(Text(key), u"kept");
  }
  // A single byte of title: no count at all.
  ArticleIndexSpec spec = OneHeaderPerArticle();
  spec.headers[1].titleOffset = 0;
  spec.headers[2].titleOffset = 0;
  // One byte is less than the two a count needs.
  spec.rawTitles = IndexBytes{7};
  OpenArticleIndex open(spec);
  CMLString title;
  // Unlike the look-up by title offset, the look-up by header replaces an earlier text with an
  // empty one.
  title.SetText(u"old", 1033);
  open.index.GetHdrString(1, title);
  EXPECT_EQ(Text(title), u"");
}

TEST(ArticleIndexTest, ArticleLengthsAndRunningCounts) {
  OpenArticleIndex open(Outline());
  CArticleIndex& index = open.index;
  EXPECT_EQ(index.GetArticleLength(0), 100);
  // The difference of two running totals: 250 - 100. Article 0 has no total before it, so its own
  // entry is its length.
  EXPECT_EQ(index.GetArticleLength(1), 150);
  EXPECT_EQ(index.GetArticleLength(3), 120);
  struct Case {
    std::int32_t article;
    bool atEnd;
    std::uint32_t expected;
  };
  // The count at an article's start is the total at the end of the one before: article 2 starts at
  // 250 and ends at 300. Articles past the end are taken as the last one, so 9 gives 420 at its
  // end and 300 at its start. Negative articles give 0, even when the end is asked for.
  const Case cases[] = {
      {0, false, 0}, {0, true, 100}, {2, false, 250}, {2, true, 300},
      {9, true, 420}, {9, false, 300}, {-1, true, 0}, {INT32_MIN, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.article << (c.atEnd ? " at end" : " at start"));
    EXPECT_EQ(index.GetCumulativeCount(c.article, c.atEnd), c.expected);
  }
  // No range check: outside "ccct" the read itself refuses.
  EXPECT_THROW(index.GetArticleLength(4), io::OverrunError);
  EXPECT_THROW(index.GetArticleLength(-1), io::OverrunError);
  EXPECT_THROW(index.GetArticleLength(INT32_MIN), io::OverrunError);
}

TEST(ArticleIndexTest, MissingCharacterCountsFailTheirAssertion) {
  ArticleIndexSpec spec = Outline();
  // Removes the counts altogether, so the first read that needs them fails.
  spec.charCounts.reset();
  OpenArticleIndex open(spec);
  CArticleIndex& index = open.index;
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* expression;
  };
  // The expression shows which read failed, and so the order of the reads. The length of article 0
  // needs only its own total, while that of article 2 reads the total of article 1 first. A count
  // at the end reads the article's own entry, and one at the start the entry before it. The texts
  // are compared exactly, spaces included.
  const Case cases[] = {
      {"length of article 0", [&] { index.GetArticleLength(0); },
       "GoToAndRead(RIFF_ccct, 0, 0, liArticle, sizeof(unsigned long), &dwSecondCount)"},
      {"length of article 2", [&] { index.GetArticleLength(2); },
       "GoToAndRead(RIFF_ccct, 0, 0, liArticle - 1L, sizeof(unsigned long), &dwFirstCount)"},
      {"count at end", [&] { index.GetCumulativeCount(1, true); },
       "GoToAndRead(RIFF_ccct, 0, 0, liArticle, sizeof(unsigned long), &dwCount)"},
      {"count at start", [&] { index.GetCumulativeCount(1, false); },
       "GoToAndRead(RIFF_ccct, 0, 0, liArticle - 1L, sizeof(unsigned long), &dwCount)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand because the expression inside the error is checked, not just its type.
    try {
      c.call();
      ADD_FAILURE() << "no assertion";
    } catch (const util::RuntimeError& error) {
      // Guards the string comparison below against a null pointer.
      ASSERT_NE(error.expression(), nullptr);
      EXPECT_STREQ(error.expression(), c.expression);
    }
  }
  // Article 0 at its start needs no read.
  EXPECT_EQ(index.GetCumulativeCount(0, false), 0u);
}

TEST(ArticleIndexTest, MissingPartsLeaveTheirDataAbsent) {
  IndexFileWriter writer;
  ArticleIndexSpec spec = Outline();
  // A reference to the list inside the writer, so a part can be taken out before the file is built
  // from it.
  vestamar::test::ChunkSpec& list = addArticleIndex(writer, spec);
  // Drop "klst": titles read as empty, loaded stays false.
  std::erase_if(list.children, [](const vestamar::test::ChunkSpec& part) { return part.tag == "klst"; });
  LoadedIndexFile file(writer);
  CArticleIndex index;
  index.Open(nullptr, &file.file, "\\");
  EXPECT_FALSE(index.IsLoaded());
  CMLString title;
  title.SetText(u"old", 1033);
  index.GetHdrString(2, title);
  EXPECT_EQ(Text(title), u"");
  // Only the titles are gone: position 20 of article 1 is still found in header 3, which starts at
  // 16.
  EXPECT_EQ(index.GetIndexHdrContaining(1, 20), 3);

  // An empty "klst" is an empty list, not an error.
  IndexFileWriter emptyTitles;
  ArticleIndexSpec untitled = Outline();
  // No header may keep a title here, as the list added below holds none.
  for (ArticleHdrSpec& hdr : untitled.headers) hdr.title.reset();
  addArticleIndex(emptyTitles, untitled).add(vestamar::test::ChunkSpec("klst"));
  LoadedIndexFile emptyFile(emptyTitles);
  CArticleIndex emptyIndex;
  emptyIndex.Open(nullptr, &emptyFile.file, "\\");
  EXPECT_TRUE(emptyIndex.IsLoaded());
  emptyIndex.GetHdrString(3, title);
  EXPECT_EQ(Text(title), u"");

  // No "AIDX" at all: nothing is read, every look-up is empty.
  IndexFileWriter empty;
  // A file with some other list in it, so that opening succeeds but finds no article index.
  empty.list("CIDX", vestamar::test::listInfoData(1, 0));
  LoadedIndexFile none(empty);
  CArticleIndex absent;
  absent.Open(nullptr, &none.file, "\\");
  EXPECT_EQ(absent.GetHeaderCount(), 0);
  EXPECT_EQ(absent.GetArticleCount(), 0);
  EXPECT_EQ(absent.GetIndexHdrContaining(0, 0), -1);
  // Looking up a header answers -1, but a length has no such value and fails its assertion
  // instead.
  EXPECT_THROW(absent.GetArticleLength(0), util::RuntimeError);
}

TEST(ArticleIndexTest, ReopeningReplacesTheLists) {
  OpenArticleIndex open(Outline());
  // This index has three headers and no article-to-header list. Were the first index's list still
  // in use, article 2 would lead to header 4 instead of 2.
  LoadedIndexFile other(OpenArticleIndex::Build(OneHeaderPerArticle()));
  open.index.Open(nullptr, &other.file, "\\");
  EXPECT_EQ(open.index.GetHeaderCount(), 3);
  EXPECT_FALSE(open.index.HasArticleToHdrList());
  EXPECT_EQ(open.index.GetIndexHdrOfArticle(2), 2);
  // `other` is destroyed before `open`, so the index is closed while the file it reads from still
  // exists.
  open.index.Close();
  EXPECT_FALSE(open.index.IsLoaded());
}

TEST(ArticleIndexTest, AlternativeHeaderSourceIsNotProvided) {
  // Set up before any index is opened, so the message is captured and kept off standard error.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  OpenArticleIndex open(Outline());
  LoadedIndexFile other(OpenArticleIndex::Build(OneHeaderPerArticle()));
  CArticleIndex index;
  // The main file is valid and has seven headers, yet naming a second source leaves the index
  // empty: the call does not fall back on the main file and reports it only in the log.
  index.Open(nullptr, &open.file.file, "\\", &other.file);
  EXPECT_EQ(index.GetHeaderCount(), 0);
  EXPECT_FALSE(index.IsLoaded());
  EXPECT_NE(log.text().find("***  PORT: "), std::string::npos);
}

}  // namespace
}  // namespace indexes

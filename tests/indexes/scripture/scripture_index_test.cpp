/*
 * Checks the look-ups from scripture references to article positions and back, on index files the
 * tests write themselves. Helpers put references with their spans, an optional map of books and a
 * list of articles into a writer; ScriptureBook then opens both indexes and hands the first to the
 * second. Tests vary one part of the file, such as the claimed count, the map or the hit data, and
 * check which record or reference comes back. The answers are tied to the row order of the sample
 * tables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/io/exceptions.h"
#include "indexes/phrase_index_file.h"
#include "indexes/scripture/article_to_scrs_index.h"
#include "indexes/scripture/scr_to_article_index.h"
#include "indexes/test_scheme.h"
#include "support/captured_log.h"

namespace indexes {
namespace {

using testing::LoadedBook;
using testing::Ref;
using testing::Stored;
using testing::TestScheme;
using testing::ValuesOf;
using vestamar::test::ArticleScrsEntry;
using vestamar::test::articleScrsLists;
using vestamar::test::CapturedLog;
using vestamar::test::ChunkSpec;
using vestamar::test::compactScr;
using vestamar::test::CompactScrSpec;
using vestamar::test::IndexBytes;
using vestamar::test::IndexFileWriter;
using vestamar::test::listInfoData;
using vestamar::test::MapEntry;
using vestamar::test::scriptureInfoData;
using vestamar::test::scriptureMapData;
using vestamar::test::scriptureSpanRecords;
using vestamar::test::ScrSpanEntry;
using Values = std::vector<std::uint32_t>;

// Genesis 1:1, 1:31, 2:1 and Exodus 1:1, 1:2; record i starts at article
// 10 + i, offset i.
std::vector<ScrSpanEntry> SampleSpans() {
  const std::vector<Values> keys = {{1, 1, 1}, {1, 1, 31}, {1, 2, 1}, {2, 1, 1}, {2, 1, 2}};
  std::vector<ScrSpanEntry> spans;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto n = static_cast<std::int32_t>(i);
    // The key comes first, then start article and offset, then end article and offset: record 2
    // runs from (12, 2) to (12, 7). The keys must stay in ascending order for the closest look-ups
    // to make sense.
    spans.push_back({Stored(keys[i]), 10 + n, n, 10 + n, n + 5});
  }
  return spans;
}

// A scripture list with its "info", and the scripture map when given.
void AddScriptureList(IndexFileWriter& writer, const std::vector<ScrSpanEntry>& spans,
                      const std::string& scheme = "TSTB") {
  // A second call adds another "STAX" list, which is opened with number 1. The count in the info
  // is taken from the spans, so it agrees with the records; ClaimedHeaderCounts writes its own
  // count instead.
  auto lists = scriptureSpanRecords(spans);
  writer.list("STAX", scriptureInfoData(1, static_cast<std::int32_t>(spans.size()), scheme), std::move(lists.records),
              std::move(lists.keys));
}

// A row gives the book, its first header and its number of headers. The map is added to the root
// and not to a list.
void AddScriptureMap(IndexFileWriter& writer, const std::vector<MapEntry>& books) {
  writer.root().add(ChunkSpec("STAX", "smap", scriptureMapData(books)));
}

void AddArticleList(IndexFileWriter& writer, const std::vector<ArticleScrsEntry>& articles) {
  auto lists = articleScrsLists(articles);
  // The records go into the list itself and the references into a "hits" chunk under it, so a test
  // can shorten or leave out the hits and keep the records whole.
  ChunkSpec& list =
      writer.list("ATSX", listInfoData(1, static_cast<std::int32_t>(articles.size())), std::move(lists.records));
  list.add(ChunkSpec("hits", {}, std::move(lists.hits)));
}

// Opens both indexes over one book. The article index is given a pointer to the scripture index,
// so that one is declared and opened first; the book they read from is declared before both and
// destroyed after them.
struct ScriptureBook {
  explicit ScriptureBook(const IndexFileWriter& writer) : book(writer) {
    scriptures.Open(&book.info, &book.file.file, "\\", 0);
    articles.Open(&book.info, &book.file.file, "\\", 0, &scriptures);
  }
  LoadedBook book;
  CScrToArticleIndex scriptures;
  CArticleToScrsIndex articles;
};

class ScriptureIndexTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests need not check the
  // scheme again.
  void SetUp() override { ASSERT_NE(TestScheme(), nullptr); }
};

TEST_F(ScriptureIndexTest, OpensWithTheNamedScheme) {
  IndexFileWriter writer;
  AddScriptureList(writer, SampleSpans());
  AddScriptureList(writer, SampleSpans(), "NOSUCH");
  LoadedBook book(writer);
  CScrToArticleIndex known;
  known.Open(&book.info, &book.file.file, "\\", 0);
  EXPECT_EQ(known.GetScheme(), TestScheme());
  EXPECT_EQ(known.GetHeaderCount(), 5);
  EXPECT_TRUE(known.HasKeyList());
  EXPECT_TRUE(known.HasHeaderList());
  CScrToArticleIndex unknown;
  unknown.Open(&book.info, &book.file.file, "\\", 1);
  EXPECT_EQ(unknown.GetPath(), "\\STAX[1]");
  // An unknown scheme does not stop the opening: its name and the five headers are there, and only
  // the scheme pointer is null.
  EXPECT_EQ(unknown.GetScheme(), nullptr);
  EXPECT_EQ(unknown.GetSchemeName(), "NOSUCH");
  EXPECT_EQ(unknown.GetHeaderCount(), 5);
  // A third list is not there: nothing read, no lists.
  CScrToArticleIndex missing;
  missing.Open(&book.info, &book.file.file, "\\", 2);
  EXPECT_EQ(missing.GetHeaderCount(), 0);
  EXPECT_FALSE(missing.HasKeyList());
  ScrSpanRecord out;
  EXPECT_FALSE(missing.GetClosestOffsets(Ref({1, 1, 1}), out, false));
}

TEST_F(ScriptureIndexTest, ClaimedHeaderCounts) {
  // Five records are stored each time, but the claimed count decides. Zero and negative counts,
  // down to the smallest integer, make both look-ups miss.
  for (std::int32_t count : {0, -1, INT32_MIN}) {
    SCOPED_TRACE(count);
    IndexFileWriter writer;
    auto lists = scriptureSpanRecords(SampleSpans());
    writer.list("STAX", scriptureInfoData(1, count, testing::kTestSchemeName), std::move(lists.records),
                std::move(lists.keys));
    ScriptureBook book(writer);
    ScrSpanRecord out;
    EXPECT_FALSE(book.scriptures.GetOffsets(Ref({1, 1, 1}), out));
    EXPECT_EQ(out.record, -1);
    EXPECT_FALSE(book.scriptures.GetClosestOffsets(Ref({1, 1, 1}), out, true));
  }
}

TEST_F(ScriptureIndexTest, ExactLookUp) {
  IndexFileWriter writer;
  AddScriptureList(writer, SampleSpans());
  ScriptureBook book(writer);
  ScrSpanRecord out;
  ASSERT_TRUE(book.scriptures.GetOffsets(Ref({1, 2, 1}), out));
  EXPECT_EQ(out.record, 2);
  EXPECT_EQ(out.startArticle, 12);
  EXPECT_EQ(out.startOffset, 2);
  EXPECT_EQ(out.endOffset, 7);
  refs::CScr read;
  ASSERT_TRUE(book.scriptures.GetScripture(3, read));
  EXPECT_EQ(ValuesOf(read), (Values{2, 1, 1}));
  EXPECT_EQ(read.GetScheme(), TestScheme());
  EXPECT_FALSE(book.scriptures.GetOffsets(Ref({1, 2, 2}), out));
  // The record number 2 from the hit above must not survive the miss.
  EXPECT_EQ(out.record, -1);
  // Another scheme never matches.
  EXPECT_FALSE(book.scriptures.GetOffsets(Ref({1, 2, 1}, nullptr), out));
  EXPECT_THROW(book.scriptures.GetScripture(5, read), io::OverrunError);
}

TEST_F(ScriptureIndexTest, ClosestInBook) {
  struct Case {
    const char* name;
    std::vector<MapEntry> map;
    Values query;
    std::int32_t record;
  };
  // The key before the query is taken: 1:1:40 lies between 1:1:31 (record 1) and 1:2:1 (record 2),
  // which gives record 1. A query below every key, such as 1:0:5, has none before it and takes
  // record 0.
  const Case cases[] = {
      // Exodus is not in the map: all records are searched, and 2:1:... is
      // found at the end of the list.
      {"book not in the map", {{1, 0, 3}}, {2, 1, 2}, 4},
      {"book starting at header 0", {{1, 0, 3}, {2, 3, 2}}, {1, 1, 1}, 0},
      {"between two keys", {{1, 0, 3}, {2, 3, 2}}, {1, 1, 40}, 1},
      {"before every key", {{1, 0, 3}, {2, 3, 2}}, {1, 0, 5}, 0},
      {"no map at all", {}, {2, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexFileWriter writer;
    AddScriptureList(writer, SampleSpans());
    // An empty map here means that no map chunk is written, not a chunk without rows.
    if (!c.map.empty()) AddScriptureMap(writer, c.map);
    ScriptureBook book(writer);
    ScrSpanRecord out;
    ASSERT_TRUE(book.scriptures.GetClosestOffsetsInBook(Ref(c.query), out));
    EXPECT_EQ(out.record, c.record);
    EXPECT_EQ(out.startArticle, 10 + c.record);
  }
}

TEST_F(ScriptureIndexTest, ClosestOffsets) {
  struct Case {
    const char* name;
    std::vector<MapEntry> map;
    Values query;
    bool preferFollowing;
    bool answer;
    std::int32_t record;
  };
  const std::vector<MapEntry> books = {{1, 0, 3}, {2, 3, 2}};
  // The map counts only Genesis 1, so Genesis 2:1 is the record after it.
  const std::vector<MapEntry> shortGenesis = {{1, 0, 2}, {2, 3, 2}};
  // With the short map the search for 1:2:5 stays in records 0 and 1 and finds 1:1:31. The record
  // after it, 1:2:1, has the chapter of the query, so preferring the following one gives record 2.
  // For 1:1:32 the next chapter is 2 and not 1, so record 1 stays.
  const Case cases[] = {
      {"exact", books, {1, 1, 31}, false, true, 1},
      {"before every key", books, {0, 5, 5}, false, true, 0},
      {"no fields", books, {}, false, true, 0},
      // After the last key the walk back lands on D - 2; the last record is taken.
      {"after the last key", books, {9, 1, 1}, false, true, 4},
      {"after the last key of the last book", books, {2, 9, 9}, false, true, 4},
      // Found Genesis 1:31, next Genesis 2:1: the chapter of the query is the next key's.
      {"prefer following, same chapter as next", shortGenesis, {1, 2, 5}, true, true, 2},
      {"no preference", shortGenesis, {1, 2, 5}, false, true, 1},
      {"prefer following, chapter differs", shortGenesis, {1, 1, 32}, true, true, 1},
      // A damaged map puts the search after the reference: no answer.
      {"found record after the reference", {{2, 5, 0}}, {2, 1, 1}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexFileWriter writer;
    AddScriptureList(writer, SampleSpans());
    AddScriptureMap(writer, c.map);
    ScriptureBook book(writer);
    ScrSpanRecord out;
    // No record has this number, so it shows that a false answer leaves the output untouched.
    // GetOffsets differs: it sets the record to -1 on a miss.
    out.record = 99;
    EXPECT_EQ(book.scriptures.GetClosestOffsets(Ref(c.query), out, c.preferFollowing), c.answer);
    if (c.answer) {
      EXPECT_EQ(out.record, c.record);
      EXPECT_EQ(out.startArticle, 10 + c.record);
    } else {
      EXPECT_EQ(out.record, 99);
    }
  }
}

TEST_F(ScriptureIndexTest, BadStoredReferencesAreRefused) {
  std::vector<ScrSpanEntry> spans = SampleSpans();
  // This key claims 65 fields while holding three, and the next one claims none. Both counts are
  // refused when the key is read.
  spans[2].key = compactScr(CompactScrSpec{{}, {1, 2, 1}, {}, std::uint16_t{65}});
  spans[3].key = compactScr(CompactScrSpec{{}, {}, {}, std::uint16_t{0}});
  IndexFileWriter writer;
  AddScriptureList(writer, spans);
  ScriptureBook book(writer);
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  refs::CScr read = Ref({7});
  EXPECT_FALSE(book.scriptures.GetScripture(2, read));
  EXPECT_FALSE(book.scriptures.GetScripture(3, read));
  // The refused reads leave the caller's reference as it was.
  EXPECT_EQ(ValuesOf(read), Values{7});
  ScrSpanRecord out;
  EXPECT_FALSE(book.scriptures.GetOffsets(Ref({1, 2, 1}), out));
  // Unreadable keys do not hide good ones: record 4 is found although records 2 and 3 are refused.
  // The closest look-up also answers for 2:1:1, whose own key is bad.
  EXPECT_TRUE(book.scriptures.GetOffsets(Ref({2, 1, 2}), out));
  EXPECT_TRUE(book.scriptures.GetClosestOffsets(Ref({2, 1, 1}), out, true));
}

// Article 10: Genesis 1:1 and 1:31; article 11: Genesis 2:1; article 20:
// Exodus 1:1 and 1:2. Spans: record i covers (10 + i, i) ... (10 + i, i + 5),
// except that Genesis 1:1 and 1:31 both lie in article 10, at 0-5 and 20-30.
std::vector<ScrSpanEntry> ArticleSpans() {
  std::vector<ScrSpanEntry> spans = SampleSpans();
  // Moves the span from article 11 into article 10, which then has two spans with offsets 6 to 19
  // free between them.
  spans[1].startArticle = spans[1].endArticle = 10;
  spans[1].startOffset = 20;
  spans[1].endOffset = 30;
  // The two Exodus spans share article 20 and adjoin, at 0-9 and 10-19, so no offset between them
  // is free.
  spans[3].startArticle = spans[3].endArticle = 20;
  spans[4].startArticle = spans[4].endArticle = 20;
  spans[3].startOffset = 0;
  spans[3].endOffset = 9;
  spans[4].startOffset = 10;
  spans[4].endOffset = 19;
  return spans;
}

// The last field is the claimed number of references; left empty, the number stored is used.
// Articles are listed in ascending order.
std::vector<ArticleScrsEntry> SampleArticles() {
  return {{10, {Stored({1, 1, 1}), Stored({1, 1, 31})}, {}},
          {11, {Stored({1, 2, 1})}, {}},
          {20, {Stored({2, 1, 1}), Stored({2, 1, 2})}, {}}};
}

IndexFileWriter ArticleBook(const std::vector<ArticleScrsEntry>& articles) {
  IndexFileWriter writer;
  AddScriptureList(writer, ArticleSpans());
  AddScriptureMap(writer, {{1, 0, 3}, {2, 3, 2}});
  AddArticleList(writer, articles);
  return writer;
}

TEST_F(ScriptureIndexTest, ClosestArticle) {
  ScriptureBook book(ArticleBook(SampleArticles()));
  struct Case {
    std::int32_t article, record, closest;
  };
  // Article 15 lies between 11 and 20 and goes to the earlier one, record 1. Article 5 has none
  // before it and takes the first record; 99 takes the last.
  const Case cases[] = {{5, 0, 10}, {10, 0, 10}, {15, 1, 11}, {20, 2, 20}, {99, 2, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    ArticleScrsRecord out;
    ASSERT_TRUE(book.articles.GetClosestOffsetsFromArticle(c.article, out));
    EXPECT_EQ(out.record, c.record);
    EXPECT_EQ(out.article, c.closest);
    // An article record takes 12 bytes, so record 2 begins at byte 24.
    EXPECT_EQ(out.byteOffset, c.record * 12);
  }
  ArticleScrsRecord exact;
  // The exact look-up refuses article 15, for which the closest one gave article 11.
  EXPECT_FALSE(book.articles.GetOffsetsFromArticle(15, exact));
  ASSERT_TRUE(book.articles.GetOffsetsFromArticle(11, exact));
  EXPECT_EQ(exact.hitsCount, 1);
}

TEST_F(ScriptureIndexTest, ScriptureForPosition) {
  ScriptureBook book(ArticleBook(SampleArticles()));
  struct Case {
    const char* name;
    std::int32_t article, offset;
    Values expected;
  };
  // Offset 10 of article 10 falls between the spans 0-5 and 20-30 and goes to the earlier. For an
  // article that is not listed the offset does not matter: 15 takes the last reference of article
  // 11, 30 the last of article 20, and 3 the first of article 10.
  const Case cases[] = {
      {"inside the first span", 10, 3, {1, 1, 1}},
      {"inside the second span", 10, 25, {1, 1, 31}},
      {"at the end of the second span", 10, 30, {1, 1, 31}},
      {"between the spans", 10, 10, {1, 1, 1}},
      {"after every span", 10, 500, {1, 1, 31}},
      {"before the first span", 20, -5, {2, 1, 1}},
      {"article before every article", 3, 0, {1, 1, 1}},
      {"article between: the last of the one before", 15, 0, {1, 2, 1}},
      {"article after every article", 30, 0, {2, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refs::CScr out;
    ASSERT_TRUE(book.articles.GetScriptureForPosition(c.article, c.offset, out));
    EXPECT_EQ(ValuesOf(out), c.expected);
    EXPECT_EQ(out.GetScheme(), TestScheme());
  }
}

TEST_F(ScriptureIndexTest, HitsOfAnArticle) {
  // Article 5 stores a reference but claims none. Article 12 has a good reference behind a bad
  // one, and that last one is not reached.
  const std::vector<ArticleScrsEntry> articles = {
      {5, {Stored({1, 1, 1})}, 0},
      {10, {Stored({1, 1, 1}), Stored({1, 1, 31})}, {}},
      // More references counted than stored: the hits end with the data.
      {11, {Stored({1, 2, 1})}, 1000},
      {12, {Stored({1, 2, 1}), compactScr(CompactScrSpec{{}, {9}, {}, std::uint16_t{65}}), Stored({2, 1, 1})}, {}}};
  ScriptureBook book(ArticleBook(articles));
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  struct Case {
    std::int32_t article;
    std::vector<Values> expected;
  };
  const Case cases[] = {
      {5, {}},  // hits count 0: done at once
      {10, {{1, 1, 1}, {1, 1, 31}}},
      {11, {{1, 2, 1}}},
      {12, {{1, 2, 1}}},  // a field count of 65 ends the references
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    CArticleToScrsIndexHits hits(&book.articles);
    ASSERT_TRUE(hits.StartAtArticle(c.article));
    std::vector<Values> read;
    // The values are copied out before Next is called again, so nothing here relies on the
    // returned pointer staying valid.
    for (const refs::CScr* reference = hits.Next(); reference != nullptr; reference = hits.Next())
      read.push_back(ValuesOf(*reference));
    EXPECT_EQ(read, c.expected);
    // The end is final: Next goes on returning null, and the object no longer names an article.
    EXPECT_EQ(hits.Next(), nullptr);
    EXPECT_EQ(hits.GetArticle(), -1);
  }
  CArticleToScrsIndexHits hits(&book.articles);
  // Article 7 lies between 5 and 10. Starting needs an exact match and does not move to a
  // neighbour.
  EXPECT_FALSE(hits.StartAtArticle(7));
}

TEST_F(ScriptureIndexTest, HitsEndingBeforeTheirCountLogTheCause) {
  ScriptureBook book(ArticleBook({{11, {Stored({1, 2, 1})}, 1000}}));
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  CArticleToScrsIndexHits hits(&book.articles);
  ASSERT_TRUE(hits.StartAtArticle(11));
  // The cause is logged when the data runs out, so the hits are read to their end first.
  while (hits.Next() != nullptr) {
  }
  EXPECT_NE(log.text().find("Scripture hits end before their count: the data ends early (reading "), std::string::npos)
      << log.text();
}

TEST_F(ScriptureIndexTest, DamagedHitData) {
  // Every cut of the hit data inside the block of the last article.
  for (std::size_t cut = 1; cut <= 8; ++cut) {
    SCOPED_TRACE(cut);
    IndexFileWriter damaged;
    AddScriptureList(damaged, ArticleSpans());
    auto lists = articleScrsLists(SampleArticles());
    // The records and their count stay whole; only the hit data loses its last bytes, which belong
    // to article 20.
    lists.hits.resize(lists.hits.size() - cut);
    ChunkSpec& list = damaged.list("ATSX", listInfoData(1, 3), std::move(lists.records));
    list.add(ChunkSpec("hits", {}, std::move(lists.hits)));
    ScriptureBook book(damaged);
    CArticleToScrsIndexHits hits(&book.articles);
    // The cut shows as soon as the block of the article is read at the start, not at a later Next.
    EXPECT_THROW(hits.StartAtArticle(20), io::Exception);
    // The articles before it still read.
    CArticleToScrsIndexHits first(&book.articles);
    ASSERT_TRUE(first.StartAtArticle(10));
    EXPECT_NE(first.Next(), nullptr);
  }
  // No "hits" at all: no references.
  IndexFileWriter noHits;
  AddScriptureList(noHits, ArticleSpans());
  noHits.list("ATSX", listInfoData(1, 3), articleScrsLists(SampleArticles()).records);
  ScriptureBook book(noHits);
  CArticleToScrsIndexHits hits(&book.articles);
  // Hits that are missing altogether are no error, unlike hits cut short: the article is found and
  // gives no references.
  ASSERT_TRUE(hits.StartAtArticle(10));
  EXPECT_EQ(hits.Next(), nullptr);
  refs::CScr out = Ref({4});
  // The answer is true, but the reference comes back without fields and the 4 set above is gone.
  // True alone therefore does not promise a usable reference.
  EXPECT_TRUE(book.articles.GetScriptureForPosition(10, 0, out));
  EXPECT_EQ(out.GetFieldCount(), 0);
}

TEST_F(ScriptureIndexTest, EmptyArticleListAnswersFalse) {
  IndexFileWriter writer;
  AddScriptureList(writer, ArticleSpans());
  // Only the article list is empty, with a count of 0 and no records; the scripture list beside it
  // is full and must not be used to answer.
  writer.list("ATSX", listInfoData(1, 0));
  ScriptureBook book(writer);
  EXPECT_FALSE(book.articles.HasHeaderList());
  ArticleScrsRecord out;
  EXPECT_FALSE(book.articles.GetClosestOffsetsFromArticle(10, out));
  refs::CScr reference;
  EXPECT_FALSE(book.articles.GetScriptureForPosition(10, 0, reference));
}

}  // namespace
}  // namespace indexes

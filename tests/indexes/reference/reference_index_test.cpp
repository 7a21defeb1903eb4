/*
 * Checks the look-ups between references and articles on a small index file whose contents are
 * spelled out as tables below. Build writes the tables into a file, OpenReferenceIndexes opens
 * three indexes over it, and the tests compare answers with the rows. The article-to-references
 * index asks the reference-to-article one for offsets, so it is handed a pointer to it when
 * opened. The last tests run the hit objects and the cache of earlier hits over the reference
 * list. Expected indexes are row numbers, so adding or moving a row changes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/util/runtime_error.h"
#include "files/io/exceptions.h"
#include "indexes/hits/prev_ref_hits.h"
#include "indexes/loaded_index_file.h"
#include "indexes/reference/article_to_refs_index.h"
#include "indexes/reference/ref_index.h"
#include "indexes/reference/ref_to_article_index.h"
#include "refs/ref_test_helpers.h"
#include "support/captured_log.h"
#include "support/reference_index_writer.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using vestamar::test::ArticleToRefsRecord;
using vestamar::test::IndexFileWriter;
using vestamar::test::MapEntry;
using vestamar::test::RefIndexRecord;
using vestamar::test::RefMapSpec;
using vestamar::test::RefToArticleRecord;

// A small versification: book 1 has chapters of 3 and 4 verses, book 2 of 2
// and 3, book 3 one chapter of 5, book 4 one of 2 (and no entries below).
const RefMapSpec& TestMap() {
  static const RefMapSpec map = vestamar::test::contiguousRefMap("Test", 1, {{3, 4}, {2, 3}, {5}, {2}});
  return map;
}

// Turns book, chapter and verse into the map's verse number. Zero stands for no such verse, so a
// mistyped reference in a table fails here by name; the check does not end the test, and the zero
// is still returned.
std::uint16_t V(int book, int chapter, int verse) {
  const std::uint16_t number = TestMap().numberOf(book, chapter, verse);
  EXPECT_NE(number, 0) << book << "." << chapter << "." << verse;
  return number;
}

// The entries, sorted by reference:
//   0: 1.1.1 article 10 [0, 49]      4: 2.2.2 article 13 [41, 80]
//   1: 1.1.2 article 10 [50, 99]     5: 3.1.1 article 15 [30, 60]
//   2: 1.2.2 article 11 [20, 59]     6: 3.1.4 article 15 [5, 20]
//   3: 2.1.2 article 13 [10, 30]
// Article 11 begins with 20 characters before its reference, article 13 has
// a gap between its two, and the later reference of article 15 starts first.
// Articles 12 and 14 hold no references.
std::vector<RefToArticleRecord> Entries() {
  // A row gives the reference, then the article and offset where its stretch starts and those
  // where it ends. Entry 2 runs from offset 20 to offset 59 of article 11.
  return {{V(1, 1, 1), 10, 0, 10, 49},  {V(1, 1, 2), 10, 50, 10, 99}, {V(1, 2, 2), 11, 20, 11, 59},
          {V(2, 1, 2), 13, 10, 13, 30}, {V(2, 2, 2), 13, 41, 13, 80}, {V(3, 1, 1), 15, 30, 15, 60},
          {V(3, 1, 4), 15, 5, 15, 20}};
}

// A row gives the first verse of a book, the index of its first entry and its number of entries.
// Book 2 starts at entry 3 because book 1 has three. The numbers are written by hand and must
// follow changes to Entries().
std::vector<MapEntry> BookMap() { return {{V(1, 1, 1), 0, 3}, {V(2, 1, 1), 3, 2}, {V(3, 1, 1), 5, 2}}; }

// A row gives an article with its lowest and highest reference, by verse number and not by place
// in the text: article 15 has 3.1.1 as its first although 3.1.4 starts earlier. Rows are sorted by
// article.
std::vector<ArticleToRefsRecord> ArticleRecords() {
  return {{10, V(1, 1, 1), V(1, 1, 2)}, {11, V(1, 2, 2), V(1, 2, 2)}, {13, V(2, 1, 2), V(2, 2, 2)},
          {15, V(3, 1, 1), V(3, 1, 4)}};
}

// What Build puts in the file. The defaults agree with each other, so a test states only the part
// it removes or spoils.
struct Options {
  bool withBookMap = true;
  std::vector<ArticleToRefsRecord> articles = ArticleRecords();
  std::vector<RefToArticleRecord> entries = Entries();
};

// The reference list gets the same three headers whatever the options say. The last two numbers of
// a header are the hit values read back later, such as 200 and 7 for 1.2.2.
IndexFileWriter Build(const Options& options = {}) {
  IndexFileWriter writer;
  if (options.withBookMap)
    vestamar::test::addRefToArticleList(writer, options.entries, BookMap());
  else
    vestamar::test::addRefToArticleList(writer, options.entries);
  vestamar::test::addArticleToRefsList(writer, options.articles);
  vestamar::test::addRefList(writer, {{V(1, 1, 1), 100, 5}, {V(1, 2, 2), 200, 7}, {V(2, 1, 2), 300, 0}});
  return writer;
}

// Opens the three indexes over one built file. They are given raw pointers to the map, the file
// and, for articleToRefs, to refToArticle. Members are destroyed in reverse order, so whatever is
// pointed to must stay declared before the index that gets the pointer.
struct OpenReferenceIndexes {
  explicit OpenReferenceIndexes(const Options& options = {}) : map(refs::testing::loadMap(TestMap())), file(Build(options)) {
    refToArticle.Open(nullptr, map.get(), &file.file, "\\");
    articleToRefs.Open(nullptr, &refToArticle, &file.file, "\\");
    refIndex.Open(nullptr, map.get(), &file.file, "\\");
  }
  std::unique_ptr<refs::CRefMap> map;
  LoadedIndexFile file;
  CRefToArticleIndex refToArticle;
  CArticleToRefsIndex articleToRefs;
  CRefIndex refIndex;
};

TEST(RefToArticleIndexTest, OpensAndReadsEntries) {
  OpenReferenceIndexes open;
  ASSERT_NE(open.map, nullptr);
  CRefToArticleIndex& index = open.refToArticle;
  EXPECT_EQ(index.GetPath(), "\\RTAX");
  EXPECT_EQ(index.GetHeaderCount(), 7);
  EXPECT_TRUE(index.IsLoaded());
  const RefToArticleEntry entry = index.ReadEntry(4);
  EXPECT_EQ(entry.ref, V(2, 2, 2));
  EXPECT_EQ(entry.start, (ArticlePosition{13, 41}));
  EXPECT_EQ(entry.end, (ArticlePosition{13, 80}));
  // Seven entries make 6 the last valid index. The first index past the end and a negative one are
  // refused with the same exception.
  EXPECT_THROW(index.ReadEntry(7), io::OverrunError);
  EXPECT_THROW(index.ReadEntry(-1), io::OverrunError);
  EXPECT_EQ(index.GetFirstRef().GetNumber(), V(1, 1, 1));
  EXPECT_EQ(index.GetLastRef().GetNumber(), V(3, 1, 4));

  std::int32_t at = -1;
  RefToArticleEntry found;
  ASSERT_TRUE(index.GetOffsets(V(2, 1, 2), at, found));
  EXPECT_EQ(at, 3);
  EXPECT_EQ(found.start, (ArticlePosition{13, 10}));
  // 2.1.1 is a verse of the map without an entry; the exact look-up does not move on to 2.1.2.
  EXPECT_FALSE(index.GetOffsets(V(2, 1, 1), at, found));
  // Within a range only.
  EXPECT_FALSE(index.FindEntry(V(2, 1, 2), 4, 6, at, found));
  // Entry 3 is found with 3 as the upper bound, so that bound is included in the range.
  EXPECT_TRUE(index.FindEntry(V(2, 1, 2), 0, 3, at, found));
}

TEST(RefToArticleIndexTest, EmptyIndexHasVerseZeroAtBothEnds) {
  // Only the entries are dropped. The book map still claims seven of them, yet the look-ups must
  // behave as for an empty index.
  Options options;
  options.entries.clear();
  OpenReferenceIndexes open(options);
  EXPECT_EQ(open.refToArticle.GetHeaderCount(), 0);
  EXPECT_FALSE(open.refToArticle.IsLoaded());
  EXPECT_EQ(open.refToArticle.GetFirstRef().GetNumber(), 0);
  EXPECT_EQ(open.refToArticle.GetLastRef().GetNumber(), 0);
  std::int32_t at = -1;
  RefToArticleEntry found;
  EXPECT_FALSE(open.refToArticle.FindClosestEntry(V(1, 1, 1), false, at, found));
}

TEST(RefToArticleIndexTest, BookEntriesThroughTheBookMap) {
  OpenReferenceIndexes open;
  struct Case {
    int book;
    bool found;
    std::int32_t first;
    std::int32_t count;
  };
  // Book 4 is in the versification but has no row in the book map, and book 9 is in neither; both
  // are plain misses.
  const Case cases[] = {{1, true, 0, 3}, {2, true, 3, 2}, {3, true, 5, 2}, {4, false, 0, 0}, {9, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    std::int32_t first = -1;
    std::int32_t count = -1;
    EXPECT_EQ(open.refToArticle.GetBookEntries(c.book, first, count), c.found);
    if (c.found) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(count, c.count);
    }
  }
  Options options;
  // The entries of book 1 are still in the file. Without the map, GetBookEntries does not fall
  // back to searching them.
  options.withBookMap = false;
  OpenReferenceIndexes noMap(options);
  std::int32_t first = -1;
  std::int32_t count = -1;
  EXPECT_FALSE(noMap.refToArticle.GetBookEntries(1, first, count));
}

TEST(RefToArticleIndexTest, ClosestEntry) {
  OpenReferenceIndexes open;
  struct Case {
    const char* name;
    std::uint16_t ref;
    bool bookRequired;
    bool found;
    std::int32_t index;
  };
  // The book counts for more than nearness. For 2.1.1 the nearest entry below is 2, but that is
  // 1.2.2, so entry 3, the first of book 2, is the answer. For 4.1.1 the book has no entry: a miss
  // when the book is required, otherwise entry 6 from book 3.
  const Case cases[] = {
      {"an entry of its own", V(1, 2, 2), true, true, 2},
      {"missing verse: last entry of the nearest earlier verse", V(1, 2, 1), true, true, 1},
      {"missing verse between two of the book", V(2, 2, 1), true, true, 3},
      {"book with only later entries: its first entry", V(2, 1, 1), true, true, 3},
      {"past the book's entries", V(2, 2, 3), true, true, 4},
      // The last entry of the index is the answer too.
      {"last book, past its entries", V(3, 1, 5), true, true, 6},
      {"last book, between its entries", V(3, 1, 2), true, true, 5},
      {"book without entries, required", V(4, 1, 1), true, false, 0},
      {"book without entries: the nearest below", V(4, 1, 1), false, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t at = -1;
    RefToArticleEntry found;
    EXPECT_EQ(open.refToArticle.FindClosestEntry(c.ref, c.bookRequired, at, found), c.found);
    if (!c.found) continue;
    EXPECT_EQ(at, c.index);
    EXPECT_EQ(found.ref, Entries()[static_cast<std::size_t>(c.index)].ref);
  }
}

TEST(ArticleToRefsIndexTest, FindsArticles) {
  OpenReferenceIndexes open;
  CArticleToRefsIndex& index = open.articleToRefs;
  EXPECT_EQ(index.GetPath(), "\\ATRX");
  EXPECT_TRUE(index.IsLoaded());
  const ArticleRefs record = index.ReadRecord(2);
  EXPECT_EQ(record.article, 13);
  EXPECT_EQ(record.first, V(2, 1, 2));
  EXPECT_EQ(record.last, V(2, 2, 2));
  EXPECT_THROW(index.ReadRecord(4), io::OverrunError);

  ArticleRefs found;
  std::int32_t at = -1;
  ASSERT_TRUE(index.FindArticle(15, found, at));
  EXPECT_EQ(at, 3);
  EXPECT_EQ(found.last, V(3, 1, 4));
  EXPECT_FALSE(index.FindArticle(12, found, at));
  // After a miss the position must still name one of the four records; which neighbour it is stays
  // open.
  EXPECT_GE(at, 0);
  EXPECT_LT(at, 4);
}

TEST(ArticleToRefsIndexTest, ReferenceAtAPosition) {
  OpenReferenceIndexes open;
  struct Case {
    const char* name;
    std::int32_t article;
    std::int32_t offset;
    std::uint16_t atPosition;  // 0: none
    std::uint16_t closest;     // when none is at the position; 0: none
  };
  // Both ends of a stretch belong to it, so offset 30 of article 13 is still 2.1.2, while 35 lies
  // in the gap before 41. Article 14 has no record and moves on to article 15, where 3.1.4 starts
  // at 5 and 3.1.1 at 30, so 3.1.4 is the answer. Article 20 has nothing after it and takes the
  // last reference of article 15.
  const Case cases[] = {
      {"inside the first reference's stretch", 10, 10, V(1, 1, 1), 0},
      {"inside the second", 10, 60, V(1, 1, 2), 0},
      {"at the end of a stretch", 13, 30, V(2, 1, 2), 0},
      {"between two references: the earlier", 13, 35, 0, V(2, 1, 2)},
      {"before the first reference's start", 11, 5, 0, V(1, 2, 2)},
      {"after the last stretch of an article", 11, 70, 0, V(1, 2, 2)},
      {"article without references: the earliest-starting of the next", 14, 0, 0, V(3, 1, 4)},
      {"article without references before article 13", 12, 99, 0, V(2, 1, 2)},
      {"before every article", 5, 0, 0, V(1, 1, 1)},
      {"after every article: the last reference of the one before", 20, 0, 0, V(3, 1, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refs::RefNumber ref = 0;
    EXPECT_EQ(open.articleToRefs.FindRefAtPosition(c.article, c.offset, ref), c.atPosition != 0);
    if (c.atPosition != 0) {
      // The closest look-up serves only positions no stretch holds.
      EXPECT_EQ(ref, c.atPosition);
      continue;
    }
    ref = 0;
    EXPECT_EQ(open.articleToRefs.GetClosestRefFromArticleAndOffset(c.article, c.offset, ref), c.closest != 0);
    EXPECT_EQ(ref, c.closest);
  }

  // Entry 0 still covers offset 10 of article 10. Both look-ups miss all the same, because they
  // start from the article's record and not from the entries.
  Options options;
  options.articles.clear();
  OpenReferenceIndexes empty(options);
  refs::RefNumber ref = 0;
  EXPECT_FALSE(empty.articleToRefs.FindRefAtPosition(10, 10, ref));
  EXPECT_FALSE(empty.articleToRefs.GetClosestRefFromArticleAndOffset(10, 10, ref));
}

// The assertions end the look-up with util::RuntimeError, which reaches the
// caller.
TEST(ArticleToRefsIndexTest, AssertionsReachTheCaller) {
  // The text of the failed condition as the exception reports it. It is compared as a whole, so a
  // change to the wording or spacing of the asserted call must be repeated here.
  const std::string offsetsCheck =
      "GetRefToArticleIndex()->GetOffsets(Ref1, &liIndexHdr, &liNewArticle, &liNewCharOffset, &liEndArticle, "
      "&liEndOffset)";
  OpenReferenceIndexes open;
  CArticleToRefsIndex orphan;
  orphan.Open(nullptr, nullptr, &open.file.file, "\\");

  Options claims;
  // Record 1 is article 11, whose real first reference is 1.2.2. The verse 1.2.1 exists in the
  // map, so the file still opens and the mismatch shows only when its offsets are looked up.
  claims.articles[1].firstRef = V(1, 2, 1);  // a reference "RTAX" does not have
  OpenReferenceIndexes broken(claims);

  struct Case {
    const char* name;
    std::function<void()> call;
    std::string expression;
  };
  refs::RefNumber ref = 0;
  // An empty expression marks a call that must not throw. In that case offset 500 lies past [50,
  // 99], the last stretch of article 10, and the spoiled record of article 11 plays no part.
  const Case cases[] = {
      {"closest without RTAX", [&] { orphan.GetClosestRefFromArticleAndOffset(10, 0, ref); },
       "GetRefToArticleIndex()"},
      {"at position without RTAX", [&] { orphan.FindRefAtPosition(10, 0, ref); }, "GetRefToArticleIndex()"},
      {"at position, first reference missing", [&] { broken.articleToRefs.FindRefAtPosition(11, 30, ref); },
       offsetsCheck},
      {"closest, first reference missing", [&] { broken.articleToRefs.GetClosestRefFromArticleAndOffset(11, 30, ref); },
       offsetsCheck},
      {"closest from a neighbour, first reference missing",
       [&] { broken.articleToRefs.GetClosestRefFromArticleAndOffset(10, 500, ref); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.expression.empty()) {
      // The article's own references answer; no neighbour is asked.
      EXPECT_NO_THROW(c.call());
      continue;
    }
    try {
      c.call();
      ADD_FAILURE() << "no assertion";
    } catch (const util::RuntimeError& error) {
      // The comparison below reads a C string, which must not be null, so a null ends the test
      // here.
      ASSERT_NE(error.expression(), nullptr);
      EXPECT_EQ(error.expression(), c.expression);
    }
  }
  Options emptyArticles;
  emptyArticles.articles.clear();
  OpenReferenceIndexes none(emptyArticles);
  CArticleToRefsIndex noRecords;
  noRecords.Open(nullptr, nullptr, &none.file.file, "\\");
  // Without records the missing "RTAX" index is never asked for.
  EXPECT_FALSE(noRecords.GetClosestRefFromArticleAndOffset(10, 0, ref));
}

TEST(ReferenceIndexesTest, LoadingOverHeldHeadersFailsItsAssertion) {
  OpenReferenceIndexes open;
  // Opening has already loaded the headers, so a further Load meets a filled cache. Both indexes
  // must fail the assertion and not replace what they hold.
  for (const auto& load : std::vector<std::function<void()>>{[&] { open.articleToRefs.Load(open.file.file); },
                                                             [&] { open.refIndex.Load(open.file.file); }}) {
    try {
      load();
      ADD_FAILURE() << "no assertion";
    } catch (const util::RuntimeError& error) {
      EXPECT_STREQ(error.expression(), "m_HdrCache == 0");
    }
  }
  // Reopening drops the held headers first.
  open.articleToRefs.Open(nullptr, &open.refToArticle, &open.file.file, "\\");
  open.refIndex.Open(nullptr, open.map.get(), &open.file.file, "\\");
  EXPECT_TRUE(open.refIndex.IsLoaded());
  // Unload empties the cache, so the Load after it passes the assertion that failed above.
  open.refIndex.Unload();
  EXPECT_FALSE(open.refIndex.IsLoaded());
  EXPECT_NO_THROW(open.refIndex.Load(open.file.file));
}

TEST(RefIndexTest, FindsReferencesAndWritesItsListPath) {
  OpenReferenceIndexes open;
  RefIndexHeader found;
  ASSERT_TRUE(open.refIndex.FindRef(refs::CRef(V(1, 2, 2)), found));
  EXPECT_EQ(found.index, 1);
  // A header takes 10 bytes, so the one at index 1 begins at byte 10 and the one at index 2 at
  // byte 20.
  EXPECT_EQ(found.byteOffset, 10);
  EXPECT_EQ(found.ref, V(1, 2, 2));
  EXPECT_EQ(found.firstHitValue, 200);
  EXPECT_EQ(found.secondHitValue, 7);
  EXPECT_FALSE(open.refIndex.FindRef(refs::CRef(V(1, 2, 1)), found));

  char path[32];
  EXPECT_STREQ(open.refIndex.GetHdrListPath(path, sizeof path), "\\RIDX\\hlst");
  char small[5];
  // Filled with a visible character so that a missing terminator would show. Five bytes hold four
  // characters of the path and the closing zero.
  std::memset(small, 'x', sizeof small);
  EXPECT_STREQ(open.refIndex.GetHdrListPath(small, sizeof small), "\\RID");
}

// Opens the hits' remaining count, which the unread hit lists never set.
class HitsWithRemaining : public CRefIndexHits {
 public:
  using CRefIndexHits::CRefIndexHits;
  void SetRemaining(std::int32_t remaining) { remaining_ = remaining; }
};

TEST(RefIndexHitsTest, FoundReferenceGivesNoHits) {
  // Level 3 lets debug text into the captured log; the next test uses level 2 to keep it out.
  vestamar::test::CapturedLog log(3, vestamar::test::CapturedLog::StandardError::kSwallow);
  OpenReferenceIndexes open;
  HitsWithRemaining hits(&open.refIndex);
  EXPECT_EQ(hits.GetObjectType(), MFCObjectType::RefIndexHits);
  EXPECT_EQ(hits.GetRef().GetNumber(), 0);
  ASSERT_TRUE(hits.Find(refs::CRef(V(2, 1, 2))));
  EXPECT_EQ(hits.GetRef().GetNumber(), V(2, 1, 2));
  EXPECT_EQ(hits.GetFoundIndex(), 2);
  EXPECT_EQ(hits.GetHeaderByteOffset(), 20);
  EXPECT_EQ(hits.GetFirstHitValue(), 300);
  EXPECT_EQ(hits.GetSecondHitValue(), 0);
  // A reference that is found has its header and hit values but no hits to walk: NextHit returns
  // null on the first call and on later ones, and the log gets a PORT line.
  EXPECT_EQ(hits.NextHit(), nullptr);
  EXPECT_EQ(hits.GetRemaining(), -1);
  EXPECT_EQ(hits.NextHit(), nullptr);
  EXPECT_NE(log.text().find("***  PORT: "), std::string::npos);
  EXPECT_EQ(log.text().find("m_Compressed"), std::string::npos);

  EXPECT_FALSE(hits.Find(refs::CRef(V(2, 1, 1))));
  EXPECT_EQ(hits.GetRemaining(), -1);

  // Were a count left, each hit would be empty and the missing block step
  // would be logged at debug level.
  hits.SetRemaining(1);
  const CIndexHit* hit = hits.NextHit();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->article, 0);
  EXPECT_EQ(hit->offset, 0);
  EXPECT_EQ(hit->length, 0);
  EXPECT_NE(log.text().find("m_Compressed has to be ported?!?!?"), std::string::npos);
  EXPECT_EQ(hits.NextHit(), nullptr);
}

TEST(RefIndexHitsTest, DebugTextOnlyAtDebugLevel) {
  vestamar::test::CapturedLog log(2, vestamar::test::CapturedLog::StandardError::kSwallow);
  OpenReferenceIndexes open;
  HitsWithRemaining hits(&open.refIndex);
  hits.SetRemaining(1);
  // The level changes only what is logged; the empty hit is still handed out.
  EXPECT_NE(hits.NextHit(), nullptr);
  EXPECT_EQ(log.text().find("m_Compressed"), std::string::npos);
}

TEST(PrevRefHitsTest, RecordsTakeTheHitsValues) {
  OpenReferenceIndexes open;
  CRefIndexHits hits(&open.refIndex);
  ASSERT_TRUE(hits.Find(refs::CRef(V(1, 2, 2))));
  const CPrevRefHits previous(hits);
  EXPECT_EQ(previous.GetObjectType(), MFCObjectType::PrevRefHits);
  EXPECT_EQ(previous.GetRef().GetNumber(), V(1, 2, 2));
  EXPECT_EQ(previous.GetFoundIndex(), 1);
  EXPECT_EQ(previous.GetFirstHitValue(), 200);

  CRefIndexHits again(&open.refIndex);
  // Takes over the state of the earlier hits without a Find. The byte offset and the second value
  // were not checked on the record above, so the last lines show that they come back as well.
  again.SetFromPrevious(previous);
  EXPECT_EQ(again.GetRef().GetNumber(), V(1, 2, 2));
  EXPECT_EQ(again.GetFoundIndex(), 1);
  EXPECT_EQ(again.GetHeaderByteOffset(), 10);
  EXPECT_EQ(again.GetSecondHitValue(), 7);
}

// The leak checks of these cases are LeakSanitizer's, at the program's end.
TEST(PrevRefHitsTest, RememberingFreesWhatTheCacheDoesNotKeep) {
  OpenReferenceIndexes open;
  CRefIndexHits hits(&open.refIndex);
  ASSERT_TRUE(hits.Find(refs::CRef(V(1, 1, 1))));
  CPrevRefHitsCache cache;
  EXPECT_EQ(cache.GetObjectType(), MFCObjectType::PrevRefHitsCache);

  // Uncached: the cache keeps nothing, so the record comes back and is freed.
  EXPECT_FALSE(RememberRefHits(cache, refs::CRef(V(1, 1, 1)), hits));
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(cache.FindEntry(refs::CRef(V(1, 1, 1))), nullptr);

  // Cached (as a cache that keeps entries would hold it): the new record is
  // freed, the cached one stays. Entries match by verse number.
  auto* cached = new CPrevRefHitsCache::Entry{refs::CRef(V(1, 1, 1)), std::make_unique<CPrevRefHits>(hits)};
  cache.AddTail(cached);
  EXPECT_FALSE(RememberRefHits(cache, refs::CRef(V(1, 1, 1)), hits));
  // Comparing pointers shows that the old entry was kept and not replaced by an equal one.
  EXPECT_EQ(cache.FindEntry(refs::CRef(V(1, 1, 1))), cached);
  EXPECT_EQ(cache.FindEntry(refs::CRef(V(1, 1, 2))), nullptr);
}

}  // namespace
}  // namespace indexes

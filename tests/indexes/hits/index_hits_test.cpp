#include "indexes/hits/index_hits.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "indexes/base/index_info.h"
#include "indexes/hits/index_hit.h"
#include "indexes/hits/prev_hits.h"
#include "indexes/phrase/phrase_index.h"
#include "indexes/phrase_index_file.h"
#include "support/captured_log.h"

namespace indexes {
namespace {

using testing::AddPhraseList;
using testing::LoadedBook;
using testing::SamplePhrases;
using vestamar::test::CapturedLog;
using vestamar::test::IndexFileWriter;

CIndexHit Hit(std::int32_t article, std::int32_t offset, std::int32_t length) { return {article, offset, length}; }

bool Same(const CIndexHit& a, const CIndexHit& b) {
  return a.article == b.article && a.offset == b.offset && a.length == b.length;
}

TEST(IndexHitTest, Extend) {
  struct Case {
    CIndexHit hit, by, expected;
  };
  const Case cases[] = {
      {Hit(5, 10, 4), Hit(5, 8, 4), Hit(5, 8, 6)},
      {Hit(5, 10, 4), Hit(5, 12, 6), Hit(5, 10, 8)},
      {Hit(5, 10, 4), Hit(5, 11, 1), Hit(5, 10, 4)},
      {Hit(5, 10, 4), Hit(5, 2, 20), Hit(5, 2, 20)},
      // The articles are not checked.
      {Hit(5, 10, 4), Hit(6, 20, 1), Hit(5, 10, 11)},
  };
  for (const Case& c : cases) {
    CIndexHit hit = c.hit;
    hit.Extend(c.by);
    EXPECT_TRUE(Same(hit, c.expected)) << hit.article << " " << hit.offset << " " << hit.length;
  }
}

TEST(IndexHitTest, CompareContainsOverlaps) {
  struct Case {
    CIndexHit a, b;
    int compare;
    bool contains, overlaps;
  };
  const Case cases[] = {
      {Hit(1, 5, 2), Hit(1, 5, 3), -1, false, true},
      {Hit(1, 5, 3), Hit(1, 5, 2), 1, true, true},
      {Hit(1, 5, 3), Hit(1, 5, 3), 0, true, true},
      {Hit(1, 5, 2), Hit(2, 5, 2), -1, false, false},
      {Hit(1, 9, 2), Hit(1, 5, 9), 1, false, true},
      // Touching ends do not overlap.
      {Hit(1, 5, 2), Hit(1, 7, 2), -1, false, false},
      // Lengths compare unsigned: -1 is the longest.
      {Hit(1, 5, -1), Hit(1, 5, 3), 1, false, false},
      // Ends past the 32-bit range are compared as they are, not wrapped.
      {Hit(1, INT_MAX - 1, INT_MAX), Hit(1, INT_MAX, 1), -1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.offset << "," << c.a.length << " / " << c.b.offset << "," << c.b.length);
    EXPECT_EQ(CIndexHit::Compare(c.a, c.b), c.compare);
    EXPECT_EQ(c.a.Contains(c.b), c.contains);
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
  }
}

class HitsWithValues : public CbIndexHits2 {
 public:
  HitsWithValues(std::int32_t second, std::int32_t remaining) {
    secondHitValue_ = second;
    remaining_ = remaining;
  }
};

TEST(IndexHitsTest, HitsDone) {
  EXPECT_EQ(HitsWithValues(10, 3).GetHitsDone(), 7);
  EXPECT_EQ(HitsWithValues(10, 0).GetHitsDone(), 10);
  EXPECT_EQ(HitsWithValues(10, -1).GetHitsDone(), 10);
  EXPECT_EQ(HitsWithValues(INT_MIN, 1).GetHitsDone(), INT_MAX);  // wraps, no overflow
  EXPECT_EQ(CbIndexHits2().GetHitsDone(), 0);
}

// A phrase index over the sample list, opened as the book index opens it.
struct OpenPhraseIndex {
  OpenPhraseIndex() : book(Build()) { index.Open(&book.info, &book.file.file, 1033, "\\"); }
  static IndexFileWriter Build() {
    IndexFileWriter writer;
    AddPhraseList(writer, SamplePhrases());
    return writer;
  }
  LoadedBook book;
  CPhraseIndex index;
};

TEST(PhraseIndexHitsTest, FindTakesTheHeaderValues) {
  OpenPhraseIndex phrases;
  CPhraseIndexHits hits(&phrases.index);
  CapturedLog log(1, CapturedLog::StandardError::kSwallow);
  ASSERT_TRUE(hits.Find(CLString("beta")));
  EXPECT_EQ(hits.GetFoundIndex(), 1);
  EXPECT_EQ(hits.GetHeaderByteOffset(), 12);
  EXPECT_EQ(hits.GetKeyOffset(), 6);
  EXPECT_EQ(hits.GetFirstHitValue(), 200);
  EXPECT_EQ(hits.GetSecondHitValue(), 2);
  EXPECT_EQ(hits.GetRemaining(), 0);
  // The hit list itself is not read: no hit comes out.
  CIndexHit hit;
  EXPECT_EQ(hits.NextHit(hit), 0);
  EXPECT_NE(log.text().find("***  PORT"), std::string::npos);

  CPhraseIndexHits missing(&phrases.index);
  EXPECT_FALSE(missing.Find(CLString("delta")));
  EXPECT_EQ(missing.GetRemaining(), -1);
  EXPECT_EQ(missing.GetHitsDone(), 0);
  EXPECT_FALSE(CPhraseIndexHits().Find(CLString("beta")));
}

TEST(PrevHitsTest, RecordsCopyTheHeaderValues) {
  OpenPhraseIndex phrases;
  CPhraseIndexHits hits(&phrases.index);
  ASSERT_TRUE(hits.Find(CLString("gamma")));
  const CPrevWordHits record(hits);
  EXPECT_EQ(record.GetFoundIndex(), 2);
  EXPECT_EQ(record.GetHeaderByteOffset(), 24);
  EXPECT_EQ(record.GetKeyOffset(), 11);
  EXPECT_EQ(record.GetFirstHitValue(), 300);
  EXPECT_EQ(record.GetSecondHitValue(), 3);

  CPhraseIndexHits again(&phrases.index);
  again.SetFromPrevious(record);
  EXPECT_EQ(again.GetFoundIndex(), 2);
  EXPECT_EQ(again.GetKeyOffset(), 11);
  EXPECT_EQ(again.GetFirstHitValue(), 300);

  const CPrevWordHits empty;
  EXPECT_EQ(empty.GetFoundIndex(), 0);
  EXPECT_EQ(empty.GetHeaderByteOffset(), 0);
  EXPECT_EQ(empty.GetFirstHitValue(), 0);
  EXPECT_EQ(empty.GetSecondHitValue(), 0);
  EXPECT_EQ(empty.GetKeyOffset(), 0);
}

// The leak checks of these cases are LeakSanitizer's, at the program's end.
TEST(PrevHitsTest, RememberingFreesWhatTheCacheDoesNotKeep) {
  OpenPhraseIndex phrases;
  CPhraseIndexHits hits(&phrases.index);
  ASSERT_TRUE(hits.Find(CLString("alpha")));
  CPrevHitsCache cache;

  // Uncached: the cache keeps nothing, so the record comes back and is freed.
  EXPECT_FALSE(RememberWordHits(cache, CLString("alpha"), hits));
  EXPECT_FALSE(RememberWordHits(cache, CLString("alpha")));
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(cache.FindEntry(CLString("alpha")), nullptr);

  // Cached (as a cache that keeps entries would hold it): the new record is
  // freed, the cached one stays.
  auto* cached = new CPrevHitsCache::Entry{CLString("alpha"), std::make_unique<CPrevWordHits>(hits)};
  cache.AddTail(cached);
  EXPECT_FALSE(RememberWordHits(cache, CLString("alpha"), hits));
  EXPECT_EQ(cache.FindEntry(CLString("alpha")), cached);
  // The whole text is compared, not a prefix.
  EXPECT_EQ(cache.FindEntry(CLString("alph")), nullptr);
  EXPECT_EQ(cache.FindEntry(CLString("alphabet")), nullptr);

  auto record = std::make_unique<CPrevWordHits>(hits);
  EXPECT_FALSE(cache.AddIfAbsent(CLString("beta"), record));
  EXPECT_NE(record, nullptr);  // still the caller's
}

}  // namespace
}  // namespace indexes

/*
 * Builds small index files with known keys, bisects them on their record numbers, and checks which
 * record number comes back, with -1 meaning absent. The builders write one tagged list and hand it
 * over as a LoadedIndexFile; a search is then bound to it by Init, which takes the tag path, the
 * record count and a pointer to the file, so the file is declared before the search and outlives
 * it. Two templates wrap a search kind to observe its window reads or to make its comparisons
 * throw. The cases run from window arithmetic through exact, closest and prefix look-ups to
 * damaged counts, offsets and files.
 */
#include "indexes/bsearch/disk_bsearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "indexes/bsearch/hdr_search.h"
#include "indexes/bsearch/value_search.h"
#include "indexes/loaded_index_file.h"
#include "refs/maps/ref_map.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"
#include "support/byte_writer.h"
#include "support/captured_log.h"

namespace indexes {
namespace {

using testing::LoadedIndexFile;
using vestamar::test::IndexFileWriter;
using vestamar::test::KeyedRecords;
using vestamar::test::listInfoData;
using vestamar::test::scriptureKeyedRecords;
using vestamar::test::textKeyedRecords;
using vestamar::test::valueRecords;

// Copies four bytes out in the host's byte order. The caller must keep at + 4 within the record,
// as nothing here checks it.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& record, std::size_t at) {
  std::uint32_t value = 0;
  // memcpy is used because the field may not be aligned for a 32-bit read through a pointer.
  std::memcpy(&value, record.data() + at, 4);
  return value;
}

// A value list of one tag whose record i starts with keys[i].
LoadedIndexFile ValueFile(const std::string& tag, const std::vector<std::int64_t>& keys, std::size_t keyBytes,
                          std::size_t recordSize) {
  // The count written to "info" follows the keys, but the tests hand Init a count of their own, so
  // a test can claim more or fewer records than the list holds.
  IndexFileWriter writer;
  writer.list(tag, listInfoData(1, static_cast<std::int32_t>(keys.size())), valueRecords(keys, keyBytes, recordSize));
  return LoadedIndexFile(writer);
}

// The list is taken by value so that its two blocks can be moved into the writer. The count comes
// separately and must match the number of records for a well-formed file.
LoadedIndexFile KeyedFile(const std::string& tag, KeyedRecords list, std::size_t count) {
  IndexFileWriter writer;
  writer.list(tag, listInfoData(1, static_cast<std::int32_t>(count)), std::move(list.records), std::move(list.keys));
  return LoadedIndexFile(writer);
}

// Counts and records the window reads of a kind.
template <typename Kind>
class Recording : public Kind {
 public:
  // The request is noted before it is passed on, so a read that fails is counted too. This works
  // because the search reaches its reads through the virtual call.
  bool ReadData(std::int32_t index, void* buffer, std::int32_t bytes) override {
    reads.emplace_back(index, bytes);
    return Kind::ReadData(index, buffer, bytes);
  }
  // Pairs of first record number and byte count, in the order the reads were asked for. Tests
  // clear it between look-ups to count one search alone.
  std::vector<std::pair<std::int32_t, std::int32_t>> reads;
};

// A kind whose comparisons fail by throwing.
template <typename Kind>
class Throwing : public Kind {
 public:
  // Replaces the comparison of the wrapped kind and leaves its reads alone, so the window is
  // loaded normally and the failure arises only once a record is compared.
  int CompareRecord(const void* /*key*/, const std::uint8_t* /*record*/) override {
    throw std::runtime_error("comparison failed");
  }
};

// Gives 0, step, 2 * step and so on, ascending as a bisection needs. Widening i first keeps the
// product in 64 bits. Multiples(3, 10) is 0, 10, 20.
std::vector<std::int64_t> Multiples(int count, int step) {
  std::vector<std::int64_t> values;
  for (int i = 0; i < count; ++i) values.push_back(std::int64_t{i} * step);
  return values;
}

// A window is the largest whole number of records that fits in 8192 bytes. With 12-byte records
// that is 682 records, 682 * 12 = 8184; with 20-byte records it is 409, 409 * 20 = 8180. A record
// split over a window's end could not be compared.
TEST(DiskBSearchTest, WindowIsWholeRecords) {
  CContextHdrSearch context;
  CRefHdrSearch refs;
  CXRefHdrSearch xrefs;
  CRefToArticleHdrSearch refToArticle;
  CScrToArticleHdrSearch scrToArticle;
  // No file is needed here: the window size depends on the record size alone, so count 0 and a
  // null file are enough.
  context.Init(0, 0, "\\CIDX", nullptr);
  refs.Init(0, 0, "\\RIDX", nullptr);
  xrefs.Init(0, 0, "\\XIDX", nullptr);
  refToArticle.Init(0, 0, "\\RTAX", nullptr);
  scrToArticle.Init(nullptr, 0, 0, "\\STAX", nullptr);
  const std::pair<const CbDiskBSearch*, std::int32_t> cases[] = {
      {&context, 8192}, {&refs, 8190}, {&xrefs, 8184}, {&refToArticle, 8190}, {&scrToArticle, 8180}};
  for (const auto& [search, bytes] : cases) {
    SCOPED_TRACE(search->GetRecordSize());
    EXPECT_EQ(search->GetWindowBytes(), bytes);
  }
  // The reported type is not always that of the concrete class: the scripture search answers with
  // the header search's type and the cross-reference search with the base type.
  EXPECT_EQ(context.GetObjectType(), MFCObjectType::ContextHdrSearch);
  EXPECT_EQ(scrToArticle.GetObjectType(), MFCObjectType::HdrSearch);
  EXPECT_EQ(xrefs.GetObjectType(), MFCObjectType::DiskBSearch);
}

// With 1000 records and 682 to a window, a window starting at the middle would run past the last
// record. It starts at 1000 - 682 = 318 instead, so it is still full and one read covers records
// 318 to 999.
TEST(DiskBSearchTest, WindowNearTheTopMovesDown) {
  LoadedIndexFile index = ValueFile("XIDX", Multiples(1000, 1), 4, 12);
  Recording<CXRefHdrSearch> search;
  search.Init(1, 1000, "\\XIDX", &index.file);
  std::vector<std::uint8_t> record(12);
  EXPECT_EQ(search.SearchAll(999, record.data()), 999);
  ASSERT_EQ(search.reads.size(), 1u);
  // The pair is the first record number, not a byte offset, and the length in bytes.
  EXPECT_EQ(search.reads[0], std::make_pair(318, 682 * 12));
  // The window's first record is found by its end comparison.
  search.reads.clear();
  EXPECT_EQ(search.SearchAll(318, record.data()), 318);
  EXPECT_EQ(search.reads.size(), 1u);
  EXPECT_EQ(ReadU32(record, 4), 318u);
}

// The record numbers probe window edges: 681 and 682 lie on either side of the end of a window
// starting at 0, 4318 = 5000 - 682 is the last start that leaves a full window, and 2499 and 2500
// surround the middle.
TEST(DiskBSearchTest, ExactLookUpsAcrossWindows) {
  // 5000 records: several windows, keys 0, 3, 6, ...
  LoadedIndexFile index = ValueFile("XIDX", Multiples(5000, 3), 4, 12);
  CXRefHdrSearch search;
  search.Init(1, 5000, "\\XIDX", &index.file);
  std::vector<std::uint8_t> record(12);
  for (std::int32_t i : {0, 1, 681, 682, 2499, 2500, 3181, 4317, 4318, 4999}) {
    SCOPED_TRACE(i);
    // The marker wipes out the previous answer, so a search that returns the right number without
    // filling the record is caught by the next check.
    std::fill(record.begin(), record.end(), 0xAA);
    EXPECT_EQ(search.SearchAll(i * 3, record.data()), i);
    // The builder's records carry their own number at byte 4, after the 4-byte key, which shows
    // that the record copied out is the one whose number was returned.
    EXPECT_EQ(ReadU32(record, 4), static_cast<std::uint32_t>(i));
    EXPECT_EQ(search.GetState(), CbDiskBSearch::kIdle);
  }
  // These keys fall below the first record, between records (7501 lies between 7500 and 7503),
  // just above the last key 14997, and at the top of the signed 32-bit range.
  for (std::int64_t absent : {-1, 1, 3 * 2500 + 1, 3 * 4999 + 1, 0x7FFFFFFF}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(search.SearchAll(absent, record.data()), -1);
  }
  // A range that leaves the key out does not find it.
  EXPECT_EQ(search.SearchRange(30, 11, 20, record.data()), -1);
  // Both bounds are inclusive, so a range of 10 to 10 still holds one record, the one with key 30.
  EXPECT_EQ(search.SearchRange(30, 10, 10, record.data()), 10);
}

// A range whose low end is above its high end must be answered before any file access. The
// recorded reads prove this; the -1 alone could also come from a read that failed.
TEST(DiskBSearchTest, EmptyListsAndRangesReadNothing) {
  LoadedIndexFile index = ValueFile("XIDX", Multiples(10, 1), 4, 12);
  std::vector<std::uint8_t> record(12);
  Recording<CXRefHdrSearch> empty;
  empty.Init(1, 0, "\\XIDX", &index.file);
  EXPECT_EQ(empty.SearchAll(0, record.data()), -1);
  Recording<CXRefHdrSearch> reversed;
  reversed.Init(1, 10, "\\XIDX", &index.file);
  EXPECT_EQ(reversed.SearchRange(5, 6, 5, record.data()), -1);
  Recording<CClosestArticleToScrsHdrSearch> closest;
  closest.Init(1, 0, "\\ATSX", &index.file);
  EXPECT_EQ(closest.SearchClosest(5, record.data()), -1);
  // A damaged "info" may claim a negative count.
  Recording<CXRefHdrSearch> negative;
  // The lowest 32-bit value is the hard case, since computing the last record as count - 1 would
  // overflow if the count were not checked first.
  negative.Init(1, INT32_MIN, "\\XIDX", &index.file);
  EXPECT_EQ(negative.SearchAll(0, record.data()), -1);
  Recording<CContextHdrSearch> negativeKeyed;
  negativeKeyed.Init(1, -1, "\\CIDX", &index.file);
  EXPECT_EQ(negativeKeyed.SearchAll("a", record.data()), -1);
  EXPECT_TRUE(negative.reads.empty());
  EXPECT_TRUE(negativeKeyed.reads.empty());
  EXPECT_TRUE(empty.reads.empty());
  EXPECT_TRUE(reversed.reads.empty());
  EXPECT_TRUE(closest.reads.empty());
}

// Both the absent tag and the excessive count end as "not found" rather than as an exception to
// the caller.
TEST(DiskBSearchTest, MissingListOrRecordsFindNothing) {
  LoadedIndexFile index = ValueFile("XIDX", Multiples(10, 1), 4, 12);
  std::vector<std::uint8_t> record(12);
  CXRefHdrSearch otherList;
  otherList.Init(1, 10, "\\RIDX", &index.file);
  EXPECT_EQ(otherList.SearchAll(5, record.data()), -1);
  // The record count claims more than "hlst" holds.
  CXRefHdrSearch overclaimed;
  overclaimed.Init(1, 1000000, "\\XIDX", &index.file);
  // The bisection starts near the middle of the claimed million records, far past the ten that
  // exist, so even the present key 5 is missed. The next look-up limits the range to records 0 to
  // 9 and finds it.
  EXPECT_EQ(overclaimed.SearchAll(5, record.data()), -1);
  EXPECT_EQ(overclaimed.SearchRange(5, 0, 9, record.data()), 5);
}

// With low and high equal there is nothing to bisect, so the answer rests on the end comparison.
// The exact kind accepts key 20 only, while the closest kind answers the sole record even for 15,
// which lies below it.
TEST(DiskBSearchTest, SingleRecordRange) {
  LoadedIndexFile values = ValueFile("ATSX", {10, 20, 30}, 4, 12);
  std::vector<std::uint8_t> record(12);
  CArticleToScrsHdrSearch exact;
  exact.Init(1, 3, "\\ATSX", &values.file);
  EXPECT_EQ(exact.SearchRange(20, 1, 1, record.data()), 1);
  EXPECT_EQ(exact.SearchRange(25, 1, 1, record.data()), -1);
  EXPECT_EQ(exact.SearchRange(15, 1, 1, record.data()), -1);
  CClosestArticleToScrsHdrSearch closest;
  closest.Init(1, 3, "\\ATSX", &values.file);
  for (std::int64_t key : {15, 20, 25}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(closest.SearchRange(key, 1, 1, record.data()), 1);
  }
}

// The answer is the highest record whose key is not above the one sought: 25 gives record 1 with
// key 20. A key below the first record, such as 5, falls back to record 0 instead of -1.
TEST(DiskBSearchTest, ClosestArticleTakesTheHighestRecordBelow) {
  LoadedIndexFile values = ValueFile("ATSX", {10, 20, 30}, 4, 12);
  CClosestArticleToScrsHdrSearch search;
  search.Init(1, 3, "\\ATSX", &values.file);
  const std::pair<std::int32_t, std::int32_t> cases[] = {{25, 1}, {5, 0}, {20, 1}, {10, 0}, {30, 2}, {11, 0}};
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    std::vector<std::uint8_t> record(12, 0xAA);
    EXPECT_EQ(search.SearchClosest(key, record.data()), expected);
    EXPECT_EQ(ReadU32(record, 4), static_cast<std::uint32_t>(expected));
  }
}

TEST(DiskBSearchTest, ClosestArticleWalksBackOverWindows) {
  // Keys 0, 10, 20, ...: a key between two records answers the lower one,
  // also when the walk back starts windows above it.
  LoadedIndexFile values = ValueFile("ATSX", Multiples(3000, 10), 4, 12);
  CClosestArticleToScrsHdrSearch search;
  search.Init(1, 3000, "\\ATSX", &values.file);
  std::vector<std::uint8_t> record(12);
  // Each key sought is i * 10 + 5, halfway between record i and the next. The list stops at 2998
  // so that a higher record always exists and the lower one has to be chosen.
  for (std::int32_t i : {0, 1, 681, 682, 1499, 1500, 2317, 2998}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(search.SearchClosest(i * 10 + 5, record.data()), i);
    EXPECT_EQ(ReadU32(record, 4), static_cast<std::uint32_t>(i));
  }
}

// Several records can share a prefix, and the lowest must win whichever one the bisection meets
// first: "ab" matches records 1, 2 and 3 and answers 1.
TEST(DiskBSearchTest, PartialWordFindsTheFirstRecordWithThePrefix) {
  const std::vector<std::string> words = {"aa", "ab", "abc", "abd", "b"};
  LoadedIndexFile index = KeyedFile("PIDX", textKeyedRecords(words, 12), words.size());
  CPartialWordHdrSearch search;
  search.Init(1033, -1, 1, 5, "\\PIDX", &index.file);
  std::vector<std::uint8_t> record(12);
  const std::pair<const char*, std::int32_t> cases[] = {{"ab", 1}, {"abd", 3}, {"a", 0},
                                                        {"b", 4},  {"ac", -1}, {"c", -1}};
  // Start of each word in the key block, counting the 0 byte after each: "aa" takes 3 bytes, so
  // "ab" starts at 3 and "abc" at 6.
  const std::uint32_t keyOffsets[] = {0, 3, 6, 10, 14};
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    std::fill(record.begin(), record.end(), 0xAA);
    EXPECT_EQ(search.SearchAll(CLString(key), record.data()), expected);
    if (expected >= 0) {
      EXPECT_EQ(ReadU32(record, 4), static_cast<std::uint32_t>(expected));
      EXPECT_EQ(ReadU32(record, 0), keyOffsets[expected]);
    }
  }
}

TEST(DiskBSearchTest, WalkBackFindsTheFirstOfManyEqualRecords) {
  // 3000 words "a0000" ... then "b0000" ...: the prefix "b" matches in a
  // window above its first record, and the walk back crosses windows.
  std::vector<std::string> words;
  // Adding 10000 keeps the digits at five, so text order equals number order. The words run from
  // "a10000" to "a11499", then from "b10000" to "b11499".
  for (int i = 0; i < 1500; ++i) words.push_back("a" + std::to_string(10000 + i));
  for (int i = 0; i < 1500; ++i) words.push_back("b" + std::to_string(10000 + i));
  LoadedIndexFile index = KeyedFile("WIDX", textKeyedRecords(words, 12), words.size());
  CPartialWordHdrSearch search;
  search.Init(1033, -1, 1, 3000, "\\WIDX", &index.file);
  std::vector<std::uint8_t> record(12);
  EXPECT_EQ(search.SearchAll(CLString("b"), record.data()), 1500);
  EXPECT_EQ(ReadU32(record, 4), 1500u);
  EXPECT_EQ(search.SearchAll(CLString("a"), record.data()), 0);
  EXPECT_EQ(search.SearchAll(CLString("b1"), record.data()), 1500);
  // The first word with this prefix is "a11000", which is record 1000.
  EXPECT_EQ(search.SearchAll(CLString("a11"), record.data()), 1000);

  CWordHdrSearch exact;
  exact.Init(1033, -1, 1, 3000, "\\WIDX", &index.file);
  EXPECT_EQ(exact.SearchAll(CLString("b10002"), record.data()), 1502);
  // As a prefix this would match ten words; the exact search must refuse it because the stored
  // keys are longer.
  EXPECT_EQ(exact.SearchAll(CLString("b1000"), record.data()), -1);
}

// The spaces are part of the key, so "in the" is absent for the exact search. The partial search
// matches it in records 0 and 1 and answers the lower.
TEST(DiskBSearchTest, PhraseSearchComparesWholeKeys) {
  const std::vector<std::string> phrases = {"in the beginning", "in the end", "light"};
  LoadedIndexFile index = KeyedFile("PIDX", textKeyedRecords(phrases, 12), phrases.size());
  std::vector<std::uint8_t> record(12);
  CPhraseHdrSearch phrase;
  phrase.Init(1033, -1, 1, 3, "\\PIDX", &index.file);
  EXPECT_EQ(phrase.SearchAll(CLString("in the end"), record.data()), 1);
  EXPECT_EQ(phrase.SearchAll(CLString("in the"), record.data()), -1);
  CPartialPhraseHdrSearch partial;
  partial.Init(1033, -1, 1, 3, "\\PIDX", &index.file);
  EXPECT_EQ(partial.SearchAll(CLString("in the"), record.data()), 0);
}

// Case counts, and bytes compare unsigned: "G" < "P" < "g" < 0xE9. Compared as signed chars, 0xE9
// would be negative, sort before "Gen" and break the order the bisection relies on.
TEST(DiskBSearchTest, ContextNamesCompareInByteOrder) {
  const std::vector<std::string> names = {"Gen", "Ps", "gen", "\xE9t\xE9"};
  LoadedIndexFile index = KeyedFile("CIDX", textKeyedRecords(names, 8), names.size());
  CContextHdrSearch search;
  search.Init(1, 4, "\\CIDX", &index.file);
  std::vector<std::uint8_t> record(8);
  const std::pair<const char*, std::int32_t> cases[] = {{"Gen", 0},       {"Ps", 1},   {"gen", 2},
                                                        {"\xE9t\xE9", 3}, {"GEN", -1}, {"", -1}};
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(search.SearchAll(key, record.data()), expected);
  }
}

// The comparison has to take the end of the loaded key block as the end of the text. "gamma" must
// still match there, and "gam" must not match merely because the stored text begins with it.
TEST(DiskBSearchTest, KeyTextEndingAtTheLoadedBytes) {
  KeyedRecords list = textKeyedRecords({"alpha", "beta", "gamma"}, 8);
  list.keys.pop_back();  // the last key has no terminator
  LoadedIndexFile index = KeyedFile("CIDX", std::move(list), 3);
  CContextHdrSearch search;
  search.Init(1, 3, "\\CIDX", &index.file);
  std::vector<std::uint8_t> record(8);
  EXPECT_EQ(search.SearchAll("gamma", record.data()), 2);
  EXPECT_EQ(search.SearchAll("gam", record.data()), -1);
  EXPECT_EQ(search.SearchAll("beta", record.data()), 1);
}

// Keys compare field by field as numbers, so {10, 1} sorts after {2, 1}, and a key that is the
// beginning of another sorts before it, as {2, 1} before {2, 1, 3}.
TEST(DiskBSearchTest, ScriptureKeys) {
  const std::vector<std::vector<std::uint32_t>> keys = {{1, 1}, {1, 5}, {2, 1}, {2, 1, 3}, {10, 1}};
  LoadedIndexFile index = KeyedFile("STAX", scriptureKeyedRecords(keys, 20), keys.size());
  std::vector<std::uint8_t> record(20);
  CScrToArticleHdrSearch exact;
  exact.Init(nullptr, 1, 5, "\\STAX", &index.file);
  CClosestScrToArticleHdrSearch closest;
  closest.Init(nullptr, 1, 5, "\\STAX", &index.file);
  struct Case {
    std::vector<std::uint32_t> key;
    std::int32_t exact;
    std::int32_t closest;
  };
  // Where the two answers differ the key is absent: {1, 3} lies between records 0 and 1 and takes
  // 0, {2, 2} takes 3, and {0, 9}, below the first record, takes 0.
  const Case cases[] = {{{1, 5}, 1, 1},  {{2, 1, 3}, 3, 3}, {{1, 3}, -1, 0},
                        {{2, 2}, -1, 3}, {{0, 9}, -1, 0},   {{10, 1}, 4, 4}};
  for (const Case& c : cases) {
    refs::CScr key;
    for (std::uint32_t value : c.key) key.AppendField(value);
    SCOPED_TRACE(key.GetField(0) * 100 + key.GetField(1));
    EXPECT_EQ(exact.SearchAll(key, record.data()), c.exact);
    EXPECT_EQ(closest.SearchClosest(key, 0, 4, record.data()), c.closest);
  }
}

// A throwing comparison must not reach the caller, and the search must return to kIdle. Both the
// number search and the keyed search are tried, since they handle the failure separately, as their
// different log lines show.
TEST(DiskBSearchTest, ExceptionInsideAWindowAnswersAbsent) {
  LoadedIndexFile values = ValueFile("XIDX", Multiples(100, 1), 4, 12);
  std::vector<std::uint8_t> record(12);
  Throwing<CXRefHdrSearch> numeric;
  numeric.Init(1, 100, "\\XIDX", &values.file);
  EXPECT_EQ(numeric.SearchAll(50, record.data()), -1);
  EXPECT_EQ(numeric.GetState(), CbDiskBSearch::kIdle);

  const std::vector<std::string> names = {"a", "b", "c"};
  LoadedIndexFile keyed = KeyedFile("CIDX", textKeyedRecords(names, 8), names.size());
  Throwing<CContextHdrSearch> header;
  header.Init(1, 3, "\\CIDX", &keyed.file);
  EXPECT_EQ(header.SearchAll("b", record.data()), -1);
  EXPECT_EQ(header.GetState(), CbDiskBSearch::kIdle);
}

// The search reads on past what fails, and the log says what and why.
TEST(DiskBSearchTest, WhatFailsInsideAWindowIsLoggedWithItsCause) {
  std::vector<std::uint8_t> record(12);
  struct Case {
    const char* name;
    // Each search builds its own file and runs only when called, so its messages fall within the
    // life of the log capture set up for that case.
    std::function<void()> search;
    const char* line;
  } cases[] = {
      {"records",
       [&] {
         LoadedIndexFile values = ValueFile("XIDX", Multiples(100, 1), 4, 12);
         Throwing<CXRefHdrSearch> numeric;
         numeric.Init(1, 100, "\\XIDX", &values.file);
         EXPECT_EQ(numeric.SearchAll(50, record.data()), -1);
       },
       "Index records unreadable during the bisection, taken as no match: comparison failed"},
      {"keys",
       [&] {
         const std::vector<std::string> names = {"a", "b", "c"};
         LoadedIndexFile keyed = KeyedFile("CIDX", textKeyedRecords(names, 8), names.size());
         Throwing<CContextHdrSearch> header;
         header.Init(1, 3, "\\CIDX", &keyed.file);
         EXPECT_EQ(header.SearchAll("b", record.data()), -1);
       },
       "Key not read or compared, taken as below the window: comparison failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    c.search();
    // The line is looked for inside the captured text, because the log may hold other output
    // around it.
    EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
  }
}

TEST(DiskBSearchTest, KeyOffsetsOutsideTheKeyBlockCompareAsFailed) {
  // "klst" holds "a", "b", "c", "d"; records point before the window's first
  // key, inside the block, and far past it.
  const std::vector<std::uint8_t> keys = {'a', 0, 'b', 0, 'c', 0, 'd', 0};
  struct Case {
    const char* name;
    std::vector<std::uint32_t> offsets;
    std::vector<std::pair<const char*, std::int32_t>> lookups;
  };
  // The first record's offset marks where the window's keys begin. In "offsets descending" that is
  // 6, so the offsets 4, 2 and 0 lie before it and only "d" is found. A broken record hides itself
  // and any key whose bisection passes through it, while others are still found by way of sound
  // records.
  const Case cases[] = {
      // The bisection meets the broken record 1 on its way to "c".
      {"before the first", {2, 0, 4, 6}, {{"b", 0}, {"d", 3}, {"c", -1}, {"a", -1}}},
      {"past the block", {0, 2, 0xFFFFFF00u, 6}, {{"a", 0}, {"d", 3}, {"b", 1}, {"c", -1}}},
      {"last offset huge", {0, 2, 4, 0xFFFFFFF0u}, {{"a", 0}, {"c", 2}, {"d", -1}}},
      {"first past klst", {100, 2, 4, 6}, {{"a", -1}, {"b", -1}, {"d", -1}}},
      {"offsets descending", {6, 4, 2, 0}, {{"d", 0}, {"a", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vestamar::test::ByteWriter records;
    // Each record is 8 bytes: the key offset, then a value this test does not use.
    for (std::uint32_t offset : c.offsets) records.u32(offset).u32(0);
    IndexFileWriter writer;
    writer.list("CIDX", listInfoData(1, 4), records.take(), keys);
    LoadedIndexFile index(writer);
    CContextHdrSearch search;
    search.Init(1, 4, "\\CIDX", &index.file);
    std::vector<std::uint8_t> record(8);
    for (const auto& [key, expected] : c.lookups) {
      SCOPED_TRACE(key);
      EXPECT_EQ(search.SearchAll(key, record.data()), expected);
    }
  }
}

// The uncut file holds "b" as record 1, yet a cut at any length, even one missing only the final
// byte, must answer -1 without a crash or an exception.
TEST(DiskBSearchTest, DamagedIndexFileFindsNothing) {
  const std::vector<std::string> names = {"a", "b", "c"};
  LoadedIndexFile good = KeyedFile("CIDX", textKeyedRecords(names, 8), names.size());
  // Every cut of the file answers cleanly.
  for (std::size_t size = 0; size < good.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> cut(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(size));
    LoadedIndexFile index(std::move(cut));
    CContextHdrSearch search;
    search.Init(1, 3, "\\CIDX", &index.file);
    std::vector<std::uint8_t> record(8);
    EXPECT_EQ(search.SearchAll("b", record.data()), -1);
  }
}

// Supplies real reference numbers to the closest-reference cases. The reference data is loaded
// once, before the first test, because Number looks up the map that this load provides.
class ClosestRefTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }
  static refs::RefNumber Number(int book, int chapter, int verse) {
    const refs::CRefMap* map = refs::TheRefMaps().FindMap();
    // Fatal assertions need a void function, so these checks only record a failure and the
    // function goes on. Hence the null test below, and a result of 0 when the reference is not
    // found.
    EXPECT_NE(map, nullptr);
    refs::RefNumber number = 0;
    if (map != nullptr) map->GetReferenceNumber(book, chapter, verse, number);
    EXPECT_NE(number, 0);
    return number;
  }
};

// The mode matters only when the nearest record at or below the key belongs to another book: then
// the lowest record of the key's own book is taken. Otherwise both modes agree, so Exodus 3:1
// gives its own record 2, not the book's first.
TEST_F(ClosestRefTest, SameBookModeTakesTheLowestRecordOfTheKeysBook) {
  // Genesis 1:1, Exodus 2:1, Exodus 3:1, Leviticus 1:1.
  const std::vector<std::int64_t> refs = {Number(1, 1, 1), Number(2, 2, 1), Number(2, 3, 1), Number(3, 1, 1)};
  // The keys are 2 bytes wide here, unlike the 4-byte keys of the article and cross-reference
  // lists, and the records are 18 bytes long.
  LoadedIndexFile index = ValueFile("RTAX", refs, 2, 18);
  CClosestRefToArticleHdrSearch search;
  search.Init(1, 4, "\\RTAX", &index.file);
  std::vector<std::uint8_t> record(18);
  struct Case {
    refs::RefNumber key;
    bool sameBook;
    std::int32_t expected;
  };
  const Case cases[] = {
      {Number(2, 1, 1), true, 1},   // Exodus 1:1: its book's lowest record above it
      {Number(2, 1, 1), false, 0},  // otherwise the highest at or below: Genesis
      {Number(2, 2, 5), true, 1},  {Number(2, 2, 5), false, 1}, {Number(2, 3, 1), true, 2},
      {Number(1, 5, 1), true, 0},  {Number(1, 5, 1), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << (c.sameBook ? " same book" : ""));
    EXPECT_EQ(search.SearchClosest(c.key, 0, 3, record.data(), c.sameBook), c.expected);
  }
}

}  // namespace
}  // namespace indexes

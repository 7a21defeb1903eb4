// Moves by references and units of the stock data types, over navigation
// indexes whose position-tree entries may hold several values. The syntax of
// "nx" (numeric hierarchy), "ax" (alphanumeric hierarchy) and "page" (plain)
// comes from the definitions that stock_data_types_test.cpp installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/log/assertion.h"
#include "files/input/mem_file.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/data_type_links.h"
#include "searchindex/navigation_index.h"
#include "support/data_type_manager_double.h"
#include "support/datatype_index_writer.h"
#include "support/ix_writer.h"
#include "support/navigation_entries.h"

namespace vestamar::test {
namespace {

using ResUtil::CStockDataTypes;
using SearchUtil::CArticleOffsetRange;

// Chapters over verses: chapter entries span their verses; chapter 3 is
// missing and an entry of article 3 holds no readable value; chapters 4 and
// 6 are one entry holding the chapter and its verse; chapter 6 starts where
// chapter 5 ends.
std::vector<UnitEntry> Chapters() {
  return {
      {{1, 0, 1, 30}, {u"1"}},      {{1, 0, 1, 10}, {u"1.1"}},  {{1, 10, 1, 20}, {u"1.2"}},
      {{1, 20, 1, 30}, {u"1.3"}},   {{2, 0, 2, 20}, {u"2"}},    {{2, 0, 2, 10}, {u"2.1"}},
      {{2, 10, 2, 20}, {u"2.2"}},   {{3, 0, 3, 5}, {u"Intro"}}, {{4, 0, 4, 10}, {u"4", u"4.1"}},
      {{5, 0, 5, 20}, {u"5"}},      {{5, 0, 5, 10}, {u"5.1"}},  {{5, 10, 5, 20}, {u"5.2"}},
      {{5, 20, 5, 30}, {u"6", u"6.1"}},
  };
}

// Sections named by letters: a (two entries), b, then d.
std::vector<UnitEntry> LetteredSections() {
  return {{{1, 0, 1, 10}, {u"a.1"}}, {{1, 10, 1, 20}, {u"a.2"}}, {{2, 0, 2, 10}, {u"b.1"}}, {{3, 0, 3, 10}, {u"d.1"}}};
}

std::vector<UnitEntry> Pages() {
  return {{{1, 0, 1, 30}, {u"1"}}, {{1, 30, 2, 10}, {u"2"}}, {{2, 10, 2, 40}, {u"3"}}, {{2, 40, 2, 50}, {u"4"}}};
}

struct MovesResource {
  explicit MovesResource(std::vector<NavigationDataType> types) {
    NavigationIndexContent content;
    content.fanOut = 3;
    content.dataTypes = std::move(types);
    bytes = IxWriter(3).level(10).subIndex("navindex", navigationIndexRecord(content)).build();
    file = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    EXPECT_EQ(indexes.AddIndexFile(*file), 0);
    indexes.GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    dataTypes.AddNavigationIndex(indexes.GetNavigationIndex(0));
  }
  MovesResource()
      : MovesResource({EntriesOf(u"nx", Chapters()), EntriesOf(u"ax", LetteredSections()),
                       EntriesOf(u"page", Pages())}) {}

  DataTypeManagerDouble dtm;
  Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> file;
  ResUtil::CStockIndexes indexes;
  CStockDataTypes dataTypes;
};

CArticleOffsetRange At(std::uint32_t article, std::uint32_t offset) { return {article, offset, article, offset}; }

// Counts the reports of the consistency checks while it lives.
class AssertionCount {
 public:
  AssertionCount() : previous_(g_assertionHandler) {
    reports_ = 0;
    g_assertionHandler = [](AssertionInfo&) { ++reports_; };
  }
  ~AssertionCount() { g_assertionHandler = previous_; }
  int reports() const { return reports_; }

 private:
  static inline int reports_ = 0;
  AssertionHandler previous_;
};

TEST(StockMoves, RelationsOfPositionsToUnits) {
  MovesResource resource;
  CStockDataTypes& types = resource.dataTypes;
  struct Case {
    CArticleOffsetRange position;
    const char16_t* name;
    int level;
    int relation;
  } const cases[] = {
      {At(1, 0), u"nx", 1, 1},     // a chapter starts
      {At(1, 10), u"nx", 1, 4},    // inside chapter 1, where a verse starts
      {At(1, 30), u"nx", 1, 2},    // chapter 1 ends
      {At(2, 0), u"nx", 1, 1},
      {At(5, 20), u"nx", 1, 3},    // chapter 5 ends where chapter 6 starts
      {At(4, 5), u"nx", 1, 4},     // inside an entry holding chapter and verse
      {At(3, 2), u"nx", 1, 5},     // an entry without a readable value
      {At(3, 5), u"nx", 1, 5},
      {At(1, 10), u"nx", 2, 3},    // verse 1.1 ends, 1.2 starts
      {At(1, 10), u"nx", 0, 3},    // single references: one ends, one starts
      {At(1, 10), u"nx", -1, 3},   // level -1 is 0
      {At(3, 2), u"nx", 0, 4},
      {At(3, 5), u"nx", 0, 2},
      {At(0, 0), u"nx", 1, 6},
      {{5, 25, 6, 0}, u"nx", 1, 7},
      {{1, 0, 9, 0}, u"page", 0, 7},
      {At(1, 30), u"page", 0, 3},
      {At(1, 5), u"page", 0, 4},
      {At(2, 0), u"ax", 1, 1},
      {At(1, 20), u"ax", 1, 2},
      {At(1, 25), u"ax", 1, 4},    // after an entry with a value, in no entry
      {At(2, 0), u"ax", 0, 1},
      {At(1, 10), u"ax", 1, 4},
      {At(1, 0), u"lemma", 0, 0},
      {At(1, 0), u"topic", 0, 0},
      {At(1, 0), u"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.position.StartArticle() << ":"
                                    << c.position.StartOffset());
    EXPECT_EQ(types.GetPositionRelation(c.position, c.name, c.level), c.relation);
  }
}

TEST(StockMoves, RangesOfReferencesAndUnits) {
  MovesResource resource;
  CStockDataTypes& types = resource.dataTypes;
  struct Case {
    CArticleOffsetRange position;
    const char16_t* name;
    int level;
    bool found;
    CArticleOffsetRange range;
  } const cases[] = {
      {At(1, 12), u"nx", 1, true, {1, 0, 1, 30}},
      {At(1, 12), u"nx", 2, true, {1, 10, 1, 20}},
      {At(1, 12), u"nx", 0, true, {1, 0, 1, 30}},   // the first entry that overlaps
      {At(1, 12), u"nx", -1, true, {1, 0, 1, 30}},
      {At(4, 2), u"nx", 1, true, {4, 0, 4, 10}},
      {At(2, 15), u"ax", 1, true, {2, 0, 2, 10}},    // in no entry: the one before decides
      {At(1, 15), u"ax", 1, true, {1, 0, 1, 20}},
      {At(3, 2), u"nx", 1, true, {3, 0, 3, 5}},      // no value: the entry itself
      {At(0, 5), u"nx", 1, false, {}},               // outside the span
      {{5, 25, 7, 0}, u"nx", 0, false, {}},
      {At(1, 35), u"page", 0, true, {1, 30, 2, 10}},
      {At(1, 0), u"topic+en", 0, false, {}},
      {At(1, 0), u"lemma", 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.position.StartArticle() << ":"
                                    << c.position.StartOffset());
    CArticleOffsetRange range{9, 9, 9, 9};
    EXPECT_EQ(types.GetReferenceRange(c.position, c.name, c.level, range), c.found);
    if (c.found) {
      EXPECT_EQ(range, c.range);
    }
  }
}

TEST(StockMoves, MovesByReferencesAndUnits) {
  MovesResource resource;
  CStockDataTypes& types = resource.dataTypes;
  const CArticleOffsetRange untouched{9, 9, 9, 9};
  struct Case {
    const char* what;
    CArticleOffsetRange position;
    const char16_t* name;
    int level;
    int count;
    int steps;
    CArticleOffsetRange range;
  } const cases[] = {
      {"next page", At(1, 5), u"page", 0, 1, 1, {1, 30, 2, 10}},
      {"from a page's start", At(1, 30), u"page", 0, 1, 1, {2, 10, 2, 40}},
      {"past the last page", At(1, 5), u"page", 0, 5, 4, At(2, 50)},
      {"before the first, one", At(0, 3), u"page", 0, 1, 1, {1, 0, 1, 30}},
      {"before the first, two", At(0, 3), u"page", 0, 2, 2, {1, 30, 2, 10}},
      {"back one page", At(2, 15), u"page", 0, -1, 1, {2, 10, 2, 40}},
      {"back three, stopping at the first", At(2, 15), u"page", 0, -5, 3, {1, 0, 1, 30}},
      {"back from after the last", At(3, 0), u"page", 0, -1, 1, {2, 40, 2, 50}},
      {"back from the first page's start", At(1, 0), u"page", 0, -1, 0, untouched},
      {"no count", At(1, 5), u"page", 0, 0, 0, untouched},
      {"forward from after the last", At(3, 0), u"page", 0, 1, 0, untouched},
      {"back from before the first", At(0, 3), u"page", 0, -1, 0, untouched},
      {"topic names never move", At(1, 5), u"topic", 0, 1, 0, untouched},
      {"a type not in the resource", At(1, 5), u"lemma", 0, 1, 0, untouched},
      // Chapters over verse entries.
      {"next chapter", At(1, 5), u"nx", 1, 1, 1, {2, 0, 2, 10}},
      {"next chapter from the last verse", At(1, 25), u"nx", 1, 1, 1, {2, 0, 2, 10}},
      {"next chapter across the gap", At(2, 0), u"nx", 1, 1, 1, {4, 0, 4, 10}},
      {"three chapters", At(1, 5), u"nx", 1, 3, 3, {5, 0, 5, 10}},
      {"past the last chapter", At(4, 5), u"nx", 1, 5, 3, At(5, 30)},
      {"start of this chapter", At(5, 15), u"nx", 1, -1, 1, {5, 0, 5, 20}},
      {"back across the gap", At(5, 15), u"nx", 1, -2, 2, {4, 0, 4, 10}},
      {"back three chapters", At(5, 15), u"nx", 1, -3, 3, {2, 0, 2, 20}},
      {"back to the first chapter and no further", At(5, 15), u"nx", 1, -9, 4, {1, 0, 1, 30}},
      {"back from a chapter's start", At(2, 0), u"nx", 1, -1, 1, {1, 0, 1, 30}},
      {"level -1 moves by entries", At(1, 5), u"nx", -1, 1, 1, {1, 10, 1, 20}},
      {"next verse", At(1, 5), u"nx", 2, 1, 1, {1, 10, 1, 20}},
      {"no value to start from", At(3, 0), u"nx", 1, 1, 0, untouched},
      {"back from a valueless entry", At(3, 2), u"nx", 1, -1, 0, untouched},
      // Sections named by letters.
      {"next section", At(1, 5), u"ax", 1, 1, 1, {2, 0, 2, 10}},
      {"two sections", At(1, 5), u"ax", 1, 2, 2, {3, 0, 3, 10}},
      {"back a section", At(3, 5), u"ax", 1, -1, 1, {3, 0, 3, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArticleOffsetRange range = untouched;
    EXPECT_EQ(types.FindReferenceOffset(c.position, c.name, c.level, c.count, range), c.steps);
    EXPECT_EQ(range, c.range);
  }
}

TEST(StockMoves, ChecksReportOnlyAMoveBackFromTheFirstEntrysStart) {
  MovesResource resource;
  AssertionCount count;
  CArticleOffsetRange range;
  // The first entry's own range, moving back by chapters: reported, and
  // the walk still answers.
  EXPECT_EQ(resource.dataTypes.FindReferenceOffset({1, 0, 1, 10}, u"nx", 1, -1, range), 1);
  EXPECT_EQ(range, CArticleOffsetRange(1, 0, 1, 10));
  EXPECT_EQ(count.reports(), 1);
  EXPECT_EQ(resource.dataTypes.FindReferenceOffset(At(1, 0), u"nx", 1, -1, range), 0);
  EXPECT_EQ(count.reports(), 1) << "a caret there has nothing before it";
}

// 200 verse entries over 23 chapters (some numbers skipped), each entry in
// its own ten units; every move from every entry's start and middle agrees
// with a scan of the list.
TEST(StockMoves, EveryStartAgreesWithALinearScan) {
  std::vector<UnitEntry> entries;
  std::vector<std::uint32_t> chapterOf;
  for (std::uint32_t chapter = 1, i = 0; i < 200; ++chapter) {
    if (chapter % 7 == 0) continue;  // a gap
    for (std::uint32_t verse = 1; verse <= 3 + chapter % 11 && i < 200; ++verse, ++i) {
      const std::u16string value =
          unicode::ustring(std::to_string(chapter).c_str()).view().data() + std::u16string(u".") +
          std::u16string(unicode::ustring(std::to_string(verse).c_str()).view());
      entries.push_back({{chapter, verse * 10, chapter, verse * 10 + 10}, {value}});
      chapterOf.push_back(chapter);
    }
  }
  MovesResource resource({EntriesOf(u"nx", entries)});
  CStockDataTypes& types = resource.dataTypes;
  AssertionCount reports;
  const std::size_t n = entries.size();
  // The unit of entry i at a level: 0 single entries, 1 chapters, 2 verses.
  const auto unitOf = [&](std::size_t i, int level) -> std::size_t { return level == 1 ? chapterOf[i] : i; };
  const auto startsUnit = [&](std::size_t i, int level) { return i == 0 || unitOf(i, level) != unitOf(i - 1, level); };

  for (const int level : {0, 1, 2}) {
    for (std::size_t k = 0; k < n; ++k) {
      for (const bool middle : {false, true}) {
        const CArticleOffsetRange& entry = entries[k].range;
        const CArticleOffsetRange position = At(entry.StartArticle(), entry.StartOffset() + (middle ? 5 : 0));
        for (const int count : {1, 2, 3, -1, -2, -3}) {
          SCOPED_TRACE(testing::Message() << "level " << level << ", entry " << k << (middle ? " middle" : " start")
                                          << ", count " << count);
          int steps = 0;
          CArticleOffsetRange expected{9, 9, 9, 9};
          if (count > 0) {
            for (std::size_t j = k + 1; j < n && steps < count; ++j) {
              if (!startsUnit(j, level)) continue;
              ++steps;
              expected = entries[j].range;
            }
            if (steps < count && !(middle && k + 1 == n)) {  // from inside the last: no move
              ++steps;
              expected = At(entries[n - 1].range.EndArticle(), entries[n - 1].range.EndOffset());
            }
          } else if (middle || k > 0) {
            for (std::size_t j = middle ? k + 1 : k; j-- > 0 && steps < -count;) {
              if (!startsUnit(j, level)) continue;
              ++steps;
              expected = entries[j].range;
            }
          }
          CArticleOffsetRange range{9, 9, 9, 9};
          EXPECT_EQ(types.FindReferenceOffset(position, u"nx", level, count, range), steps);
          EXPECT_EQ(range, expected);
        }
      }
    }
  }
  EXPECT_EQ(reports.reports(), 0);
}

}  // namespace
}  // namespace vestamar::test

// Moves by references and their position codes through the stock data types
// of a resource with a search index: a navigation index whose "bible"
// entries are two chapters of John and their verses, laid over a title
// whose paragraphs are those verses:
//
//   article 0  "Preface.."                             linear  0-10
//   article 1  John 3:1, 3:2, 3:3 (chapter 3)                 10-40
//   article 2  John 4:1, 4:2 (chapter 4)                      40-60
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/interfaces/resource_text_range.h"
#include "files/input/mem_file.h"
#include "refs/system/bible_reference_data.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_indexes.h"
#include "searchindex/data_type_links.h"
#include "searchindex/navigation_index.h"
#include "support/data_type_manager_double.h"
#include "support/ix_writer.h"
#include "support/navigation_entries.h"
#include "unit_title_fixture.h"

namespace text_range_testing {
namespace {

using vestamar::test::UnitEntry;

// Checks that, with a search index, moves and position codes by reference are answered by the
// stock data types. StockReferences writes an index into memory from a handful of entries, reads
// it back through CStockIndexes and feeds its navigation index to CStockDataTypes. The fixture
// points the resource at those data types, and the tests query a range over the title built here.
// Title and entries must agree: each paragraph takes ten positions, its nine characters and the
// paragraph end, which is why verse numbers are padded to two digits.
UnitTitleSpec TwoChapters() {
  UnitTitleSpec spec;
  spec.articles = {{{}, {u"Preface.."}},
                   {{}, {u"John 3:01", u"John 3:02", u"John 3:03"}},
                   {{}, {u"John 4:01", u"John 4:02"}}};
  return spec;
}

// Each entry is start article and offset, then end article and offset, one past the last position.
// With article 1 at 10 and article 2 at 40, {1, 10, 1, 20} is 20-30 in the title. A chapter has
// two number fields and a verse three, matching levels 2 and 3 of the units; a chapter stands
// before its first verse, which shares its start.
std::vector<UnitEntry> ChapterEntries() {
  return {{{1, 0, 1, 30}, {u"43.3"}},   {{1, 0, 1, 10}, {u"43.3.1"}},  {{1, 10, 1, 20}, {u"43.3.2"}},
          {{1, 20, 1, 30}, {u"43.3.3"}}, {{2, 0, 2, 20}, {u"43.4"}},   {{2, 0, 2, 10}, {u"43.4.1"}},
          {{2, 10, 2, 20}, {u"43.4.2"}}};
}

// The search index with its navigation index, and the stock data types
// over it that ask the double for the data type's syntax.
struct StockReferences {
  // Builds in dependency order: the bytes, the file over them, the index read from the file, then
  // the data types over its navigation index. The manager is attached to the index before the
  // navigation index is handed on.
  StockReferences() {
    dtm.settings.syntax = "numeric-hierarchy";
    vestamar::test::NavigationIndexContent content;
    content.fanOut = 3;
    content.dataTypes = {vestamar::test::EntriesOf(u"bible", ChapterEntries())};
    bytes = vestamar::test::IxWriter(3).level(10).subIndex("navindex", navigationIndexRecord(content)).build();
    file = std::make_unique<input::MemFile<util::op::Noop>>(bytes.data(), bytes.size());
    // EXPECT because ASSERT cannot be used in a constructor.
    EXPECT_EQ(indexes.AddIndexFile(*file), 0);
    indexes.GetIndex(0)->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dtm));
    dataTypes.AddNavigationIndex(indexes.GetNavigationIndex(0));
  }

  vestamar::test::DataTypeManagerDouble dtm;
  // MemFile is given a pointer into this buffer, so it is a member declared before the file and
  // outlives it.
  vestamar::test::Bytes bytes;
  std::unique_ptr<input::MemFile<util::op::Noop>> file;
  ResUtil::CStockIndexes indexes;
  // The lambda captures this and the index links to dtm by address, so the struct has to stay
  // where it was built; a copy would still refer to the first object's manager.
  ResUtil::CStockDataTypes dataTypes{[this] { return static_cast<IQelDataTypeManager*>(&dtm); }};
};

class StockUnitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(refs::LoadBibleReferenceData()); }

  void SetUp() override {
    ASSERT_TRUE(title_.opened);
    // Both fields are set before a test creates its range, so every query meets a resource with a
    // stock index.
    resource_.stockIndex = true;
    resource_.stockDataTypes = &stock_.dataTypes;
  }

  struct Moved {
    HRESULT result;
    std::int32_t count;
    std::int32_t lands;
  };
  // Takes a count, unlike a bare unit start or end move, because the table also steps by whole
  // units; the other kinds pass 0 and still report 1 when the start moves.
  Moved MoveStart(const char16_t* unit, std::int32_t kind, std::int32_t count, std::int32_t from) {
    auto range = title_.Range(resource_, from, from);
    std::int32_t moved = -1;
    const HRESULT result = range->Move(kTextRangeStart, unit, kind, count, &moved);
    return {result, moved, range->GetStartPosition()};
  }

  StockReferences stock_;
  UnitTitle title_{TwoChapters()};
  FakeTextRangeResource resource_;
};

// Position 25 lies in 3:2 (20-30) and in chapter 3 (10-40), so the level alone decides where the
// start lands. One chapter on from there is 40, where chapter 4 starts. The unit name is matched
// without regard to case, and a missing type or a position before the first entry gives S_OK, a
// count of 0 and an unmoved start.
TEST_F(StockUnitTest, UnitStartEndAndCountsComeFromTheStockDataTypes) {
  struct Case {
    const char* what;
    const char16_t* unit;
    std::int32_t kind;
    std::int32_t count;
    std::int32_t from;
    std::int32_t moved;
    std::int32_t lands;
  } const cases[] = {
      {"chapter start", u"sr:bible:2", kTextRangeMoveToUnitStart, 0, 25, 1, 10},
      {"chapter end", u"SR:Bible:2", kTextRangeMoveToUnitEnd, 0, 25, 1, 40},
      {"next chapter's end", u"sr:bible:2", kTextRangeMoveToUnitEnd, 0, 45, 1, 60},
      {"verse start", u"sr:bible:3", kTextRangeMoveToUnitStart, 0, 25, 1, 20},
      {"verse end", u"sr:bible:3", kTextRangeMoveToUnitEnd, 0, 25, 1, 30},
      {"one chapter on", u"sr:bible:2", kTextRangeMoveByCount, 1, 25, 1, 40},
      {"a type the resource lacks", u"sr:page", kTextRangeMoveToUnitStart, 0, 25, 0, 25},
      {"outside the type's span", u"sr:bible:2", kTextRangeMoveToUnitStart, 0, 5, 0, 5},
  };
  for (const Case& c : cases) {
    const Moved moved = MoveStart(c.unit, c.kind, c.count, c.from);
    EXPECT_EQ(moved.result, S_OK) << c.what;
    EXPECT_EQ(moved.count, c.moved) << c.what;
    EXPECT_EQ(moved.lands, c.lands) << c.what;
  }
}

// At verse level 20 is both the end of 3:1 and the start of 3:2, hence between units; 10 starts
// chapter 3 with no chapter before it.
TEST_F(StockUnitTest, PositionCodesComeFromTheStockDataTypes) {
  struct Case {
    const char16_t* unit;
    std::int32_t at;
    std::int32_t code;
  } const cases[] = {
      {u"sr:bible:2", 10, kTextRangeAtUnitStart},  {u"sr:bible:2", 25, kTextRangeInsideUnit},
      {u"sr:bible:2", 5, kTextRangeBeforeFirstUnit}, {u"sr:bible:3", 20, kTextRangeBetweenUnits},
      {u"sr:page", 25, 0},
  };
  for (const Case& c : cases) {
    auto range = title_.Range(resource_, c.at, c.at);
    // Preset to -1 so that the 0 expected for sr:page must have been written by the call.
    std::int32_t code = -1;
    ASSERT_EQ(range->GetPositionInfo(kTextRangeStart, c.unit, &code), S_OK);
    EXPECT_EQ(code, c.code) << "at " << c.at;
  }
}

// Chapter 4 lies after 25, yet a move to the last chapter leaves the start in place and reports
// S_OK with a count of 0, so callers must look at the count, not the result.
TEST_F(StockUnitTest, FirstAndLastByReferencesAreNotProvided) {
  const Moved moved = MoveStart(u"sr:bible:2", kTextRangeMoveToLast, 0, 25);
  EXPECT_EQ(moved.result, S_OK);
  EXPECT_EQ(moved.count, 0);
  EXPECT_EQ(moved.lands, 25);
}

}  // namespace
}  // namespace text_range_testing

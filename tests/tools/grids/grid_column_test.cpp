/*
 * Checks how the grid columns turn texts into cell numbers and how they order those cells. A
 * column takes texts through Store, and the cells it answers then go to Compare, GetDisplayText or
 * GetRank; two tests call CompareDataTypeTexts directly. The reference and Strong's number columns
 * work over a comparison object, either the fixed-flags double below or the one inside a data type
 * manager double.
 */
#include "tools/grids/search_results_grid_column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/interfaces/datatypes.h"
#include "support/data_type_manager_double.h"
#include "support/english_default_locale.h"

namespace {

using LibraryTools::DataGridCell;

// Answers the same relation flags for every pair, or fails.
class FixedFlagsCompare final : public Component<FixedFlagsCompare, IQelDataTypeCompare> {
 public:
  // The mask is noted before the failure check, so it is recorded on either path. A failing call
  // leaves relations unwritten.
  HRESULT Compare(const char16_t*, const char16_t*, uint32_t mask, uint32_t* relations) override {
    lastMask = mask;
    if (fail) return E_FAIL;
    *relations = flags;
    return S_OK;
  }
  uint32_t flags = 0;
  uint32_t lastMask = 0;
  bool fail = false;
};

// GetDisplayText hands over an array, which the holder frees once the result has its own copy. The
// text must not be null, as the string is built straight from the pointer.
std::u16string Shown(const LibraryTools::SearchResultsGridColumn& column, DataGridCell cell) {
  std::unique_ptr<char16_t[]> text(column.GetDisplayText(cell));
  return text.get();
}

TEST(GridColumnTest, StringColumnsKeepEveryCopyHashedOnlyDistinctTexts) {
  LibraryTools::SearchResultsGridStringColumn strings;
  const DataGridCell a = strings.Store(u"same");
  const DataGridCell b = strings.Store(u"same");
  EXPECT_NE(a, b);
  EXPECT_EQ(strings.Compare(a, b), 0);
  EXPECT_EQ(Shown(strings, strings.Store(nullptr)), u"");

  LibraryTools::SearchResultsGridHashedStringColumn hashed;
  // Cell numbers follow the first appearance of a text: b gets 0, a gets 1, and the second b finds
  // 0 again, which leaves two texts.
  EXPECT_EQ(hashed.Store(u"b"), 0u);
  EXPECT_EQ(hashed.Store(u"a"), 1u);
  EXPECT_EQ(hashed.Store(u"b"), 0u);
  EXPECT_EQ(hashed.GetTextCount(), 2u);
  EXPECT_GT(hashed.Compare(0, 1), 0);  // "b" after "a", whatever the indexes
  EXPECT_EQ(Shown(hashed, 1), u"a");
}

TEST(GridColumnTest, SortedColumnRanksByCollationKey) {
  const vestamar::test::EnglishDefaultLocale english;
  LibraryTools::SearchResultsGridSortedStringColumn column;
  const DataGridCell zebra = column.Store(u"Zebra");
  const DataGridCell apple = column.Store(u"apple");
  // By code units Z (0x5A) would come before a (0x61), so this order shows that collation decides.
  // Zebra was stored first and still ranks 1, because a rank is a place in the sort order, not in
  // the order of storing.
  EXPECT_LT(column.Compare(apple, zebra), 0);
  EXPECT_EQ(column.GetRank(apple), 0u);
  EXPECT_EQ(column.GetRank(zebra), 1u);

  // Tertiary strength tells case apart: a new index, between the two.
  const DataGridCell capital = column.Store(u"Apple");
  EXPECT_NE(capital, apple);
  EXPECT_LT(column.Compare(apple, capital), 0);
  EXPECT_LT(column.Compare(capital, zebra), 0);

  // An equal sort text answers the earlier index with its display text.
  EXPECT_EQ(column.Store(u"Shown differently", u"apple"), apple);
  EXPECT_EQ(Shown(column, apple), u"apple");

  // The empty text goes before everything.
  const DataGridCell empty = column.Store(nullptr);
  EXPECT_LT(column.Compare(empty, apple), 0);
  EXPECT_EQ(column.Store(u""), empty);

  // Ranks stay a permutation after inserts in the middle.
  std::vector<bool> seen(column.GetTextCount(), false);
  // Four texts are held by now: Zebra, apple, Apple and the empty one. A rank of 4 or more makes
  // at() throw, and a rank given twice leaves another place false, so the count below falls short.
  for (DataGridCell i = 0; i < column.GetTextCount(); ++i) seen.at(column.GetRank(i)) = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(column.GetTextCount()));
}

// The combined flags fix the precedence: 0x2 beats 0x4, 0x4 beats 0x40, 0x40 beats 0x100, and 0x8
// beats 0x10. With no flag set the code units decide, and b after a gives 1.
TEST(GridColumnTest, DataTypeComparisonTakesTheFirstDecisiveFlag) {
  struct Case {
    uint32_t flags;
    int expected;
  };
  // "b" and "a" by units would give 1: every flag set must override that
  // except "none".
  const Case cases[] = {
      {0x1, 0},    {0x2, -1},   {0x4, 1},          {0x40, -1},         {0x100, 1},
      {0x200, -1}, {0x800, 1},  {0x8, -1},         {0x10, 1},          {0, 1},
      {0x20, 1},   {0x2 | 0x4, -1}, {0x4 | 0x40, 1}, {0x40 | 0x100, -1}, {0x10 | 0x8, -1},
  };
  FixedFlagsCompare compare;
  for (const Case& test : cases) {
    compare.flags = test.flags;
    EXPECT_EQ(LibraryTools::CompareDataTypeTexts(&compare, u"b", u"a"), test.expected) << std::hex << test.flags;
  }
  EXPECT_EQ(compare.lastMask, 4095u);
}

TEST(GridColumnTest, EmptyReferencesComeFirstAndFailuresFailTheComparison) {
  FixedFlagsCompare compare;
  // With the comparison set to fail, the next three answers must come from the check for empty
  // texts, made without its help. Null counts as empty.
  compare.fail = true;
  EXPECT_EQ(LibraryTools::CompareDataTypeTexts(&compare, u"", u""), 0);
  EXPECT_EQ(LibraryTools::CompareDataTypeTexts(&compare, u"", u"bible.1"), -1);
  EXPECT_EQ(LibraryTools::CompareDataTypeTexts(&compare, u"bible.1", nullptr), 1);
  try {
    LibraryTools::CompareDataTypeTexts(&compare, u"bible.1", u"bible.2");
    FAIL() << "a failing compare was taken for an answer";
  } catch (const char* message) {
    EXPECT_STREQ(message, "Please review the log file.");
  }

  LibraryTools::SearchResultsGridReferenceColumn column(&compare);
  const DataGridCell filled = column.Store(u"bible.1");
  EXPECT_THROW(column.Compare(filled, column.Store(u"bible.2")), const char*);
  EXPECT_GT(column.Compare(filled, column.Store(u"")), 0);
}

TEST(GridColumnTest, ReferenceColumnOrdersThroughTheDataType) {
  vestamar::test::DataTypeManagerDouble manager;
  LibraryTools::SearchResultsGridReferenceColumn column(&manager.compare);
  // By units "bible.10" sorts before "bible.9"; by the data type after it.
  const DataGridCell ten = column.Store(u"bible.10");
  const DataGridCell nine = column.Store(u"bible.9");
  const DataGridCell empty = column.Store(u"");
  EXPECT_GT(column.Compare(ten, nine), 0);
  EXPECT_LT(column.Compare(empty, nine), 0);
}

TEST(GridColumnTest, StrongsNumbersPutHebrewBeforeGreek) {
  vestamar::test::DataTypeManagerDouble manager;
  LibraryTools::SearchResultsGridStrongsNumberColumn column(&manager.compare);
  const std::vector<const char16_t*> texts = {u"strongs+g.1", u"strongs+h.5000", u"strongs+g.3",
                                              u"strongs+h.20"};
  std::vector<DataGridCell> cells;
  for (const char16_t* text : texts) cells.push_back(column.Store(text));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = 0; j < cells.size(); ++j) {
      // The prefix strongs+ fills positions 0 to 7, so position 8 holds the language letter. Pairs
      // of one language, a cell with itself included, match neither condition and are checked by
      // number after the loops.
      const bool hebrewI = texts[i][8] == u'h';
      const bool hebrewJ = texts[j][8] == u'h';
      if (hebrewI && !hebrewJ) {
        EXPECT_LT(column.Compare(cells[i], cells[j]), 0);
      }
      if (!hebrewI && hebrewJ) {
        EXPECT_GT(column.Compare(cells[i], cells[j]), 0);
      }
    }
  }
  EXPECT_LT(column.Compare(cells[3], cells[1]), 0);  // H20 before H5000
  EXPECT_LT(column.Compare(cells[0], cells[2]), 0);  // G1 before G3
}

}  // namespace

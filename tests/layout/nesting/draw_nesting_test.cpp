/*
 * Walks the enter and leave calls of a nested paint and checks which record each slot points to.
 * Entering through a null slot creates a record, while entering through a slot copied from the
 * caller reuses the caller's record and changes its current object. Leaving must mirror entering,
 * innermost first, because each leave restores what was current before. Whoever created the record
 * normally frees it and gets a null slot back; leaving a mini list is the exception.
 */
#include "layout/nesting/draw_nesting.h"

#include <gtest/gtest.h>

namespace {

// Only the addresses matter.
template <typename T>
T* Fake(int n) {
  // Gives distinct non-null addresses with no object behind them, so they may be compared but
  // never dereferenced. Numbers differ within a type only: CPara 1 and CParaList 1 share the
  // address 0x1000.
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x1000 * n));
}

TEST(DrawNestingTest, APaintSharesOneRecordUntilTheWindowLeaves) {
  CDrawNesting* windowSlot = nullptr;
  CDrawNesting::EnterWindow(Fake<CFEdit>(1), &windowSlot);
  ASSERT_NE(nullptr, windowSlot);
  // A second pointer to the record lets the test look at its fields while the slots change. It
  // must not be read after LeaveWindow.
  CDrawNesting* record = windowSlot;

  CDrawNesting* outerSlot = windowSlot;  // handed down
  CDrawNesting::EnterParaList(Fake<CParaList>(1), &outerSlot);
  CDrawNesting* innerSlot = outerSlot;
  CDrawNesting::EnterParaList(Fake<CParaList>(2), &innerSlot);
  CDrawNesting* paraSlot = innerSlot;
  CDrawNesting::EnterParagraph(Fake<CPara>(1), &paraSlot);
  EXPECT_EQ(Fake<CPara>(1), record->paragraph);
  EXPECT_EQ(Fake<CParaList>(2), record->paraList);
  CDrawNesting::LeaveParagraph(Fake<CPara>(1), &paraSlot);
  // The paragraph did not create the record, so its leave clears the paragraph field and keeps the
  // slot.
  EXPECT_EQ(record, paraSlot);
  EXPECT_EQ(nullptr, record->paragraph);

  CDrawNesting::LeaveParaList(Fake<CParaList>(2), &innerSlot);
  EXPECT_EQ(record, innerSlot);
  EXPECT_EQ(Fake<CParaList>(1), record->paraList);  // the outer list is current again
  CDrawNesting::LeaveParaList(Fake<CParaList>(1), &outerSlot);
  EXPECT_EQ(record, outerSlot);
  EXPECT_EQ(nullptr, record->paraList);

  CDrawNesting::LeaveWindow(Fake<CFEdit>(1), &windowSlot);
  EXPECT_EQ(nullptr, windowSlot);
}

// Each pair starts from a null slot, so the object creates the record itself, and its own leave
// must free it and set the slot back to null. The same slot then serves the next pair.
TEST(DrawNestingTest, ObjectsDrawnOnTheirOwnLeaveNoRecord) {
  CDrawNesting* slot = nullptr;
  CDrawNesting::EnterParagraph(Fake<CPara>(1), &slot);
  ASSERT_NE(nullptr, slot);
  CDrawNesting::LeaveParagraph(Fake<CPara>(1), &slot);
  EXPECT_EQ(nullptr, slot);

  CDrawNesting::EnterTable(Fake<CTablePara>(1), &slot);
  CDrawNesting::LeaveTable(Fake<CTablePara>(1), &slot);
  EXPECT_EQ(nullptr, slot);

  CDrawNesting::EnterParaList(Fake<CParaList>(1), &slot);
  CDrawNesting::LeaveParaList(Fake<CParaList>(1), &slot);
  EXPECT_EQ(nullptr, slot);

  // Leaving with a null slot does nothing.
  CDrawNesting::LeaveParagraph(Fake<CPara>(1), &slot);
  CDrawNesting::LeaveWindow(Fake<CFEdit>(1), &slot);
  CDrawNesting::LeaveMiniList(Fake<CMiniParaList>(1), &slot);
  CDrawNesting::LeaveHtmlTable(Fake<CHtmlTablePara>(1), &slot);
  EXPECT_EQ(nullptr, slot);
}

TEST(DrawNestingTest, LeavingACellListNeverFrees) {
  CDrawNesting* slot = nullptr;
  CDrawNesting::EnterMiniList(Fake<CMiniParaList>(1), &slot);
  CDrawNesting::LeaveMiniList(Fake<CMiniParaList>(1), &slot);
  // The mini list created this record but does not free it; its leave clears just the field. The
  // record therefore needs a later leave from an enclosing object, here the window.
  ASSERT_NE(nullptr, slot);
  EXPECT_EQ(nullptr, slot->miniList);
  CDrawNesting::LeaveWindow(nullptr, &slot);  // the window's leave frees whatever is set
  EXPECT_EQ(nullptr, slot);
}

TEST(DrawNestingTest, ATableDrawnOnItsOwnKeepsItsRecordForItsCells) {
  // Outside a paint the cell's paragraph must not free the record the table
  // still holds.
  CDrawNesting* tableSlot = nullptr;
  CDrawNesting::EnterTable(Fake<CTablePara>(1), &tableSlot);
  CDrawNesting* cellSlot = tableSlot;
  CDrawNesting::EnterMiniList(Fake<CMiniParaList>(1), &cellSlot);
  CDrawNesting* paraSlot = cellSlot;
  CDrawNesting::EnterParagraph(Fake<CPara>(1), &paraSlot);
  CDrawNesting::LeaveParagraph(Fake<CPara>(1), &paraSlot);
  // The paragraph found a record in its slot, so the slot keeps pointing to the table's record.
  // The table's own leave below then frees it once.
  EXPECT_EQ(tableSlot, paraSlot);
  CDrawNesting::LeaveMiniList(Fake<CMiniParaList>(1), &cellSlot);
  CDrawNesting::LeaveTable(Fake<CTablePara>(1), &tableSlot);
  EXPECT_EQ(nullptr, tableSlot);
}

TEST(DrawNestingTest, HtmlTablesNestAndListsInsideThemKeepTheRecord) {
  CDrawNesting* outer = nullptr;
  CDrawNesting::EnterHtmlTable(Fake<CHtmlTablePara>(1), &outer);
  CDrawNesting* inner = outer;
  CDrawNesting::EnterHtmlTable(Fake<CHtmlTablePara>(2), &inner);
  CDrawNesting* list = inner;
  CDrawNesting::EnterParaList(Fake<CParaList>(1), &list);
  CDrawNesting::LeaveParaList(Fake<CParaList>(1), &list);
  EXPECT_EQ(outer, list);
  CDrawNesting::LeaveHtmlTable(Fake<CHtmlTablePara>(2), &inner);
  EXPECT_EQ(outer, inner);
  // Both tables write to the same field, so the inner leave has to put the outer table back, not
  // null.
  EXPECT_EQ(Fake<CHtmlTablePara>(1), outer->htmlTable);
  CDrawNesting::LeaveHtmlTable(Fake<CHtmlTablePara>(1), &outer);
  EXPECT_EQ(nullptr, outer);
}

}  // namespace

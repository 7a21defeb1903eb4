/*
 * Keeps one record of what is being drawn, reached through a slot the caller owns. The first Enter
 * call makes the record, and each Enter sets the pointer for its kind. Paragraph lists and HTML
 * tables can nest, so their outer ones wait on a stack until the inner one is left. Enter and
 * Leave calls must pair up in reverse order, because Leave ignores the object it is given and ends
 * the current one.
 */
#include "layout/nesting/draw_nesting.h"

namespace {

CDrawNesting& Entered(CDrawNesting** slot) {
  if (*slot == nullptr) *slot = new CDrawNesting();
  return **slot;
}

// The slot is nulled so that a later Enter makes a new record and a further Leave does nothing.
void Free(CDrawNesting** slot) {
  delete *slot;
  *slot = nullptr;
}

// Frees the record once nothing is being drawn any more. A parent keeps its
// own pointer to the record it handed down, so a child that freed it while
// the parent is still current would leave the parent's pointer dangling.
void FreeWhenIdle(CDrawNesting** slot) {
  const CDrawNesting& r = **slot;
  // The outer stacks need no test: they are filled when a current entry is replaced, and Leave
  // restores that entry, so a waiting entry means a current one.
  if (r.window == nullptr && r.paraList == nullptr && r.table == nullptr && r.miniList == nullptr &&
      r.paragraph == nullptr && r.htmlTable == nullptr) {
    Free(slot);
  }
}

}  // namespace

void CDrawNesting::EnterWindow(CFEdit* window, CDrawNesting** slot) { Entered(slot).window = window; }

// Frees the record whatever else is still set in it, unlike the other Leave methods.
void CDrawNesting::LeaveWindow(CFEdit* /*window*/, CDrawNesting** slot) {
  if (*slot == nullptr) return;
  (*slot)->window = nullptr;
  Free(slot);
}

void CDrawNesting::EnterParaList(CParaList* list, CDrawNesting** slot) {
  CDrawNesting& record = Entered(slot);
  if (record.paraList != nullptr) record.outerParaLists.push_back(record.paraList);
  record.paraList = list;
}

void CDrawNesting::LeaveParaList(CParaList* /*list*/, CDrawNesting** slot) {
  if (*slot == nullptr) return;
  CDrawNesting& record = **slot;
  // After entering A and then B, leaving makes A current again; leaving once more leaves null.
  record.paraList = nullptr;
  if (!record.outerParaLists.empty()) {
    record.paraList = record.outerParaLists.back();
    record.outerParaLists.pop_back();
  }
  // The reference taken above may be dangling after this call, so it must stay last.
  FreeWhenIdle(slot);
}

void CDrawNesting::EnterTable(CTablePara* table, CDrawNesting** slot) { Entered(slot).table = table; }

void CDrawNesting::LeaveTable(CTablePara* /*table*/, CDrawNesting** slot) {
  if (*slot == nullptr) return;
  (*slot)->table = nullptr;
  FreeWhenIdle(slot);
}

void CDrawNesting::EnterMiniList(CMiniParaList* list, CDrawNesting** slot) { Entered(slot).miniList = list; }

// Does not free the record, even when nothing else is set.
void CDrawNesting::LeaveMiniList(CMiniParaList* /*list*/, CDrawNesting** slot) {
  if (*slot != nullptr) (*slot)->miniList = nullptr;
}

void CDrawNesting::EnterParagraph(CPara* paragraph, CDrawNesting** slot) { Entered(slot).paragraph = paragraph; }

void CDrawNesting::LeaveParagraph(CPara* /*paragraph*/, CDrawNesting** slot) {
  if (*slot == nullptr) return;
  (*slot)->paragraph = nullptr;
  FreeWhenIdle(slot);
}

void CDrawNesting::EnterHtmlTable(CHtmlTablePara* table, CDrawNesting** slot) {
  CDrawNesting& record = Entered(slot);
  if (record.htmlTable != nullptr) record.outerHtmlTables.push_back(record.htmlTable);
  record.htmlTable = table;
}

void CDrawNesting::LeaveHtmlTable(CHtmlTablePara* /*table*/, CDrawNesting** slot) {
  if (*slot == nullptr) return;
  CDrawNesting& record = **slot;
  // Cleared first, so that leaving the outermost table ends with null.
  record.htmlTable = nullptr;
  if (!record.outerHtmlTables.empty()) {
    record.htmlTable = record.outerHtmlTables.back();
    record.outerHtmlTables.pop_back();
  }
  FreeWhenIdle(slot);
}

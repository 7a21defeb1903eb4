// CDrawNesting: which window, paragraph list, table, cell list, paragraph and
// HTML table are being drawn at the moment. Everything drawn in one paint
// shares one record: a parent hands its pointer to the child before drawing
// it. Each operation takes the object and the address of that object's
// record pointer (its slot); an enter makes the record when the slot is null.
// A leave of a list, table, paragraph or HTML table frees the record once
// nothing is being drawn any more (no window, list, table, cell list,
// paragraph or HTML table current), so an object drawn on its own leaves no
// record behind and no parent is left holding a freed one. A leave with a
// null slot does nothing.
#pragma once

#include <cstdint>
#include <vector>

class CFEdit;
class CParaList;
class CTablePara;
class CMiniParaList;
class CPara;
class CHtmlTablePara;

class CDrawNesting {
 public:
  // Window: leaving frees the record whatever else is still set.
  static void EnterWindow(CFEdit* window, CDrawNesting** slot);
  static void LeaveWindow(CFEdit* window, CDrawNesting** slot);
  // Paragraph lists nest: leaving the inner one makes the outer current.
  static void EnterParaList(CParaList* list, CDrawNesting** slot);
  static void LeaveParaList(CParaList* list, CDrawNesting** slot);
  static void EnterTable(CTablePara* table, CDrawNesting** slot);
  static void LeaveTable(CTablePara* table, CDrawNesting** slot);
  // Never frees.
  static void EnterMiniList(CMiniParaList* list, CDrawNesting** slot);
  static void LeaveMiniList(CMiniParaList* list, CDrawNesting** slot);
  static void EnterParagraph(CPara* paragraph, CDrawNesting** slot);
  static void LeaveParagraph(CPara* paragraph, CDrawNesting** slot);
  // HTML tables nest like paragraph lists.
  static void EnterHtmlTable(CHtmlTablePara* table, CDrawNesting** slot);
  static void LeaveHtmlTable(CHtmlTablePara* table, CDrawNesting** slot);

  CFEdit* window = nullptr;
  CParaList* paraList = nullptr;
  CTablePara* table = nullptr;
  CMiniParaList* miniList = nullptr;
  CPara* paragraph = nullptr;
  CHtmlTablePara* htmlTable = nullptr;
  // The display window's client rectangle, given when it paints its body
  // (the drawing layer's CRect is on this floor's level, so a copy of its
  // four values).
  struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
  };
  Rect clientRect;
  std::vector<CParaList*> outerParaLists;
  std::vector<CHtmlTablePara*> outerHtmlTables;
};

// The range walk's hooks: a walk over positions [start, end) of a paragraph
// list, table, cell list or paragraph calls a begin hook per structure, each
// run's Accept (which calls VisitRun) and an end hook; any hook answering
// false stops the walk. Start and end given to a hook are relative to the
// structure it names; offset is that structure's start within the walk's
// outermost list. Field finders and element collectors derive from the base.
#pragma once

#include <cstdint>

#include "layout/runs/run_visitor.h"

class CHtmlTablePara;
class CMiniParaList;
class CObject;
class CPara;
class CParaList;
class CTableCell;
class CTablePara;
class CTableRow;

namespace HvrUtil {

class IFromStartToEndFunctor : public IRunVisitor {
 public:
  virtual bool BeginParaList(CParaList* list, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
  virtual bool BeginTable(CTablePara* table, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
  virtual bool BeginRow(CTableRow* row) = 0;
  virtual bool BeginCell(CTableCell* cell) = 0;
  virtual bool BeginCellList(CMiniParaList* list, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
  virtual bool BeginPara(CPara* para, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
  virtual bool EndParaList(CParaList* list) = 0;
  virtual bool EndTable(CTablePara* table) = 0;
  virtual bool EndRow(CTableRow* row) = 0;
  virtual bool EndCell(CTableCell* cell) = 0;
  virtual bool EndCellList(CMiniParaList* list) = 0;
  virtual bool EndPara(CPara* para) = 0;
  virtual bool ParaOffset(CPara* para, std::int32_t offset) = 0;
  // The HTML table walk's hooks; what each item is belongs to that walk.
  virtual bool BeginHtmlTable(CHtmlTablePara* table, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
  virtual bool EndHtmlTable(CHtmlTablePara* table) = 0;
  virtual bool BeginHtmlRow(CObject* row) = 0;
  virtual bool EndHtmlRow(CObject* row) = 0;
  virtual bool BeginHtmlCell(CObject* cell) = 0;
  virtual bool EndHtmlCell(CObject* cell) = 0;
  virtual bool BeginHtmlCellList(CParaList* list, std::int32_t start, std::int32_t end, std::int32_t offset) = 0;
  virtual bool EndHtmlCellList(CParaList* list) = 0;
};

// Every hook goes on, but the last HTML one, which answers false: a functor
// that does not know the HTML walk ends it there.
class CFromStartToEndFunctor : public IFromStartToEndFunctor {
 public:
  bool VisitRun(CRun*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool BeginParaList(CParaList*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool BeginTable(CTablePara*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool BeginRow(CTableRow*) override { return true; }
  bool BeginCell(CTableCell*) override { return true; }
  bool BeginCellList(CMiniParaList*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool BeginPara(CPara*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool EndParaList(CParaList*) override { return true; }
  bool EndTable(CTablePara*) override { return true; }
  bool EndRow(CTableRow*) override { return true; }
  bool EndCell(CTableCell*) override { return true; }
  bool EndCellList(CMiniParaList*) override { return true; }
  bool EndPara(CPara*) override { return true; }
  bool ParaOffset(CPara*, std::int32_t) override { return true; }
  bool BeginHtmlTable(CHtmlTablePara*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool EndHtmlTable(CHtmlTablePara*) override { return true; }
  bool BeginHtmlRow(CObject*) override { return true; }
  bool EndHtmlRow(CObject*) override { return true; }
  bool BeginHtmlCell(CObject*) override { return true; }
  bool EndHtmlCell(CObject*) override { return true; }
  bool BeginHtmlCellList(CParaList*, std::int32_t, std::int32_t, std::int32_t) override { return true; }
  bool EndHtmlCellList(CParaList*) override { return false; }
};

}  // namespace HvrUtil

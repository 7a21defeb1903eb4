// The paragraph operations of a table, answered by its cells: by position,
// by point, over a range, summed over the cells, and word steps. Cells
// without content are passed over; positions are made relative to the cell
// and shifted back, points made relative to the cell's origin.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "layout/article/clamp32.h"
#include "layout/article/range_functor.h"
#include "layout/article/table_para.h"

using layout_article::Clamp32;

// Calls back for each cell that the range meets, with the range cut to that cell. For cells of
// length 5 and 8 and a range of 3 to 9, the calls get (3, 5) and (0, 4). With index set, the
// lengths counted are index lengths, so start and end must be index positions too. The ends may
// come in either order; an empty range makes no call and leaves the lengths alone.
template <typename Call>
void CTablePara::forRange(std::int32_t start, std::int32_t end, bool index, Call call) {
  if (end < start) std::swap(start, end);
  if (start == end) return;
  std::int64_t s = 0;
  for (const auto& row : rows_) {
    for (const auto& cell : row->GetCells()) {
      CPara* content = cell->GetContent();
      if (content == nullptr) continue;
      // Leaves only this row's loop, but s no longer moves, so later rows stop at their first cell
      // with content.
      if (s >= end) break;
      const std::int32_t length = index ? content->m_nIndexLength : content->m_nLength;
      // An empty cell lying inside the range passes this test and is called with (0, 0), so
      // callbacks must cope with an empty range.
      if (s + length > start) {
        call(*content, Clamp32(std::max<std::int64_t>(start - s, 0)), Clamp32(std::min<std::int64_t>(length, end - s)));
      }
      // The call can change the cell's length.
      s += index ? content->m_nIndexLength : content->m_nLength;
    }
  }
  // Cells may have grown or shrunk under the calls, and the table's own totals have to follow.
  UpdateLengths();
}

// --- By position ---

CPoint CTablePara::PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) {
  CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) {
    // A position no cell holds is tried once more one place earlier, so that the place just after
    // the last position can be drawn at the end of the last cell: in a table of 20 positions, 20
    // becomes 19.
    position = Clamp32(std::int64_t{position} - 1);
    at = FindCellAtPosition(position);
  }
  if (at.cell == nullptr) {
    // Still no cell: the answer is the left edge just below all rows, and height is left
    // unwritten.
    std::int64_t rows = 0;
    for (const auto& row : rows_) rows += row->m_nHeight;
    return CPoint{0, Clamp32(rows)};
  }
  // Uses the position as possibly stepped back above; at.start belongs to that second lookup.
  CPoint point = at.content->PointFromPosition(dc, Clamp32(std::int64_t{position} - at.start), height, end);
  point.x = Clamp32(std::int64_t{point.x} + at.origin.x);
  point.y = Clamp32(std::int64_t{point.y} + at.origin.y);
  return point;
}

// The line is the cell content's business and is passed through unchanged. A position outside the
// cells comes back as it was given.
std::int32_t CTablePara::LineEnd(std::int32_t position, const CLine* line) const {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) return position;
  return Clamp32(std::int64_t{at.start} + at.content->LineEnd(Clamp32(std::int64_t{position} - at.start), line));
}

// Counterpart of LineEnd, with the same fallback to the given position.
std::int32_t CTablePara::LineStart(std::int32_t position, const CLine* line) const {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) return position;
  return Clamp32(std::int64_t{at.start} + at.content->LineStart(Clamp32(std::int64_t{position} - at.start), line));
}

namespace {

// -1 means no word and must survive the shift: moved by 20 it would turn into 19, which looks like
// a real position. Each end is tested by itself.
void ShiftWord(std::int32_t by, std::int32_t& start, std::int32_t& end) {
  if (start != -1) start = Clamp32(std::int64_t{start} + by);
  if (end != -1) end = Clamp32(std::int64_t{end} + by);
}

}  // namespace

// Both ends are set to -1 when no cell holds the position, the same mark for no word that
// ShiftWord leaves alone.
void CTablePara::FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) {
    start = end = -1;
    return;
  }
  at.content->FindWordAt(Clamp32(std::int64_t{position} - at.start), start, end);
  ShiftWord(at.start, start, end);
}

// Outside the cells the return value is select itself, with both ends at -1; otherwise it is the
// content's own answer.
bool CTablePara::GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) {
    start = end = -1;
    return select;
  }
  const bool answer = at.content->GetWordAt(Clamp32(std::int64_t{position} - at.start), start, end, select);
  ShiftWord(at.start, start, end);
  return answer;
}

// Asks only the cell that holds the position and doesn't go on to the next one, unlike
// GetStartOfNextWord. Without a cell, text is left as it was.
void CTablePara::GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) {
    start = end = -1;
    return;
  }
  at.content->GetNextWord(Clamp32(std::int64_t{position} - at.start), start, end, text);
  ShiftWord(at.start, start, end);
}

// Also confined to one cell; GetStartOfPrevWord is the one that crosses into earlier cells.
void CTablePara::GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) {
    start = end = -1;
    return;
  }
  at.content->GetPrevWord(Clamp32(std::int64_t{position} - at.start), start, end);
  ShiftWord(at.start, start, end);
}

// --- By point ---

std::int32_t CTablePara::PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) {
  // A point outside the cells gives 0, which is also a real position, and inside is not written;
  // callers who must tell a miss apart can use PositionFromPointInText.
  const CellAt at = FindCellAtPoint(x, y);
  if (at.cell == nullptr) return 0;
  const std::int32_t answer = at.content->PositionFromPoint(dc, Clamp32(std::int64_t{x} - at.origin.x),
                                                            Clamp32(std::int64_t{y} - at.origin.y), inside);
  return Clamp32(std::int64_t{at.start} + answer);
}

std::int32_t CTablePara::PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run) {
  const CellAt at = FindCellAtPoint(x, y);
  if (at.cell == nullptr) return -1;
  const std::int32_t answer = at.content->PositionFromPointInText(dc, Clamp32(std::int64_t{x} - at.origin.x),
                                                                  Clamp32(std::int64_t{y} - at.origin.y), run);
  // Negative answers are signals, not positions, and go back unshifted, so a miss inside the cell
  // can't turn into a place in the table.
  return answer < 0 ? answer : Clamp32(std::int64_t{at.start} + answer);
}

// The hot spot comes back as a pointer, so nothing in the answer needs shifting; only the point is
// made relative on the way in.
CHotSpot* CTablePara::HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y) {
  const CellAt at = FindCellAtPoint(x, y);
  if (at.cell == nullptr) return nullptr;
  return at.content->HotSpotFromPoint(dc, Clamp32(std::int64_t{x} - at.origin.x),
                                      Clamp32(std::int64_t{y} - at.origin.y));
}

// --- Over a range ---

void CTablePara::Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) {
  forRange(start, end, index, [&](CPara& content, std::int32_t a, std::int32_t b) {
    content.Invert(dc, a, b, clip, false);
  });
}

void CTablePara::ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) {
  forRange(start, end, false, [&](CPara& content, std::int32_t a, std::int32_t b) {
    // The range can be empty here, for a cell of length 0 inside the selection; such a cell is not
    // formatted, but its dirty flags still count.
    if (a < b) content.ApplyFormat(dc, a, b, change);
    // The table takes on the dirty state of its cells. The flags are only raised here, not
    // cleared.
    if (content.m_bDirtyA != 0) m_bDirtyA = 1;
    if (content.m_bDirtyB != 0) m_bDirtyB = 1;
  });
}

// Empties the cells' contents but removes no row or cell. Every cell called works on the same
// repaint value and the same kept list, so the results of several cells come together there.
void CTablePara::DeleteRange(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t& repaint, bool keep,
                             std::vector<std::unique_ptr<CRun>>* kept) {
  forRange(start, end, false, [&](CPara& content, std::int32_t a, std::int32_t b) {
    content.DeleteRange(dc, a, b, repaint, keep, kept);
  });
}

// The cells' own answers are dropped; the result is 0 whatever they return.
std::int32_t CTablePara::FormatRange(std::int32_t start, std::int32_t end, std::int32_t value) {
  forRange(start, end, false,
           [&](CPara& content, std::int32_t a, std::int32_t b) { content.FormatRange(a, b, value); });
  return 0;
}

// Here start and end are the range, while a and b are plain arguments that reach each cell
// unchanged.
void CTablePara::RangeOperation(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t a, std::int32_t b) {
  forRange(start, end, false,
           [&](CPara& content, std::int32_t from, std::int32_t to) { content.RangeOperation(dc, from, to, a, b); });
}

// The first non-zero answer in cell order wins, but the later cells are still asked, all with the
// same out.
std::int32_t CTablePara::TestRange(std::int32_t first, std::int32_t second, std::uint8_t* out) {
  std::int32_t answer = 0;
  forRange(first, second, false, [&](CPara& content, std::int32_t a, std::int32_t b) {
    const std::int32_t found = content.TestRange(a, b, out);
    if (found != 0 && answer == 0) answer = found;
  });
  return answer;
}

// --- Summing ---

void CTablePara::Expand(const ExpandRequest& request) {
  for (const CellAt& at : GetCellContents()) at.content->Expand(request);
  // The display may have added or taken out positions in any cell.
  UpdateLengths();
}

// Finds the cell by index position, lets it convert its own part, and adds the cell's raw start.
// If the first cell has 10 raw and 8 index positions, index 9 is index 1 of the second cell; if
// that converts to 1, the answer is 10 + 1 = 11. An index at or past the end of the last cell
// gives 0.
std::int32_t CTablePara::IndexToNonIndex(std::int32_t index, bool before) const {
  for (const CellAt& at : GetCellContents()) {
    if (index < std::int64_t{at.indexStart} + at.content->m_nIndexLength) {
      return Clamp32(std::int64_t{at.start} +
                     at.content->IndexToNonIndex(Clamp32(std::int64_t{index} - at.indexStart), before));
    }
  }
  return 0;
}

// The reverse way: the cell is chosen by raw length and the result is based on its index start. In
// the same table, raw 11 is raw 1 of the second cell and becomes 8 + 1 = 9 if the cell answers 1.
// Past the end the answer is 0.
std::int32_t CTablePara::NonIndexToIndex(std::int32_t raw) const {
  for (const CellAt& at : GetCellContents()) {
    if (raw < std::int64_t{at.start} + at.content->m_nLength) {
      return Clamp32(std::int64_t{at.indexStart} + at.content->NonIndexToIndex(Clamp32(std::int64_t{raw} - at.start)));
    }
  }
  return 0;
}

// Cells are asked in order and the first that knows the run answers; -1 means none does, so it
// must not be shifted.
std::int32_t CTablePara::FindRun(const CRun* run) const {
  for (const CellAt& at : GetCellContents()) {
    const std::int32_t answer = at.content->FindRun(run);
    if (answer != -1) return Clamp32(std::int64_t{at.start} + answer);
  }
  return -1;
}

// The first match in cell order wins, so a name present in two cells leads to the earlier one.
std::int32_t CTablePara::FindAnchor(const char* name) {
  for (const CellAt& at : GetCellContents()) {
    const std::int32_t answer = at.content->FindAnchor(name);
    if (answer != -1) return Clamp32(std::int64_t{at.start} + answer);
  }
  return -1;
}

std::int32_t CTablePara::FindReference(const refs::CExtRef* reference, bool flag, bool firstPass) {
  for (const CellAt& at : GetCellContents()) {
    const std::int32_t answer = at.content->FindReference(reference, flag, firstPass);
    // Tested for >= 0 and not against -1, because -2 is a separate answer that must neither be
    // shifted nor end the search.
    if (answer >= 0) return Clamp32(std::int64_t{at.start} + answer);
    // The reference began in this cell: the later cells go on from their start.
    if (answer == -2 && flag) reference = nullptr;
  }
  return -1;
}

// Stops at the first cell with a match; -1 is kept for no match.
std::int32_t CTablePara::FindValue(std::int32_t value) {
  for (const CellAt& at : GetCellContents()) {
    const std::int32_t answer = at.content->FindValue(value);
    if (answer != -1) return Clamp32(std::int64_t{at.start} + answer);
  }
  return -1;
}

// start goes to each cell unchanged; the cell's place in the table is carried by the offset alone.
// With offset 100, a cell at raw position 10 gets 110.
void CTablePara::GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts,
                        std::int32_t offset, bool indexOnly) const {
  for (const CellAt& at : GetCellContents()) {
    // As in a paragraph list: the cells collect all their runs, and only the
    // bases count index positions.
    const std::int64_t cellOffset = std::int64_t{offset} + (indexOnly ? at.indexStart : at.start);
    at.content->GetRun(start, runs, starts, Clamp32(cellOffset), false);
  }
}

std::int32_t CTablePara::FindMarkForward(std::int32_t position, const char* name, std::string& text) const {
  for (const CellAt& at : GetCellContents()) {
    // A cell that ends at or before the position has nothing further on to offer.
    if (std::int64_t{at.start} + at.content->m_nLength <= position) continue;
    // A cell wholly after the position gets -1, which says the search began before its first
    // position. For a cell at 10, position 4 becomes -1 and position 12 becomes 2.
    const std::int32_t relative = position < at.start ? -1 : Clamp32(std::int64_t{position} - at.start);
    const std::int32_t answer = at.content->FindMarkForward(relative, name, text);
    if (answer != -1) return Clamp32(std::int64_t{at.start} + answer);
  }
  return -1;
}

std::int32_t CTablePara::FindMarkBackward(std::int32_t position, const char* name, std::string& text) const {
  // A position outside the table, negative ones included, means searching back from the very end.
  if (position < 0 || position >= m_nLength) position = m_nLength;
  const std::vector<CellAt> cells = GetCellContents();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (it->start >= position) continue;
    // The cell holding the position is searched from there, earlier ones from their full length:
    // with cells of 10 positions each and position 15, the second gets 5 and the first 10.
    const std::int32_t relative = Clamp32(std::min<std::int64_t>(std::int64_t{position} - it->start,
                                                                 it->content->m_nLength));
    const std::int32_t answer = it->content->FindMarkBackward(relative, name, text);
    if (answer != -1) return Clamp32(std::int64_t{it->start} + answer);
  }
  return -1;
}

// Calls the hooks in nested order: table, row, cell, then the content's own walk, and the ends in
// reverse. A false from any of them returns at once without the end hooks still due, so a functor
// can't rely on paired ends after a stop. An empty range succeeds without calling any hook.
bool CTablePara::WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                           std::int32_t offset) {
  if (end < start) std::swap(start, end);
  if (start == end) return true;
  if (!functor.BeginTable(this, start, end, offset)) return false;
  std::int64_t p = 0;
  for (const auto& row : rows_) {
    // Only rows at or past the end are left out; rows before the start still get their begin and
    // end hooks.
    if (p >= end) break;
    if (!functor.BeginRow(row.get())) return false;
    for (const auto& cell : row->GetCells()) {
      CPara* content = cell->GetContent();
      if (content == nullptr) continue;
      if (!functor.BeginCell(cell.get())) return false;
      const std::int32_t length = content->m_nLength;
      const std::int64_t a = std::max<std::int64_t>(0, start - p);
      const std::int64_t b = std::min<std::int64_t>(length, end - p);
      // Cells outside the range still get BeginCell and EndCell, so a functor can keep count of
      // columns; only the walk of their content is withheld.
      if (a < b && b > 0 && a < length) {
        // The range is relative to the cell, while the offset grows by the cell's place, so that
        // the content's hooks can find their place in the outermost list.
        if (!content->WalkRange(Clamp32(a), Clamp32(b), functor, Clamp32(offset + p))) return false;
      }
      if (!functor.EndCell(cell.get())) return false;
      p += length;
    }
    if (!functor.EndRow(row.get())) return false;
  }
  return functor.EndTable(this);
}

// --- Word steps ---

void CTablePara::GetStartOfNextWord(std::int32_t position, std::int32_t& start) {
  // Starts from the first cell that ends after the position. A negative position therefore begins
  // with the first cell that has any length.
  const std::vector<CellAt> cells = GetCellContents();
  std::size_t i = 0;
  while (i < cells.size() && std::int64_t{cells[i].start} + cells[i].content->m_nLength <= position) ++i;
  start = -1;
  // At or past the end of the table there is no next word, and start stays -1.
  if (i == cells.size()) return;
  std::int32_t answer = -1;
  cells[i].content->GetStartOfNextWord(Clamp32(std::int64_t{position} - cells[i].start), answer);
  // Nothing more in this cell: the next word starts in a later one.
  while (answer == -1 && i + 1 < cells.size()) {
    ++i;
    // -1 asks a later cell from before its first position, so a word that starts at its very
    // beginning can count.
    cells[i].content->GetStartOfNextWord(-1, answer);
  }
  if (answer == -1) return;
  // Kept within the table's length, whatever the cell answers.
  start = Clamp32(std::min<std::int64_t>(std::int64_t{cells[i].start} + answer, m_nLength));
}

void CTablePara::GetStartOfPrevWord(std::int32_t position, std::int32_t& start) {
  // As in FindMarkBackward, a position outside the table stands for its end.
  if (position < 0 || position >= m_nLength) position = m_nLength;
  const std::vector<CellAt> cells = GetCellContents();
  start = -1;
  bool passed = false;
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    // A cell that starts exactly at the position is still asked, with 0, whereas FindMarkBackward
    // skips it; if it answers -1, the search moves on to the cell before. With cells at 0 and 10
    // and position 12, the second is asked from 2, then the first from its end, 10.
    if (it->start > position) continue;
    // The cell holding the position is asked from there, earlier ones from
    // their end.
    const std::int32_t relative =
        passed ? it->content->m_nLength
               : Clamp32(std::min<std::int64_t>(std::int64_t{position} - it->start, it->content->m_nLength));
    passed = true;
    std::int32_t answer = -1;
    it->content->GetStartOfPrevWord(relative, answer);
    if (answer != -1) {
      start = Clamp32(std::int64_t{it->start} + answer);
      return;
    }
  }
}

// --- Operations this platform does not provide, forwarded ---

std::int32_t CTablePara::FindMarginReferences(CPoint point, void* collector, std::int32_t options) {
  // The cells are chosen by height alone, so the point may lie to the left or right of a cell and
  // its relative x may be negative. All of them add to the same collector.
  for (const CellAt& at : CollectRowCells(point.y)) {
    const CPoint inside{Clamp32(std::int64_t{point.x} - at.origin.x), Clamp32(std::int64_t{point.y} - at.origin.y)};
    at.content->FindMarginReferences(inside, collector, options);
  }
  return 0;
}

// Does its work in the one cell that holds the position; the result is 0 with or without a cell.
std::int32_t CTablePara::ScanToPosition(std::int32_t position) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell != nullptr) at.content->ScanToPosition(Clamp32(std::int64_t{position} - at.start));
  return 0;
}

std::int32_t CTablePara::ScanToPositionB(std::int32_t position) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell != nullptr) at.content->ScanToPositionB(Clamp32(std::int64_t{position} - at.start));
  return 0;
}

// Searches only the cell holding the position and doesn't continue into earlier cells, so -1 means
// not found in that cell, or no cell there.
std::int32_t CTablePara::FindValueBackward(std::int32_t value, std::int32_t position, bool flag) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) return -1;
  const std::int32_t answer = at.content->FindValueBackward(value, Clamp32(std::int64_t{position} - at.start), flag);
  return answer == -1 ? -1 : Clamp32(std::int64_t{at.start} + answer);
}

// Likewise limited to one cell; later cells are not tried.
std::int32_t CTablePara::FindValueForward(std::int32_t value, std::int32_t position, bool flag) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) return -1;
  const std::int32_t answer = at.content->FindValueForward(value, Clamp32(std::int64_t{position} - at.start), flag);
  return answer == -1 ? -1 : Clamp32(std::int64_t{at.start} + answer);
}

// Does nothing when no cell holds the position.
void CTablePara::SetAtPosition(std::int32_t position, std::int32_t value) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell != nullptr) at.content->SetAtPosition(Clamp32(std::int64_t{position} - at.start), value);
}

// a and b are passed as they are; only the offset moves with each cell, by its raw start.
void CTablePara::VisitAll(std::int32_t a, std::int32_t b, std::int32_t offset) {
  for (const CellAt& at : GetCellContents()) at.content->VisitAll(a, b, Clamp32(std::int64_t{offset} + at.start));
}

// Every cell is asked, but the answers are dropped and the table returns 0.
std::int32_t CTablePara::QueryValue() {
  for (const CellAt& at : GetCellContents()) at.content->QueryValue();
  return 0;
}

void CTablePara::NotifyAll(std::int32_t a, std::int32_t b) {
  for (const CellAt& at : GetCellContents()) at.content->NotifyAll(a, b);
}

// The cell is looked up by raw position, so the index is converted first, but the cell itself is
// given the index relative to its index start: index 9 in a cell whose index start is 8 becomes 1.
// The answer is the cell's own and is not shifted.
std::int32_t CTablePara::InsertAtIndex(CDC* dc, std::int32_t index, std::int32_t value) {
  const CellAt at = FindCellAtPosition(IndexToNonIndex(index, false));
  if (at.cell == nullptr) return -1;
  const std::int32_t answer = at.content->InsertAtIndex(dc, Clamp32(std::int64_t{index} - at.indexStart), value);
  // The insertion may have lengthened the cell, which moves the start of every cell after it.
  UpdateLengths();
  return answer;
}

// 0 is the answer when no cell holds the position.
std::int32_t CTablePara::QueryEditAt(std::int32_t position) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell == nullptr) return 0;
  return at.content->QueryEditAt(Clamp32(std::int64_t{position} - at.start));
}

// The position is the second argument here, and a is passed on unchanged; SetAtPosition takes them
// the other way round.
void CTablePara::EditAtPositionA(std::int32_t a, std::int32_t position) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell != nullptr) at.content->EditAtPositionA(a, Clamp32(std::int64_t{position} - at.start));
}

void CTablePara::EditAtPositionB(std::int32_t a, std::int32_t position) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell != nullptr) at.content->EditAtPositionB(a, Clamp32(std::int64_t{position} - at.start));
}

void CTablePara::EditAtPositionC(std::int32_t a, std::int32_t position) {
  const CellAt at = FindCellAtPosition(position);
  if (at.cell != nullptr) at.content->EditAtPositionC(a, Clamp32(std::int64_t{position} - at.start));
}

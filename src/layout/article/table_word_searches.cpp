// The simple word searches of a table, answered by its cells in reading
// order (row by row, column by column; cells without content passed over).
// A table is one position longer than its cells: its end is its length less 1.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/table_para.h"

using layout_article::Clamp32;

std::int32_t CTablePara::GetStartOfNextWordSimple(std::int32_t position) {
  const std::vector<CellAt> cells = GetCellContents();
  std::size_t i = 0;
  while (i < cells.size() && std::int64_t{cells[i].start} + cells[i].content->m_nLength <= position) ++i;
  if (i == cells.size()) return -1;
  const std::int32_t inside = position < cells[i].start ? -1 : Clamp32(std::int64_t{position} - cells[i].start);
  std::int32_t answer = cells[i].content->GetStartOfNextWordSimple(inside);
  // Later cells from their start.
  while (answer == -1 && i + 1 < cells.size()) {
    ++i;
    answer = cells[i].content->GetStartOfNextWordSimple(-1);
  }
  return answer == -1 ? -1 : Clamp32(std::int64_t{cells[i].start} + answer);
}

std::int32_t CTablePara::GetStartOfPrevWordSimple(std::int32_t position) {
  const std::vector<CellAt> cells = GetCellContents();
  if (cells.empty()) return -1;
  const std::int64_t end = std::int64_t{m_nLength} - 1;
  const std::int64_t from = position < 0 || position > end ? end : position;
  std::size_t i = cells.size();
  do {
    --i;
  } while (cells[i].start > from && i > 0);
  if (cells[i].start > from) return -1;
  std::int32_t answer = cells[i].content->GetStartOfPrevWordSimple(
      Clamp32(std::min<std::int64_t>(from - cells[i].start, cells[i].content->m_nLength)));
  // Earlier cells from their end.
  while (answer == -1 && i > 0) {
    --i;
    answer = cells[i].content->GetStartOfPrevWordSimple(-1);
  }
  return answer == -1 ? -1 : Clamp32(std::int64_t{cells[i].start} + answer);
}

void CTablePara::ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  start = end = 0;
  for (const CellAt& at : GetCellContents()) {
    if (position < at.start || position >= std::int64_t{at.start} + at.content->m_nLength) continue;
    std::int32_t s = 0;
    std::int32_t e = 0;
    at.content->ParseWordBreakSimple(Clamp32(std::int64_t{position} - at.start), s, e);
    start = Clamp32(std::int64_t{at.start} + s);
    end = Clamp32(std::int64_t{at.start} + e);
    return;
  }
}

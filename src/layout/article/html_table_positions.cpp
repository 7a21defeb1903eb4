// HTML tables: positions, hit tests, word steps, range walks and lengths,
// answered by the cell concerned and translated between table and cell.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/html_table_para.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/style/para_style.h"

using layout_article::Clamp32;

namespace {

using Table = CHtmlTablePara;

class TableCellFromCount : public Table::TableWalker {
 public:
  explicit TableCellFromCount(std::int64_t position) : position_(position) {}
  bool VisitCell(Table::Cell& cell) override {
    const std::int64_t length = Table::ContentLength(*cell.content);
    if (position_ < offset + length) {
      found = &cell;
      return false;
    }
    offset += length;
    return true;
  }

  Table::Cell* found = nullptr;
  std::int64_t offset = 0;

 private:
  std::int64_t position_;
};

class TableCellFromPoint : public Table::TableWalker {
 public:
  TableCellFromPoint(CPoint point, std::uint16_t direction, bool nearest)
      : point_(point), direction_(direction), nearest_(nearest) {}
  bool VisitCell(Table::Cell& cell) override {
    const std::int64_t left = cell.boxX;
    const std::int64_t right = left + cell.boxWidth;
    const std::int64_t top = cell.boxY;
    const std::int64_t bottom = top + cell.boxHeight;
    const std::int64_t x = point_.x;
    const std::int64_t y = point_.y;
    if (x >= left && x <= right && y >= top && y <= bottom) return take(cell);
    if (!nearest_) return true;
    if (y < top) return take(cell);
    if (y < bottom) {
      if (direction_ == CParaStyle::kLeftToRight && x < left) return take(cell);
      if (direction_ == CParaStyle::kRightToLeft && x > right) return take(cell);
    }
    return true;
  }

  Table::Cell* found = nullptr;

 private:
  bool take(Table::Cell& cell) {
    found = &cell;
    return false;
  }

  CPoint point_;
  std::uint16_t direction_;
  bool nearest_;
};

// The contents with their first raw positions, in reading order.
struct Content {
  Table::Cell* cell;
  std::int64_t start;
};

class ContentCollector : public Table::TableWalker {
 public:
  bool VisitCell(Table::Cell& cell) override {
    contents.push_back({&cell, offset});
    offset += Table::ContentLength(*cell.content);
    return true;
  }
  std::vector<Content> contents;
  std::int64_t offset = 0;
};

class TableLengthRecalculator : public Table::TableWalker {
 public:
  bool VisitCell(Table::Cell& cell) override {
    cell.content->RecalcLengths();
    rowTotal_ += Table::ContentLength(*cell.content);
    return true;
  }
  bool EndRow(Table::Row& row) override {
    row.textLength = Clamp32(rowTotal_);
    total += rowTotal_;
    rowTotal_ = 0;
    return true;
  }
  bool Finish() override {
    total += 1;
    return true;
  }

  std::int64_t total = 0;

 private:
  std::int64_t rowTotal_ = 0;
};

class TableExpander : public Table::TableWalker {
 public:
  TableExpander(CPara& table, const ExpandRequest& request) : table_(table), request_(request) {}
  bool VisitCell(Table::Cell& cell) override {
    CParaList& content = *cell.content;
    const std::int64_t rawBefore = Table::ContentLength(content);
    const std::int64_t indexBefore = Table::ContentIndexLength(content);
    content.Expand(request_);
    table_.m_nLength = Clamp32(std::int64_t{table_.m_nLength} - rawBefore + Table::ContentLength(content));
    table_.m_nIndexLength = Clamp32(std::int64_t{table_.m_nIndexLength} - indexBefore + Table::ContentIndexLength(content));
    rowTotal_ += Table::ContentLength(content);
    return true;
  }
  bool EndRow(Table::Row& row) override {
    row.textLength = Clamp32(rowTotal_);
    rowTotal_ = 0;
    return true;
  }

 private:
  CPara& table_;
  const ExpandRequest& request_;
  std::int64_t rowTotal_ = 0;
};

class TableGetStartOfPrevWord : public Table::TableWalker {
 public:
  TableGetStartOfPrevWord(std::int64_t position, std::int64_t length, bool simple)
      : position_(position), offset_(length), simple_(simple) {}
  bool VisitCell(Table::Cell& cell) override {
    offset_ -= Table::ContentLength(*cell.content);
    if (position_ < offset_) return true;
    const std::int32_t from = continuing_ ? -1 : Clamp32(position_ - offset_);
    const std::int32_t start = simple_ ? cell.content->GetStartOfPrevWordSimple(from)
                                       : cell.content->GetStartOfPrevWord(from);
    if (start != -1) {
      result = Clamp32(offset_ + start);
      return false;
    }
    continuing_ = true;
    return true;
  }

  std::int32_t result = -1;

 private:
  std::int64_t position_;
  std::int64_t offset_;
  bool simple_;
  bool continuing_ = false;
};

// Asks the position's cell, then the next one (searched from before its
// start: -1), no further; `ask(content, local)` answers true when it found
// what it looks for, which ends the search.
template <typename Ask>
void AskCellsForward(Table& table, std::int32_t position, Ask ask) {
  ContentCollector contents;
  table.WalkCells(&contents);
  int asked = 0;
  for (const Content& content : contents.contents) {
    if (position >= content.start + Table::ContentLength(*content.cell->content)) continue;
    const std::int32_t local = position < content.start ? -1 : Clamp32(position - content.start);
    if (ask(content, local)) return;
    if (++asked == 2 || position < content.start) return;
  }
}

}  // namespace

std::int64_t CHtmlTablePara::ContentLength(const CParaList& content) {
  std::int64_t sum = 0;
  for (const CPara* para : content.GetParas()) {
    if (para != nullptr) sum += para->m_nLength;
  }
  return sum;
}

std::int64_t CHtmlTablePara::ContentIndexLength(const CParaList& content) {
  std::int64_t sum = 0;
  for (const CPara* para : content.GetParas()) {
    if (para != nullptr) sum += para->m_nIndexLength;
  }
  return sum;
}

CHtmlTablePara::CellPlace CHtmlTablePara::CellFromPosition(std::int32_t position) {
  TableCellFromCount walker(position);
  WalkCells(&walker);
  if (walker.found == nullptr) return {};
  return {walker.found, Clamp32(walker.offset)};
}

CHtmlTablePara::Cell* CHtmlTablePara::CellAtPoint(CPoint point) {
  TableCellFromPoint inside(point, 0, false);
  WalkCells(&inside);
  if (inside.found != nullptr) return inside.found;
  const std::uint16_t direction = m_pStyle != nullptr ? (m_pStyle->m_wStyleFlags & CParaStyle::kDirectionMask) : 0;
  TableCellFromPoint nearest(point, direction, true);
  WalkCells(&nearest);
  return nearest.found;
}

CPara* CHtmlTablePara::ToContent(Cell& cell, CPoint& point) const {
  point.x = Clamp32(std::int64_t{point.x} - cell.contentX);
  point.y = Clamp32(std::int64_t{point.y} - cell.contentY);
  if (cell.content == nullptr || cell.content->GetCount() == 0) return nullptr;
  return cell.content->GetAt(0);
}

CPoint CHtmlTablePara::PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) {
  const CellPlace place = CellFromPosition(position);
  if (place.cell == nullptr) return CPoint{};
  const Cell& cell = *place.cell;
  CPoint point = cell.content->PointFromPosition(dc, nullptr, Clamp32(std::int64_t{position} - place.start), height, end);
  point.x = Clamp32(std::int64_t{point.x} + cell.contentX);
  point.y = Clamp32(std::int64_t{point.y} + cell.contentY);
  return point;
}

std::int32_t CHtmlTablePara::PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) {
  Cell* cell = CellAtPoint(CPoint{x, y});
  if (cell == nullptr) return -1;
  CPoint local{x, y};
  CPara* first = ToContent(*cell, local);
  if (local.y < 0) return cell->textOffset;
  const std::int32_t found = cell->content->PositionFromPoint(dc, first, local.x, local.y, inside);
  return found == -1 ? -1 : Clamp32(std::int64_t{found} + cell->textOffset);
}

std::int32_t CHtmlTablePara::PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run) {
  Cell* cell = CellAtPoint(CPoint{x, y});
  if (cell == nullptr) return -1;
  CPoint local{x, y};
  CPara* first = ToContent(*cell, local);
  if (local.y < 0) return cell->textOffset;
  const std::int32_t found = cell->content->PositionFromPointInText(dc, first, local.x, local.y, run);
  return found == -1 ? -1 : Clamp32(std::int64_t{found} + cell->textOffset);
}

CHotSpot* CHtmlTablePara::HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y) {
  Cell* cell = CellAtPoint(CPoint{x, y});
  if (cell == nullptr) return nullptr;
  CPoint local{x, y};
  CPara* first = ToContent(*cell, local);
  if (local.y < 0) return nullptr;
  return cell->content->HotSpotFromPoint(dc, first, local.x, local.y);
}

std::int32_t CHtmlTablePara::FindMarginReferences(CPoint point, void* collector, std::int32_t options) {
  for (Row& row : rows_) {
    for (Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      if (point.y < cell.boxY || std::int64_t{point.y} > std::int64_t{cell.boxY} + cell.boxHeight) continue;
      CPoint local = point;
      CPara* first = ToContent(cell, local);
      cell.content->FindMarginReferences(first, local, collector, options);
    }
  }
  return 1;
}

// Line boundaries are the holding paragraph's own, inside its cell.
std::int32_t CHtmlTablePara::lineBoundary(std::int32_t position, const CLine* line, bool end) {
  const CellPlace place = CellFromPosition(position);
  if (place.cell == nullptr) return 0;
  std::int32_t paraStart = 0;
  CPara* para = place.cell->content->GetParaAt(Clamp32(std::int64_t{position} - place.start), &paraStart);
  if (para == nullptr) return 0;
  const std::int64_t base = std::int64_t{place.start} + paraStart;
  const std::int32_t local = Clamp32(position - base);
  return Clamp32(base + (end ? para->LineEnd(local, line) : para->LineStart(local, line)));
}

std::int32_t CHtmlTablePara::LineEnd(std::int32_t position, const CLine* line) const {
  return const_cast<CHtmlTablePara*>(this)->lineBoundary(position, line, true);
}

std::int32_t CHtmlTablePara::LineStart(std::int32_t position, const CLine* line) const {
  return const_cast<CHtmlTablePara*>(this)->lineBoundary(position, line, false);
}

std::int32_t CHtmlTablePara::FindRun(const CRun* run) const {
  std::int64_t base = 0;
  for (const Row& row : rows_) {
    for (const Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      std::int64_t at = base;
      for (const CPara* para : cell.content->GetParas()) {
        if (para == nullptr) continue;
        const std::int32_t found = para->FindRun(run);
        if (found != -1) return Clamp32(at + found);
        at += para->m_nLength;
      }
      base += Table::ContentLength(*cell.content);
    }
  }
  return -1;
}

void CHtmlTablePara::FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  GetWordAt(position, start, end, false);
}

bool CHtmlTablePara::GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) {
  start = end = -1;
  const CellPlace place = CellFromPosition(position);
  if (place.cell == nullptr) return select;
  std::int32_t s = -1;
  std::int32_t e = -1;
  place.cell->content->GetWordAt(Clamp32(std::int64_t{position} - place.start), s, e, select);
  if (s >= 0 && e > s) {
    start = Clamp32(std::int64_t{place.start} + s);
    end = Clamp32(std::int64_t{place.start} + e);
  }
  return select;
}

void CHtmlTablePara::GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) {
  start = end = -1;
  AskCellsForward(*this, position, [&](const Content& content, std::int32_t local) {
    std::int32_t s = -1;
    std::int32_t e = -1;
    content.cell->content->GetNextWord(local, s, e, text);
    if (s < 0 || e <= s) return false;
    start = Clamp32(content.start + s);
    end = Clamp32(content.start + e);
    return true;
  });
}

void CHtmlTablePara::GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  start = end = -1;
  const CellPlace place = CellFromPosition(position);
  if (place.cell == nullptr) return;
  std::int32_t paraStart = 0;
  CPara* para = place.cell->content->GetParaAt(Clamp32(std::int64_t{position} - place.start), &paraStart);
  if (para == nullptr) return;
  const std::int64_t base = std::int64_t{place.start} + paraStart;
  std::int32_t s = -1;
  std::int32_t e = -1;
  para->GetPrevWord(Clamp32(position - base), s, e);
  if (s == -1) return;
  start = Clamp32(base + s);
  end = Clamp32(base + e);
}

void CHtmlTablePara::GetStartOfNextWord(std::int32_t position, std::int32_t& start) {
  start = -1;
  AskCellsForward(*this, position, [&](const Content& content, std::int32_t local) {
    const std::int32_t found = content.cell->content->GetStartOfNextWord(local);
    if (found == -1) return false;
    start = Clamp32(content.start + found);
    return true;
  });
}

std::int32_t CHtmlTablePara::GetStartOfNextWordSimple(std::int32_t position) {
  std::int32_t start = -1;
  AskCellsForward(*this, position, [&](const Content& content, std::int32_t local) {
    const std::int32_t found = content.cell->content->GetStartOfNextWordSimple(local);
    if (found == -1) return false;
    start = Clamp32(content.start + found);
    return true;
  });
  return start;
}

// The cells count back from the end of the last content, not from the
// table's length: that holds the table's end too, and would put every
// answer one position late.
std::int64_t CHtmlTablePara::ContentsLength() {
  ContentCollector contents;
  WalkCells(&contents);
  return contents.offset;
}

void CHtmlTablePara::GetStartOfPrevWord(std::int32_t position, std::int32_t& start) {
  TableGetStartOfPrevWord walker(position, ContentsLength(), false);
  WalkCellsBackward(&walker);
  start = walker.result;
}

std::int32_t CHtmlTablePara::GetStartOfPrevWordSimple(std::int32_t position) {
  TableGetStartOfPrevWord walker(position, ContentsLength(), true);
  WalkCellsBackward(&walker);
  return walker.result;
}

void CHtmlTablePara::ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  const CellPlace place = CellFromPosition(position);
  if (place.cell == nullptr) return;
  std::int32_t s = -1;
  std::int32_t e = -1;
  place.cell->content->ParseWordBreakSimple(Clamp32(std::int64_t{position} - place.start), s, e);
  start = Clamp32(std::int64_t{place.start} + s);
  end = Clamp32(std::int64_t{place.start} + e);
}

void CHtmlTablePara::Expand(const ExpandRequest& request) {
  TableExpander walker(*this, request);
  WalkCells(&walker);
}

void CHtmlTablePara::RecalcLengths() {
  TableLengthRecalculator walker;
  WalkCells(&walker);
  m_nLength = Clamp32(walker.total);
}

std::int32_t CHtmlTablePara::IndexToNonIndex(std::int32_t index, bool before) const {
  std::int64_t raw = 0;
  std::int64_t idx = 0;
  for (const Row& row : rows_) {
    for (const Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      const std::int64_t length = Table::ContentIndexLength(*cell.content);
      if (index < idx + length) {
        return Clamp32(raw + cell.content->IndexToNonIndex(Clamp32(index - idx), before));
      }
      raw += Table::ContentLength(*cell.content);
      idx += length;
    }
  }
  return Clamp32(raw);
}

std::int32_t CHtmlTablePara::NonIndexToIndex(std::int32_t position) const {
  std::int64_t raw = 0;
  std::int64_t idx = 0;
  for (const Row& row : rows_) {
    for (const Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      const std::int64_t length = Table::ContentLength(*cell.content);
      if (position < raw + length) {
        return Clamp32(idx + cell.content->NonIndexToIndex(Clamp32(position - raw)));
      }
      idx += Table::ContentIndexLength(*cell.content);
      raw += length;
    }
  }
  return Clamp32(idx);
}

bool CHtmlTablePara::WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                               std::int32_t offset) {
  if (start == end) return true;
  if (end < start) std::swap(start, end);
  if (!functor.BeginHtmlTable(this, start, end, offset)) return false;
  std::int64_t sum = 0;
  for (Row& row : rows_) {
    if (sum >= end) break;
    if (!functor.BeginHtmlRow(nullptr)) return false;
    for (Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      CParaList& content = *cell.content;
      if (!functor.BeginHtmlCell(&content)) return false;
      const std::int64_t e = Table::ContentLength(content);
      const std::int64_t f = std::max<std::int64_t>(start - sum, 0);
      const std::int64_t g = std::min<std::int64_t>(e, end - sum);
      if (f < g && g > 0 && f < e) {
        if (!content.WalkRange(Clamp32(f), Clamp32(g), functor, Clamp32(offset + sum))) return false;
      }
      if (!functor.EndHtmlCell(&content)) return false;
      sum += e;
    }
    if (!functor.EndHtmlRow(nullptr)) return false;
  }
  return functor.EndHtmlTable(this);
}

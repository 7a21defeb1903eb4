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

// Finds the content that holds a raw position by adding up content lengths in walk order. With
// contents of 5, 0 and 3, position 5 fails the test twice and stops at the third: a boundary
// belongs to the content that starts there, and the empty one is passed by. Position 8 finds no
// cell.
class TableCellFromCount : public Table::TableWalker {
 public:
  explicit TableCellFromCount(std::int64_t position) : position_(position) {}
  bool VisitCell(Table::Cell& cell) override {
    // The cell walks pass by positions without content, so the list is used here without a null
    // check, as in the other walkers.
    const std::int64_t length = Table::ContentLength(*cell.content);
    if (position_ < offset + length) {
      found = &cell;
      return false;
    }
    offset += length;
    return true;
  }

  Table::Cell* found = nullptr;
  // The lengths of the contents before the cell being visited. A hit returns before the addition,
  // so afterwards this is the found content's first position.
  std::int64_t offset = 0;

 private:
  std::int64_t position_;
};

// Hit test with two modes. Without `nearest` a box must hold the point; with it, the first cell in
// row-major order that lies below the point or after it in the reading direction is taken too.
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
    // Both edges count as inside, so a point on an edge shared by two boxes goes to the cell met
    // first.
    if (x >= left && x <= right && y >= top && y <= bottom) return take(cell);
    if (!nearest_) return true;
    // Catches points between rows and points past the end of a row. With rows boxed at 0 to 20 and
    // 24 to 44, height 22 passes the first row and takes the second row's first cell; height 50
    // takes none.
    if (y < top) return take(cell);
    if (y < bottom) {
      // With boxes at 0 to 40 and 44 to 90, x = 42 is not left of the first box but is left of the
      // second, which is taken. Right to left, the test uses the right edge instead.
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

// The raw lengths of all contents.
class TableContentsLength : public Table::TableWalker {
 public:
  bool VisitCell(Table::Cell& cell) override {
    total += Table::ContentLength(*cell.content);
    return true;
  }
  std::int64_t total = 0;
};

// Turns an index position into a raw one. Contents that end at or before the index add their whole
// raw length, and the content holding it converts the rest. An index past the last content gives
// the sum of all raw lengths.
class IndexToNonIndexCounter : public Table::TableWalker {
 public:
  IndexToNonIndexCounter(std::int64_t index, bool before) : index_(index), before_(before) {}
  bool VisitCell(Table::Cell& cell) override {
    const std::int64_t length = Table::ContentIndexLength(*cell.content);
    // With index lengths 4 and 6 and a first raw length of 10, index 5 passes the first content,
    // leaving raw at 10, and the second content converts local index 1.
    if (index_ < indexOffset_ + length) {
      raw += cell.content->IndexToNonIndex(Clamp32(index_ - indexOffset_), before_);
      return false;
    }
    raw += Table::ContentLength(*cell.content);
    indexOffset_ += length;
    return true;
  }

  std::int64_t raw = 0;

 private:
  std::int64_t index_;
  bool before_;
  std::int64_t indexOffset_ = 0;
};

// The reverse of IndexToNonIndexCounter: the cell is chosen by raw lengths while index lengths are
// added up. A raw position past the contents, such as the table's end, gives the sum of all index
// lengths.
class NonIndexToIndexCounter : public Table::TableWalker {
 public:
  explicit NonIndexToIndexCounter(std::int64_t raw) : raw_(raw) {}
  bool VisitCell(Table::Cell& cell) override {
    const std::int64_t length = Table::ContentLength(*cell.content);
    if (raw_ < rawOffset_ + length) {
      index += cell.content->NonIndexToIndex(Clamp32(raw_ - rawOffset_));
      return false;
    }
    index += Table::ContentIndexLength(*cell.content);
    rawOffset_ += length;
    return true;
  }

  std::int64_t index = 0;

 private:
  std::int64_t raw_;
  std::int64_t rawOffset_ = 0;
};

// Tables take no format changes: the walk ends at the first cell.
class TableModifier : public Table::TableWalker {
 public:
  bool VisitCell(Table::Cell& /*cell*/) override { return false; }
};

// Tables hand out no runs: the walk ends at the first cell.
class TableRunGetter : public Table::TableWalker {
 public:
  bool VisitCell(Table::Cell& /*cell*/) override { return false; }
};

// Every cell whose rows hold the point's height; x is not looked at.
class FindMarginReferenceRuns : public Table::TableWalker {
 public:
  FindMarginReferenceRuns(const Table& table, CPoint point, void* data, std::int32_t value)
      : table_(table), point_(point), data_(data), value_(value) {}
  bool VisitCell(Table::Cell& cell) override {
    if (point_.y < cell.boxY || std::int64_t{point_.y} > std::int64_t{cell.boxY} + cell.boxHeight) return true;
    // Each cell needs a fresh copy, because ToContent shifts the point it is given; shifting the
    // member would carry one cell's origin into the next.
    CPoint local = point_;
    CPara* first = table_.ToContent(cell, local);
    cell.content->FindMarginReferences(first, local, data_, value_);
    return true;
  }

 private:
  const Table& table_;
  CPoint point_;
  void* data_;
  std::int32_t value_;
};

// Recounts bottom up: each list refreshes its own lengths first, then its sum goes into the row,
// and the row's sum into the table total.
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
    // The walker serves the whole table, so the row sum must start again at 0 or the next row's
    // text length would include this row.
    rowTotal_ = 0;
    return true;
  }
  bool Finish() override {
    // The table's end is a position of its own that lies in no cell. Rows of 7 and 5 make a table
    // length of 13, with position 12 as the end.
    total += 1;
    return true;
  }

  std::int64_t total = 0;

 private:
  std::int64_t rowTotal_ = 0;
};

// Expands each content and carries the change into the table's raw and index lengths, while row
// text lengths are summed anew.
class TableExpander : public Table::TableWalker {
 public:
  TableExpander(CPara& table, const ExpandRequest& request) : table_(table), request_(request) {}
  bool VisitCell(Table::Cell& cell) override {
    CParaList& content = *cell.content;
    // Both lengths must be taken before Expand, since the old values cannot be had from the list
    // afterwards.
    const std::int64_t rawBefore = Table::ContentLength(content);
    const std::int64_t indexBefore = Table::ContentIndexLength(content);
    content.Expand(request_);
    // Only the difference is applied, which keeps the extra position of the table's end. A table
    // of 13 whose content grows from 5 to 9 becomes 13 - 5 + 9 = 17.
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

// Counts the cells back from the end of the last content; a cell that
// holds the position, or any before it once that one found nothing, is
// asked for the start of its previous word by the list operation given.
class PrevWordStartWalker : public Table::TableWalker {
 public:
  using Ask = std::int32_t (CParaList::*)(std::int32_t) const;
  // `length` must be the sum of the content lengths and the walk must run backward; otherwise the
  // offsets taken down from it miss the starts of the contents.
  PrevWordStartWalker(std::int64_t position, std::int64_t length, Ask ask)
      : position_(position), offset_(length), ask_(ask) {}
  bool VisitCell(Table::Cell& cell) override {
    offset_ -= Table::ContentLength(*cell.content);
    if (position_ < offset_) return true;
    // With contents of 5 and 3, position 6 asks the second list at local position 1. If that finds
    // nothing, the first list is asked with -1 in place of a position, because 6 lies outside it.
    const std::int32_t start = ((*cell.content).*ask_)(continuing_ ? -1 : Clamp32(position_ - offset_));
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
  Ask ask_;
  // Set once a list has answered -1. The search then goes on through earlier cells until one finds
  // a word or the cells run out.
  bool continuing_ = false;
};

class TableGetStartOfPrevWord : public PrevWordStartWalker {
 public:
  TableGetStartOfPrevWord(std::int64_t position, std::int64_t length)
      : PrevWordStartWalker(position, length, &CParaList::GetStartOfPrevWord) {}
};

class TableGetStartOfPrevWordSimple : public PrevWordStartWalker {
 public:
  TableGetStartOfPrevWordSimple(std::int64_t position, std::int64_t length)
      : PrevWordStartWalker(position, length, &CParaList::GetStartOfPrevWordSimple) {}
};

// The functors run over the table's range from a position to its end, base
// 0: the first list or paragraph they meet holds the position.

// The holding paragraph's own line start or end.
class TableLineBoundary : public HvrUtil::CFromStartToEndFunctor {
 public:
  TableLineBoundary(bool end, const CLine* line) : end_(end), line_(line) {}
  bool BeginPara(CPara* para, std::int32_t start, std::int32_t /*end*/, std::int32_t offset) override {
    result = Clamp32(std::int64_t{offset} + (end_ ? para->LineEnd(start, line_) : para->LineStart(start, line_)));
    return false;
  }

  // Stays 0 when no paragraph is met, as at the table's end position.
  std::int32_t result = 0;

 private:
  bool end_;
  const CLine* line_;
};

// The first paragraph that places the run (or the anchor's name) gives its
// position in the table.
class TableCountFromStar : public HvrUtil::CFromStartToEndFunctor {
 public:
  TableCountFromStar(const CRun* run, const char* object) : run_(run), object_(object) {}
  bool BeginPara(CPara* para, std::int32_t /*start*/, std::int32_t /*end*/, std::int32_t offset) override {
    // The run decides the kind of search: with a run the name is not looked at, and an anchor
    // search passes a null run.
    const std::int32_t found = run_ != nullptr ? para->FindRun(run_) : para->FindAnchor(object_);
    if (found == -1) return true;
    result = Clamp32(std::int64_t{offset} + found);
    return false;
  }
  // The paragraph's own answer stands for its runs.
  bool VisitRun(CRun*, std::int32_t, std::int32_t, std::int32_t) override { return true; }

  std::int32_t result = -1;

 private:
  const CRun* run_;
  const char* object_;
};

// Asks only the paragraph that holds the position; earlier paragraphs and cells are not searched.
// The paragraph answers in its own positions, so `offset` is added, except when start is -1, which
// has to stay recognisable as no word.
class TableGetPrevWord : public HvrUtil::CFromStartToEndFunctor {
 public:
  bool BeginPara(CPara* para, std::int32_t rangeStart, std::int32_t /*end*/, std::int32_t offset) override {
    para->GetPrevWord(rangeStart, start, end);
    if (start != -1) {
      start = Clamp32(std::int64_t{offset} + start);
      end = Clamp32(std::int64_t{offset} + end);
    }
    return false;
  }

  std::int32_t start = -1;
  std::int32_t end = -1;
};

// The functors that ask lists: the position's own list, and for the next
// word the list after it, searched from before its start (-1): from its
// first position the lists would pass by a word starting there.
class ListFunctor : public HvrUtil::CFromStartToEndFunctor {
 public:
  explicit ListFunctor(std::int32_t position) : position_(position) {}

 protected:
  // The position within a list met: the range start in the position's own
  // list, -1 in a later one.
  std::int32_t Local(std::int32_t rangeStart, std::int32_t offset) const {
    // With contents of 5 and 3 and position 2, the first list has offset 0 and range start 2,
    // giving 2. The second has offset 5 and range start 0, and -3 is below that, so it is searched
    // from -1.
    const std::int64_t local = std::int64_t{position_} - offset;
    return local >= rangeStart ? Clamp32(local) : -1;
  }
  // Whether a list that found nothing hands on to the next: only the
  // position's own list does.
  bool GoesOn(std::int32_t rangeStart, std::int32_t offset) const {
    return std::int64_t{position_} >= std::int64_t{offset} + rangeStart;
  }

  std::int32_t position_;
};

// Asks the first list met and then ends the walk whatever the answer. An empty or negative range
// counts as no word and leaves both results at -1.
class TableGetWordAt : public HvrUtil::CFromStartToEndFunctor {
 public:
  explicit TableGetWordAt(bool flag) : flag_(flag) {}
  bool BeginParaList(CParaList* list, std::int32_t rangeStart, std::int32_t /*end*/, std::int32_t offset) override {
    std::int32_t s = -1;
    std::int32_t e = -1;
    list->GetWordAt(rangeStart, s, e, flag_);
    if (s >= 0 && e > s) {
      start = Clamp32(std::int64_t{offset} + s);
      end = Clamp32(std::int64_t{offset} + e);
    }
    return false;
  }

  std::int32_t start = -1;
  std::int32_t end = -1;

 private:
  bool flag_;
};

class TableGetNextWord : public ListFunctor {
 public:
  TableGetNextWord(std::int32_t position, CLString* text) : ListFunctor(position), text_(text) {}
  bool BeginParaList(CParaList* list, std::int32_t rangeStart, std::int32_t /*end*/, std::int32_t offset) override {
    std::int32_t s = -1;
    std::int32_t e = -1;
    list->GetNextWord(Local(rangeStart, offset), s, e, text_);
    if (s >= 0 && e > s) {
      start = Clamp32(std::int64_t{offset} + s);
      end = Clamp32(std::int64_t{offset} + e);
      return false;
    }
    // Going on leads to the following list with text in the range; a later list that finds nothing
    // ends the walk with -1 kept as the result.
    return GoesOn(rangeStart, offset);
  }

  std::int32_t start = -1;
  std::int32_t end = -1;

 private:
  CLString* text_;
};

// The start of the next word, by the list operation given.
class NextWordStartFunctor : public ListFunctor {
 public:
  using Ask = std::int32_t (CParaList::*)(std::int32_t) const;
  NextWordStartFunctor(std::int32_t position, Ask ask) : ListFunctor(position), ask_(ask) {}
  bool BeginParaList(CParaList* list, std::int32_t rangeStart, std::int32_t /*end*/, std::int32_t offset) override {
    const std::int32_t found = (list->*ask_)(Local(rangeStart, offset));
    if (found != -1) {
      result = Clamp32(std::int64_t{offset} + found);
      return false;
    }
    return GoesOn(rangeStart, offset);
  }

  std::int32_t result = -1;

 private:
  Ask ask_;
};

class TableGetStartOfNextWord : public NextWordStartFunctor {
 public:
  explicit TableGetStartOfNextWord(std::int32_t position)
      : NextWordStartFunctor(position, &CParaList::GetStartOfNextWord) {}
};

class TableGetStartOfNextWordSimple : public NextWordStartFunctor {
 public:
  explicit TableGetStartOfNextWordSimple(std::int32_t position)
      : NextWordStartFunctor(position, &CParaList::GetStartOfNextWordSimple) {}
};

// Passes the request to the list holding the position and adds the list's offset to both ends.
// Where no list is met, both stay -1.
class TableParseWordBreakSimple : public HvrUtil::CFromStartToEndFunctor {
 public:
  bool BeginParaList(CParaList* list, std::int32_t rangeStart, std::int32_t /*end*/, std::int32_t offset) override {
    std::int32_t s = -1;
    std::int32_t e = -1;
    list->ParseWordBreakSimple(rangeStart, s, e);
    start = Clamp32(std::int64_t{offset} + s);
    end = Clamp32(std::int64_t{offset} + e);
    return false;
  }

  std::int32_t start = -1;
  std::int32_t end = -1;
};

}  // namespace

// Sums in 64 bits and skips null entries. An empty list gives 0, so it takes up no positions in
// the table.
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

// Walks twice so that an exact hit anywhere wins. In a single walk, a cell met earlier could be
// taken as the nearest before the one holding the point is reached.
CHtmlTablePara::Cell* CHtmlTablePara::CellAtPoint(CPoint point) {
  TableCellFromPoint inside(point, 0, false);
  WalkCells(&inside);
  if (inside.found != nullptr) return inside.found;
  const std::uint16_t direction = m_pStyle != nullptr ? (m_pStyle->m_wStyleFlags & CParaStyle::kDirectionMask) : 0;
  TableCellFromPoint nearest(point, direction, true);
  WalkCells(&nearest);
  return nearest.found;
}

// The point is shifted even when null is returned, so callers can go on using it with an empty
// content.
CPara* CHtmlTablePara::ToContent(Cell& cell, CPoint& point) const {
  point.x = Clamp32(std::int64_t{point.x} - cell.contentX);
  point.y = Clamp32(std::int64_t{point.y} - cell.contentY);
  if (cell.content == nullptr || cell.content->GetCount() == 0) return nullptr;
  return cell.content->GetAt(0);
}

// The list answers relative to its content, so the cell's content origin is added. For the end
// position the answer is a zero point and `height` is left untouched.
CPoint CHtmlTablePara::PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) {
  const CellPlace place = CellFromPosition(position);
  if (place.cell == nullptr) return CPoint{};
  const Cell& cell = *place.cell;
  CPoint point = cell.content->PointFromPosition(dc, nullptr, Clamp32(std::int64_t{position} - place.start), height, end);
  point.x = Clamp32(std::int64_t{point.x} + cell.contentX);
  point.y = Clamp32(std::int64_t{point.y} + cell.contentY);
  return point;
}

// Relies on the cell boxes, content origins and text offsets of the latest layout.
std::int32_t CHtmlTablePara::PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) {
  Cell* cell = CellAtPoint(CPoint{x, y});
  if (cell == nullptr) return -1;
  CPoint local{x, y};
  CPara* first = ToContent(*cell, local);
  // A point above the content, in the top padding or in a gap above the cell, means the content's
  // first position. With contentY 40, height 34 gives -6. `inside` is not set on this path.
  if (local.y < 0) return cell->textOffset;
  const std::int32_t found = cell->content->PositionFromPoint(dc, first, local.x, local.y, inside);
  // The -1 must pass through as it is: added to a text offset of 12 it would turn into 11, a
  // position in another content.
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
  // Unlike the position queries, a point above the content gives nothing here, since no text lies
  // there.
  if (local.y < 0) return nullptr;
  return cell->content->HotSpotFromPoint(dc, first, local.x, local.y);
}

std::int32_t CHtmlTablePara::FindMarginReferences(CPoint point, void* collector, std::int32_t options) {
  FindMarginReferenceRuns walker(*this, point, collector, options);
  WalkCells(&walker);
  return 1;
}

// From the position to the table's end, base 0. From the end or past it
// nothing is met (the range walk would turn the range round).
bool CHtmlTablePara::walkFrom(std::int32_t position, HvrUtil::IFromStartToEndFunctor& functor) {
  // The table's end, m_nLength - 1, passes this test but reaches no list: with contents of 7 and
  // 5, position 12 lies past both. The functors then keep their initial values.
  if (position >= m_nLength) return true;
  return WalkRange(position, m_nLength, functor, 0);
}

std::int32_t CHtmlTablePara::LineEnd(std::int32_t position, const CLine* line) const {
  TableLineBoundary functor(true, line);
  // The range walk is not const because functors may change what they meet; this functor only
  // asks, so the cast changes nothing in the table.
  const_cast<CHtmlTablePara*>(this)->walkFrom(position, functor);
  return functor.result;
}

std::int32_t CHtmlTablePara::LineStart(std::int32_t position, const CLine* line) const {
  TableLineBoundary functor(false, line);
  const_cast<CHtmlTablePara*>(this)->walkFrom(position, functor);
  return functor.result;
}

std::int32_t CHtmlTablePara::FindRun(const CRun* run) const {
  TableCountFromStar functor(run, nullptr);
  const_cast<CHtmlTablePara*>(this)->walkFrom(0, functor);
  return functor.result;
}

std::int32_t CHtmlTablePara::FindAnchor(const char* name) {
  TableCountFromStar functor(nullptr, name);
  walkFrom(0, functor);
  return functor.result;
}

void CHtmlTablePara::FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  GetWordAt(position, start, end, false);
}

bool CHtmlTablePara::GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) {
  TableGetWordAt functor(select);
  walkFrom(position, functor);
  start = functor.start;
  end = functor.end;
  // The answer repeats `select`; whether a word was found shows in `start`, which is -1 when there
  // is none.
  return select;
}

void CHtmlTablePara::GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) {
  TableGetNextWord functor(position, text);
  walkFrom(position, functor);
  start = functor.start;
  end = functor.end;
}

void CHtmlTablePara::GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  TableGetPrevWord functor;
  walkFrom(position, functor);
  start = functor.start;
  end = functor.end;
}

void CHtmlTablePara::GetStartOfNextWord(std::int32_t position, std::int32_t& start) {
  TableGetStartOfNextWord functor(position);
  walkFrom(position, functor);
  start = functor.result;
}

std::int32_t CHtmlTablePara::GetStartOfNextWordSimple(std::int32_t position) {
  TableGetStartOfNextWordSimple functor(position);
  walkFrom(position, functor);
  return functor.result;
}

// The cells count back from the end of the last content, not from the
// table's length: that holds the table's end too, and would put every
// answer one position late.
std::int64_t CHtmlTablePara::ContentsLength() {
  TableContentsLength walker;
  WalkCells(&walker);
  return walker.total;
}

void CHtmlTablePara::GetStartOfPrevWord(std::int32_t position, std::int32_t& start) {
  TableGetStartOfPrevWord walker(position, ContentsLength());
  WalkCellsBackward(&walker);
  start = walker.result;
}

std::int32_t CHtmlTablePara::GetStartOfPrevWordSimple(std::int32_t position) {
  TableGetStartOfPrevWordSimple walker(position, ContentsLength());
  WalkCellsBackward(&walker);
  return walker.result;
}

void CHtmlTablePara::ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  TableParseWordBreakSimple functor;
  walkFrom(position, functor);
  start = functor.start;
  end = functor.end;
}

void CHtmlTablePara::Expand(const ExpandRequest& request) {
  TableExpander walker(*this, request);
  WalkCells(&walker);
}

void CHtmlTablePara::RecalcLengths() {
  TableLengthRecalculator walker;
  WalkCells(&walker);
  // The total already includes the table's end position, added in Finish.
  m_nLength = Clamp32(walker.total);
}

std::int32_t CHtmlTablePara::IndexToNonIndex(std::int32_t index, bool before) const {
  IndexToNonIndexCounter walker(index, before);
  const_cast<CHtmlTablePara*>(this)->WalkCells(&walker);
  return Clamp32(walker.raw);
}

std::int32_t CHtmlTablePara::NonIndexToIndex(std::int32_t position) const {
  NonIndexToIndexCounter walker(position);
  const_cast<CHtmlTablePara*>(this)->WalkCells(&walker);
  return Clamp32(walker.index);
}

void CHtmlTablePara::ApplyFormat(CDC* /*dc*/, std::int32_t /*start*/, std::int32_t /*end*/,
                                 const CFormatChange& /*change*/) {
  TableModifier walker;
  WalkCells(&walker);
}

void CHtmlTablePara::ApplyFormatRange(CDC* /*dc*/, std::int32_t /*start*/, std::int32_t /*end*/,
                                      const CFormatChange& /*change*/) {
  TableModifier walker;
  WalkCells(&walker);
}

void CHtmlTablePara::GetRun(std::int32_t /*start*/, std::vector<CRun*>& /*runs*/, std::vector<std::int32_t>& /*starts*/,
                            std::int32_t /*offset*/, bool /*indexOnly*/) const {
  TableRunGetter walker;
  const_cast<CHtmlTablePara*>(this)->WalkCells(&walker);
}

// Walks the part of each content that lies in [start, end), framing table, rows and cells for the
// functor. Any false ends the walk at once, without the closing hooks. Rows and cells before the
// start are framed as well, though their contents are not walked.
bool CHtmlTablePara::WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                               std::int32_t offset) {
  // An empty range meets nothing, not even the table's own hooks.
  if (start == end) return true;
  if (end < start) std::swap(start, end);
  if (!functor.BeginHtmlTable(this, start, end, offset)) return false;
  std::int64_t sum = 0;
  for (Row& row : rows_) {
    // Rows after the range are not framed, but the table is still closed below. Within a row there
    // is no such stop, so its remaining cells are framed too.
    if (sum >= end) break;
    if (!functor.BeginHtmlRow(nullptr)) return false;
    for (Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      CParaList& content = *cell.content;
      if (!functor.BeginHtmlCell(&content)) return false;
      const std::int64_t e = Table::ContentLength(content);
      // The range is cut to this content, in its own positions. For 3 to 7 over contents of 5, 3
      // and 4, the first gets 3 to 5 and the second 0 to 2; the third has an end of -1 and is not
      // walked.
      const std::int64_t f = std::max<std::int64_t>(start - sum, 0);
      const std::int64_t g = std::min<std::int64_t>(e, end - sum);
      if (f < g && g > 0 && f < e) {
        // The base moves on with the contents passed, so positions the functor works out are in
        // the caller's terms: with offset 100, a content after 5 positions gets base 105.
        if (!content.WalkRange(Clamp32(f), Clamp32(g), functor, Clamp32(offset + sum))) return false;
      }
      if (!functor.EndHtmlCell(&content)) return false;
      sum += e;
    }
    if (!functor.EndHtmlRow(nullptr)) return false;
  }
  return functor.EndHtmlTable(this);
}

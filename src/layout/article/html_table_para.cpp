/*
 * Reads a table from an article file into a grid of rows and cells and prepares what layout and
 * drawing use later. Construction runs readTable, which takes the header, then the cell records,
 * then one paragraph list per record. Shared borders are settled between neighbours next, and
 * columns are sorted by the kind of width they declare; this order matters because a cell's border
 * space comes from the merged borders. A malformed record throws, so no half-read table is left.
 * Later passes go through the walkers, which visit only positions holding content.
 */
#include "layout/article/html_table_para.h"

#include <algorithm>
#include <string>
#include <utility>

#include "files/input/read_values.h"
#include "layout/article/clamp32.h"
#include "layout/article/margin_reference.h"
#include "layout/runs/article_record_error.h"
#include "layout/base/title_interface.h"

using layout_article::Clamp32;

namespace {

// Title flags: while articles load, a table found adds kTitleHasTables to a
// title that surveys its content.
constexpr std::uint32_t kTitleSurveysContent = 0x10;
constexpr std::uint32_t kTitleHasTables = 0x20;

constexpr std::size_t kHeaderWords = 26;
// Position and spans take 4 words, width and height 2, flags and background 2 each, padding 4 and
// the four borders 16. ReadCellRecord must take exactly this many, as one cursor runs on from
// record to record.
constexpr std::size_t kCellRecordWords = 30;
// The fewest bytes a cell takes: its record and an empty paragraph list.
constexpr std::size_t kSmallestCell = kCellRecordWords * 2 + 10;

// Tables being read on this thread, outermost first: the reader recurses
// through the cells' paragraph lists.
thread_local int tDepth = 0;

// Counts one level for as long as readTable runs. A constructor that throws has not yet raised
// tDepth, and an exception further down still runs the destructor, so the count is right again
// after a failed read.
class NestingGuard {
 public:
  NestingGuard() {
    if (tDepth >= CHtmlTablePara::kMaxNesting) {
      throw ArticleRecordError("tables nested deeper than " + std::to_string(CHtmlTablePara::kMaxNesting));
    }
    ++tDepth;
  }
  ~NestingGuard() { --tDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

std::uint32_t Join(std::uint16_t low, std::uint16_t high) { return std::uint32_t{low} | (std::uint32_t{high} << 16); }

// Takes the fields of a record in order from the words read for it.
class WordCursor {
 public:
  explicit WordCursor(const std::uint16_t* words) : words_(words) {}
  std::uint16_t u16() { return *words_++; }
  std::int16_t s16() { return static_cast<std::int16_t>(*words_++); }
  std::uint32_t u32() {
    // The low word is read in a statement of its own because C++ does not fix the order in which
    // function arguments are evaluated.
    const std::uint16_t low = u16();
    return Join(low, u16());
  }
  void borders(CHtmlTablePara::Borders& borders) {
    for (CHtmlTablePara::Border& border : borders) {
      border.width = s16();
      border.style = u16();
      border.colour = u32();
    }
  }

 private:
  const std::uint16_t* words_;
};

struct CellRecord {
  std::int32_t row = 0;
  std::int32_t rowSpan = 0;
  std::int32_t col = 0;
  std::int32_t colSpan = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t flags = 0;
  std::uint32_t background = 0;
  CRect padding;
  CHtmlTablePara::Borders borders;
};

CellRecord ReadCellRecord(WordCursor& in) {
  CellRecord record;
  record.row = in.s16();
  record.rowSpan = in.s16();
  record.col = in.s16();
  record.colSpan = in.s16();
  record.width = in.u16();
  record.height = in.u16();
  record.flags = in.u32();
  record.background = in.u32();
  record.padding.top = in.s16();
  record.padding.left = in.s16();
  record.padding.bottom = in.s16();
  record.padding.right = in.s16();
  in.borders(record.borders);
  return record;
}

std::string Place(const CellRecord& record) {
  return "cell record at row " + std::to_string(record.row) + ", column " + std::to_string(record.col) +
         " spanning " + std::to_string(record.rowSpan) + " x " + std::to_string(record.colSpan);
}

}  // namespace

// -1 marks a size not worked out yet. The measured content widths are left alone, because Measure
// keeps its totals from one layout to the next.
void CHtmlTablePara::Cell::ResetLayout() {
  neededHeight = 0;
  contentX = contentY = 0;
  contentWidth = contentHeight = -1;
  boxX = boxY = 0;
  boxWidth = boxHeight = -1;
  textOffset = 0;
}

void CHtmlTablePara::Row::ResetLayout() {
  height = 0;
  for (Cell& cell : cells) cell.ResetLayout();
}

CHtmlTablePara::CHtmlTablePara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                               CFEdit* window, std::uint16_t state)
    : CPara(file, styles, formats, title, window, state), layout_(std::make_unique<LayoutData>()) {
  readTable(file, styles, formats, title, state);
}

CHtmlTablePara::~CHtmlTablePara() {
  layout_.reset();
  rows_.clear();
}

void CHtmlTablePara::readTable(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                               std::uint16_t state) {
  const NestingGuard nesting;
  if (title != nullptr && (title->GetTitleFlags() & kTitleSurveysContent) != 0) {
    title->SetTitleFlags(title->GetTitleFlags() | kTitleHasTables);
  }

  input::ReadValue<std::uint16_t>(file);  // not interpreted
  const std::vector<std::uint16_t> header = input::ReadArray<std::uint16_t>(file, kHeaderWords);
  WordCursor in(header.data());
  style_.flags = in.u32();
  style_.spacingH = in.s16();
  style_.spacingV = in.s16();
  style_.width = in.u16();
  style_.height = in.u16();
  style_.padding.top = in.u16();
  style_.padding.left = in.s16();
  style_.padding.bottom = in.s16();
  style_.padding.right = in.s16();
  in.borders(style_.borders);
  const bool separate = (style_.flags & kSeparateBorders) != 0;
  if (separate) layout_->tableBorder = ComputeBorderSpace(style_.borders, 1);

  const auto rowCount = input::ReadValue<std::uint16_t>(file);
  const auto colCount = input::ReadValue<std::uint16_t>(file);
  const auto recordCount = input::ReadValue<std::uint16_t>(file);
  input::CheckItemCount(file, recordCount, kSmallestCell);
  const std::vector<std::uint16_t> words = input::ReadArray<std::uint16_t>(file, recordCount * kCellRecordWords);

  // Two 16-bit counts would multiply as int, where 65535 x 65535 does not fit, hence the 64 bits.
  // The limit is tested before the grid is allocated.
  const std::uint64_t positions = std::uint64_t{rowCount} * colCount;
  const std::uint32_t limit = title != nullptr ? title->GetMaxTableCells() : ITitle::kDefaultMaxTableCells;
  if (positions > limit) {
    throw ArticleRecordError("a table of " + std::to_string(rowCount) + " x " + std::to_string(colCount) +
                             " cells, more than " + std::to_string(limit));
  }
  rows_.resize(rowCount);
  for (Row& row : rows_) row.cells.resize(colCount);
  layout_->rowCount = rowCount;
  layout_->colCount = colCount;

  // Every record is placed before any list is read: a record outside the
  // grid or over another one fails the table before the lists cost anything.
  std::vector<CellRecord> records;
  records.reserve(recordCount);
  WordCursor cells(words.data());
  for (std::size_t i = 0; i < recordCount; ++i) {
    const CellRecord record = ReadCellRecord(cells);
    // Later code depends on this: colSpan is a divisor in TableMeasure and classifyCells.
    if (record.rowSpan < 1 || record.colSpan < 1) throw ArticleRecordError(Place(record) + ": a span below 1");
    if (record.row < 0 || record.col < 0 || record.row + record.rowSpan > rowCount ||
        record.col + record.colSpan > colCount) {
      throw ArticleRecordError(Place(record) + " outside a grid of " + std::to_string(rowCount) + " x " +
                               std::to_string(colCount));
    }
    for (std::int32_t r = record.row; r < record.row + record.rowSpan; ++r) {
      for (std::int32_t c = record.col; c < record.col + record.colSpan; ++c) {
        Cell& cell = rows_[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)];
        if (cell.occupied != 0) throw ArticleRecordError(Place(record) + " over another cell");
        // Each covered position repeats the record's own row, column and spans, which lets
        // MergeIntoNeighbour find the whole cell from any of them. Only the first position gets
        // the record's padding and borders and, further down, the content.
        cell.row = record.row;
        cell.rowSpan = record.rowSpan;
        cell.col = record.col;
        cell.colSpan = record.colSpan;
        cell.flags = record.flags;
        cell.width = record.width;
        cell.height = record.height;
        cell.background = record.background;
        cell.occupied = 1;
      }
    }
    Cell& first = rows_[static_cast<std::size_t>(record.row)].cells[static_cast<std::size_t>(record.col)];
    first.style.padding = record.padding;
    first.style.borders = record.borders;
    records.push_back(record);
  }

  // The table counts 1 beyond the text of its cells, so one without cells still has a length of 1.
  std::int64_t total = 1;
  for (const CellRecord& record : records) {
    // The lists are stored in the order of the records, so this loop must keep that order.
    auto list = std::make_unique<CParaList>(file, formats, styles, title, nullptr, state);
    Row& row = rows_[static_cast<std::size_t>(record.row)];
    row.textLength = Clamp32(std::int64_t{row.textLength} + list->m_nLength);
    total += list->m_nLength;
    row.cells[static_cast<std::size_t>(record.col)].content = std::move(list);
  }

  // The contents must be in place by now, since both steps skip positions without one.
  if (!separate && !rows_.empty()) mergeBorders();
  classifyCells();
  m_nLength = m_nIndexLength = Clamp32(total);
}

// The divisor is 1 when a border belongs to one box alone and 2 when two cells share it; with 2, a
// width of 15 gives 7. A border that does not count takes no space.
CRect CHtmlTablePara::ComputeBorderSpace(const Borders& borders, std::int32_t divisor) {
  const auto space = [&](Side side) {
    const Border& border = borders[side];
    return border.Counts() ? border.width / divisor : 0;
  };
  CRect rect;
  rect.left = space(kLeft);
  rect.top = space(kTop);
  rect.right = space(kRight);
  rect.bottom = space(kBottom);
  return rect;
}

// A hidden source wins outright, otherwise the wider border, and at equal width the one with the
// lower style value: a source of 15 replaces a target of 10. The mark becomes the target's drawn
// flag, and 0 keeps DrawBoxBorders from drawing that copy. Merging the same border twice changes
// nothing more.
void CHtmlTablePara::MergeBorder(const Border& source, Border& target, std::uint8_t mark) {
  const bool replace = source.style == kBorderHidden || source.width > target.width ||
                       (source.width == target.width && source.style < target.style);
  if (!replace) return;
  target = source;
  target.derived = 1;
  target.drawn = mark;
}

void CHtmlTablePara::MergeIntoNeighbour(const Border& border, std::int64_t row, std::int64_t col, std::size_t side,
                                        std::uint8_t mark) {
  if (border.style == kBorderNone || side > kRight) return;
  // Positions outside the grid are ignored, so callers can pass r - 1 or c + 1 at the edges
  // without testing first.
  if (row < 0 || col < 0 || row >= static_cast<std::int64_t>(rows_.size())) return;
  std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
  if (col >= static_cast<std::int64_t>(cells.size())) return;
  Cell& at = cells[static_cast<std::size_t>(col)];
  MergeBorder(border, at.style.borders[side], mark);
  // Then every position of the record covering it; a position no record
  // covers has spans of -1 and gets only the merge above.
  const std::int64_t rowEnd = std::min<std::int64_t>(std::int64_t{at.row} + at.rowSpan, rows_.size());
  for (std::int64_t i = std::max(0, at.row); i < rowEnd; ++i) {
    std::vector<Cell>& spanned = rows_[static_cast<std::size_t>(i)].cells;
    const std::int64_t colEnd = std::min<std::int64_t>(std::int64_t{at.col} + at.colSpan, spanned.size());
    for (std::int64_t j = std::max(0, at.col); j < colEnd; ++j) {
      MergeBorder(border, spanned[static_cast<std::size_t>(j)].style.borders[side], mark);
    }
  }
}

void CHtmlTablePara::mergeBorders() {
  const std::int64_t rowCount = static_cast<std::int64_t>(rows_.size());
  const std::int64_t colCount = layout_->colCount;
  for (std::int64_t r = 0; r < rowCount; ++r) {
    for (std::int64_t c = 0; c < colCount; ++c) {
      const Cell& cell = rows_[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)];
      if (cell.content == nullptr) continue;
      // A copy: merging into a neighbour may reach back into this cell.
      const Borders borders = cell.style.borders;
      // Each border is offered to the facing side of the neighbour. Mark 0 lets a neighbour that
      // loses keep the width for its own spacing while leaving the line to this cell.
      MergeIntoNeighbour(borders[kTop], r - 1, c, kBottom, 0);
      MergeIntoNeighbour(borders[kLeft], r, c - 1, kRight, 0);
      MergeIntoNeighbour(borders[kBottom], r + 1, c, kTop, 0);
      MergeIntoNeighbour(borders[kRight], r, c + 1, kLeft, 0);
    }
  }

  const auto half = [](const Border& border) { return border.Counts() ? border.width / 2 : 0; };
  CRect& edge = layout_->edgeHalfBorder;
  const Borders& table = style_.borders;
  for (std::int64_t c = 0; c < colCount; ++c) {
    // The table's borders compete with those at the edge and carry mark 1, so the edge positions
    // draw them. Merging comes before measuring: final top borders of 10 and 30 along the first
    // row make edge.top 15.
    MergeIntoNeighbour(table[kTop], 0, c, kTop, 1);
    MergeIntoNeighbour(table[kBottom], rowCount - 1, c, kBottom, 1);
    const auto col = static_cast<std::size_t>(c);
    edge.top = std::max(edge.top, half(rows_.front().cells[col].style.borders[kTop]));
    edge.bottom = std::max(edge.bottom, half(rows_.back().cells[col].style.borders[kBottom]));
  }
  for (std::int64_t r = 0; r < rowCount; ++r) {
    MergeIntoNeighbour(table[kLeft], r, 0, kLeft, 1);
    MergeIntoNeighbour(table[kRight], r, colCount - 1, kRight, 1);
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
    if (cells.empty()) continue;
    edge.left = std::max(edge.left, half(cells.front().style.borders[kLeft]));
    edge.right = std::max(edge.right, half(cells.back().style.borders[kRight]));
  }
}

void CHtmlTablePara::classifyCells() {
  std::vector<Column>& columns = layout_->columns;
  columns.assign(layout_->colCount, Column{});
  // Two cells share a merged border, so each gives up half its width.
  const std::int32_t divisor = (style_.flags & kSeparateBorders) != 0 ? 1 : 2;
  for (Row& row : rows_) {
    for (Cell& cell : row.cells) {
      if (cell.content == nullptr) continue;
      cell.marginRefCount = CountMarginReferences(*cell.content);
      if (cell.marginRefCount > 0) {
        layout_->hasMarginRefs = true;
        // Keeps the smallest count above 0 in the row; 0 stands for none found so far.
        row.minMarginRefs =
            row.minMarginRefs == 0 ? cell.marginRefCount : std::min(row.minMarginRefs, cell.marginRefCount);
      }
      cell.style.borderSpace = ComputeBorderSpace(cell.style.borders, divisor);
      if ((cell.flags & (kCellWidthPercent | kCellWidthTwips)) == 0) continue;
      // A declared width is split evenly over the columns spanned: 50 percent over 2 columns gives
      // 25 each. readTable has checked that the span ends inside the grid, so the iterators below
      // stay in range.
      const std::int32_t share = cell.width / cell.colSpan;
      const auto first = columns.begin() + cell.col;
      const auto end = first + cell.colSpan;
      // The first declaration of a column decides its kind; a percentage
      // never gives way to twips.
      if ((cell.flags & kCellWidthPercent) != 0 && first->width == -1) {
        first->percent = true;
        first->fixed = false;
        first->automatic = false;
        for (auto column = first; column != end; ++column) column->width = share;
      } else if ((cell.flags & kCellWidthTwips) != 0 && !first->percent) {
        first->fixed = true;
        first->percent = false;
        first->automatic = false;
        // Among declarations in twips the largest wins: 1440 followed by 2000 gives 2000.
        for (auto column = first; column != end; ++column) column->width = std::max(column->width, share);
      }
    }
  }
  // Each column goes into exactly one list, in ascending order; ColumnWidths shares out the width
  // list by list.
  for (std::size_t j = 0; j < columns.size(); ++j) {
    const auto index = static_cast<std::int32_t>(j);
    if (columns[j].percent) {
      layout_->percentColumns.push_back(index);
    } else if (columns[j].fixed) {
      layout_->fixedColumns.push_back(index);
    } else {
      layout_->autoColumns.push_back(index);
    }
  }
}

// Goes row by row from the left. Content sits only at a cell's first position, so a spanning cell
// is visited once. A false from the walker ends the walk at once, without a further EndRow or
// Finish, and is returned to the caller.
bool CHtmlTablePara::WalkCells(TableWalker* walker) {
  if (walker == nullptr) return true;
  for (Row& row : rows_) {
    if (!walker->BeginRow(row)) return false;
    for (Cell& cell : row.cells) {
      if (cell.content != nullptr && !walker->VisitCell(cell)) return false;
    }
    if (!walker->EndRow(row)) return false;
  }
  return walker->Finish();
}

// Rows and cells come in reverse, but BeginRow still precedes a row's cells and EndRow follows
// them.
bool CHtmlTablePara::WalkCellsBackward(TableWalker* walker) {
  if (walker == nullptr) return true;
  for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
    if (!walker->BeginRow(*row)) return false;
    for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell) {
      if (cell->content != nullptr && !walker->VisitCell(*cell)) return false;
    }
    if (!walker->EndRow(*row)) return false;
  }
  return walker->Finish();
}

void CHtmlTablePara::GetGridSize(std::int32_t& rows, std::int32_t& cols) const {
  rows = static_cast<std::int32_t>(rows_.size());
  // Rows are all created with the same number of cells, so the first stands for the grid. Without
  // rows the column count is 0, even if the file gave another.
  cols = rows_.empty() ? 0 : static_cast<std::int32_t>(rows_.front().cells.size());
}

// Searches the last row only, from the right, for a cell whose list is not empty, and returns null
// if there is none.
CPara* CHtmlTablePara::LastParagraph() const {
  if (rows_.empty()) return nullptr;
  const std::vector<Cell>& cells = rows_.back().cells;
  for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
    if (cell->content != nullptr && cell->content->GetCount() > 0) return cell->content->GetLastTextPara();
  }
  return nullptr;
}

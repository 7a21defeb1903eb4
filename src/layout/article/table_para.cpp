// Table paragraphs: reading the table record, the table's lengths and the
// cells that hold a position or a point.
#include "layout/article/table_para.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "files/input/file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "layout/article/clamp32.h"
#include "layout/article/mini_para_list.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/shading/cell_shading.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// The fewest bytes a row record takes: six u16 fields and six borders.
constexpr std::size_t kBorderRecord = 12;
// This comes to 6 x 2 + 6 x 12 = 84 bytes and the cell minimum below to 78, so a count of 100 rows
// needs at least 8400 bytes left.
constexpr std::size_t kSmallestRowRecord = 6 * sizeof(std::uint16_t) + 6 * kBorderRecord;
// The fewest bytes a cell record takes: version, flags, right edge,
// shading, two colours, four borders and a paragraph record of seven u16.
constexpr std::size_t kSmallestCellRecord = 4 * sizeof(std::uint16_t) + 2 * sizeof(std::uint32_t) +
                                            4 * kBorderRecord + 7 * sizeof(std::uint16_t);

// Counts read from the file are checked against the bytes left before any
// room is made for them.
void CheckCount(const input::File& file, std::size_t count, std::size_t itemBytes, const char* what) {
  try {
    input::CheckItemCount(file, count, itemBytes);
  } catch (const io::OverrunError&) {
    // An overrun here means the count itself cannot be right, so it becomes a corrupt record;
    // overruns from the plain reads pass through unchanged.
    throw ArticleRecordError(std::string("table ") + what + " count " + std::to_string(count) +
                             " longer than its record");
  }
}

}  // namespace

// --- CTableCell ---

CTableCell::CTableCell(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                       CFEdit* window, std::uint16_t state) {
  // The version decides which fields follow, and a wrong choice would shift the later reads.
  // Version 3 has an options word, version 2 a row span without options; other versions have
  // neither and leave m_nRowSpan at 0, one row.
  const auto version = input::ReadValue<std::uint16_t>(file);
  const std::uint16_t options = version == 3 ? input::ReadValue<std::uint16_t>(file) : 0;
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_nRightEdge = input::ReadValue<std::uint16_t>(file);
  m_nShading = input::ReadValue<std::uint16_t>(file);
  if (version == 2 || (options & kHasRowSpan) != 0) m_nRowSpan = input::ReadValue<std::uint16_t>(file);
  m_crForeground = input::ReadValue<std::uint32_t>(file);
  m_crBackground = input::ReadValue<std::uint32_t>(file);
  for (CBorder* border : {&m_brLeft, &m_brRight, &m_brTop, &m_brBottom}) border->Load(file);
  if ((options & kHasCellList) != 0) {
    m_pContent = std::make_unique<CMiniParaList>(file, styles, formats, title, window, state);
  } else {
    m_pContent = std::make_unique<CPara>(file, styles, formats, title, window, state);
    // The cast comes before the subtraction, so a paragraph without runs gives index -1.
    m_pContent->AddRun(static_cast<std::ptrdiff_t>(m_pContent->GetRunCount()) - 1,
                       std::make_unique<CEndOfParagraphRun>(), true);
  }
}

CTableCell::~CTableCell() { m_pContent.reset(); }

// `room` is the height left over after the top border and the content, not the full cell height. A
// room of 50 moves a middle cell's content down 25 and a bottom cell's 50. Content that fills or
// overflows its cell stays at the top, as it does when both alignment bits are set.
std::int32_t CTableCell::AlignmentOffset(std::int32_t room) const {
  if (room <= 0) return 0;
  switch (m_wFlags & kAlignMask) {
    case kAlignMiddle:
      return room / 2;
    case kAlignBottom:
      return room;
    default:
      return 0;
  }
}

void CTableCell::FillBackground(CDC* dc, std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) const {
  CellShading shading;
  shading.pattern = m_nShading;
  // The flags decide whether a colour counts, not its value, since 0 is a real colour; -1 marks
  // one that is not given.
  shading.foreground = (m_wFlags & kForegroundGiven) != 0 ? static_cast<std::int32_t>(m_crForeground) : -1;
  shading.background = (m_wFlags & kBackgroundGiven) != 0 ? static_cast<std::int32_t>(m_crBackground) : -1;
  if (dc != nullptr && dc->IsPrinting()) {
    // On paper the missing colours are black ink and white paper; clear
    // shading still fills only with a background of its own.
    if (shading.foreground == -1) shading.foreground = 0x000000;
    if (shading.background == -1 && shading.pattern != kShadingClear) shading.background = 0xFFFFFF;
  }
  FillShading(shading, dc, left, top, right, bottom, kShadingTransparentBackground);
}

// --- CTableRow ---

CTableRow::CTableRow(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                     CFEdit* window, std::uint16_t state) {
  input::ReadValue<std::uint16_t>(file);  // reserved
  m_wFlags = input::ReadValue<std::uint16_t>(file);
  m_nPadding = input::ReadValue<std::uint16_t>(file);
  m_nMinHeight = input::ReadValue<std::uint16_t>(file);
  m_nLeftOffset = input::ReadValue<std::uint16_t>(file);
  const auto count = input::ReadValue<std::uint16_t>(file);
  for (CBorder& border : m_borders) border.Load(file);
  // The check stands after the borders so that their bytes are not taken as room for cells.
  CheckCount(file, count, kSmallestCellRecord, "cell");
  cells_.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i)
    cells_.push_back(std::make_unique<CTableCell>(file, styles, formats, title, window, state));
}

CTableRow::~CTableRow() { cells_.clear(); }

// --- CTablePara ---

CTablePara::CTablePara(CFormatList* formats) : CPara(formats) {}

CTablePara::CTablePara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                       CFEdit* window, std::uint16_t state)
    : CPara(file, styles, formats, title, window, state) {
  input::ReadValue<std::uint16_t>(file);  // reserved
  m_wAlignment = input::ReadValue<std::uint16_t>(file);
  input::ReadValue<std::uint16_t>(file);  // skipped
  // The rows are not held to this number; each brings its own cell count.
  m_nColumnCount = input::ReadValue<std::uint16_t>(file);
  const auto count = input::ReadValue<std::uint16_t>(file);
  CheckCount(file, count, kSmallestRowRecord, "row");
  rows_.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i)
    rows_.push_back(std::make_unique<CTableRow>(file, styles, formats, title, window, state));
  UpdateLengths();
}

CTablePara::~CTablePara() { rows_.clear(); }

// Numbers the contents in row order. Rows with contents of length 3 and 4, then 5, get first
// positions 0 and 7 and counts 7 and 5, and the table's length becomes 13. Cells without content
// take no positions. It has to run again when rows or content lengths change.
void CTablePara::UpdateLengths() {
  std::int64_t position = 0;
  std::int64_t index = 0;
  for (const auto& row : rows_) {
    std::int64_t count = 0;
    std::int64_t indexCount = 0;
    for (const auto& cell : row->GetCells()) {
      if (const CPara* content = cell->GetContent()) {
        count += content->m_nLength;
        indexCount += content->m_nIndexLength;
      }
    }
    row->m_nFirstPosition = Clamp32(position);
    row->m_nPositionCount = Clamp32(count);
    row->m_nIndexCount = Clamp32(indexCount);
    position += count;
    index += indexCount;
  }
  // The table's end position comes after its cells.
  m_nLength = Clamp32(position + 1);
  m_nIndexLength = Clamp32(index + 1);
}

void CTablePara::CopyTableAttributes(const CTablePara& other) {
  CopyAttributes(other);
  m_wAlignment = other.m_wAlignment;
  m_nColumnCount = other.m_nColumnCount;
}

// Sets the resolution and measures each content. The summed height is provisional: Layout replaces
// it with one built from row heights, where cells side by side share a row. m_bHasLinks is raised
// here but not cleared.
void CTablePara::CalcRunWidths(CDC* dc) {
  m_nDpiY = GetDeviceCaps(dc, 1);
  m_nDpiX = GetDeviceCaps(dc, 0);
  std::int64_t height = 0;
  for (const auto& row : rows_) {
    for (const auto& cell : row->GetCells()) {
      CPara* content = cell->GetContent();
      if (content == nullptr) continue;
      content->CalcRunWidths(dc);
      height += content->m_nLayoutHeight;
      if (content->m_bHasLinks != 0) m_bHasLinks = 1;
    }
  }
  m_nLayoutHeight = Clamp32(height);
  UpdateLengths();
}

// The contents recount themselves first, then the rows are numbered from the new lengths. Index
// counts take the plain position counts here, whereas UpdateLengths sums the contents' own index
// lengths.
void CTablePara::RecalcLengths() {
  const bool logging = LogLevelEnabled(kLogDebug);
  std::int64_t position = 0;
  for (const auto& row : rows_) {
    std::int64_t sum = 0;
    for (const auto& cell : row->GetCells()) {
      CPara* content = cell->GetContent();
      if (content == nullptr) continue;
      content->RecalcLengths();
      sum += content->m_nLength;
    }
    const std::int32_t count = Clamp32(sum);
    if (count != row->m_nPositionCount && logging) {
      LogMessage(kLogDebug, "RecalcLengths", "Resetting CTableRow from %d to %d", row->m_nPositionCount, count);
    }
    row->m_nFirstPosition = Clamp32(position);
    row->m_nPositionCount = count;
    row->m_nIndexCount = count;
    position += sum;
  }
  const std::int32_t length = Clamp32(position + 1);
  if (length != m_nLength && logging) {
    LogMessage(kLogDebug, "RecalcLengths", "Resetting CTablePara from %d to %d", m_nLength, length);
  }
  m_nLength = length;
  m_nIndexLength = length;
}

// Looks at the last cell of the last row alone and does not search backwards when it has no
// content. The content is asked in turn, so a nested one can answer with a paragraph of its own.
CPara* CTablePara::GetLastTextPara() {
  if (rows_.empty() || rows_.back()->GetCellCount() == 0) return nullptr;
  CPara* content = rows_.back()->GetCells().back()->GetContent();
  return content != nullptr ? content->GetLastTextPara() : nullptr;
}

// A table joined to the paragraph above drops its top border and that border's spacing, but keeps
// the space before.
std::int32_t CTablePara::GetRowsTop() const {
  const CParaStyle& style = *m_pStyle;
  std::int64_t top = ScaleY(style.m_nSpaceBefore);
  if (m_bJoinAbove == 0 && style.m_brTop.IsPresent())
    top += std::int64_t{ScaleY(style.m_brTop.m_nBorderWidth)} + ScaleY(style.m_brTop.m_nBorderSpacing);
  return Clamp32(top);
}

// Gives one entry more than there are rows: a first top of 5 and heights of 20 and 30 give 5, 25,
// 55. The heights are those of the last Layout.
std::vector<std::int64_t> CTablePara::rowTops() const {
  std::vector<std::int64_t> tops;
  tops.reserve(rows_.size() + 1);
  std::int64_t top = GetRowsTop();
  for (const auto& row : rows_) {
    tops.push_back(top);
    top += row->m_nHeight;
  }
  tops.push_back(top);
  return tops;
}

// Starts are summed afresh in the order UpdateLengths uses, so they agree with the rows' first
// positions while those are current. The pointers are borrowed from the table and hold while its
// cells keep their contents.
std::vector<CTablePara::CellAt> CTablePara::GetCellContents() const {
  const std::vector<std::int64_t> tops = rowTops();
  std::vector<CellAt> cells;
  std::int64_t start = 0;
  std::int64_t indexStart = 0;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const CTableRow& row = *rows_[r];
    for (const auto& cell : row.GetCells()) {
      CPara* content = cell->GetContent();
      if (content == nullptr) continue;
      CellAt at;
      at.cell = cell.get();
      at.content = content;
      at.start = Clamp32(start);
      at.indexStart = Clamp32(indexStart);
      at.row = r;
      // The same sum as in Draw, so that lookups find a content where it was painted; the two must
      // change together.
      const std::int32_t room =
          Clamp32(std::int64_t{cell->m_nHeight} - row.m_nTopBorder - content->m_nLayoutHeight);
      at.origin = CPoint{cell->m_nX, Clamp32(tops[r] + row.m_nTopBorder + cell->AlignmentOffset(room))};
      cells.push_back(at);
      start += content->m_nLength;
      indexStart += content->m_nIndexLength;
    }
  }
  return cells;
}

// The stored row counts pick the row, then the contents' lengths pick the cell. With lengths 3 and
// 4, then 5, position 7 passes over the first row, which ends there, and gives the third cell.
// Position 12, the table's end, gives no cell.
CTablePara::CellAt CTablePara::FindCellAtPosition(std::int32_t position) const {
  const std::vector<CellAt> cells = GetCellContents();
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const CTableRow& row = *rows_[r];
    if (std::int64_t{row.m_nFirstPosition} + row.m_nPositionCount <= position) continue;
    const CellAt* last = nullptr;
    for (const CellAt& at : cells) {
      if (at.row != r) continue;
      if (std::int64_t{at.start} + at.content->m_nLength > position) return at;
      last = &at;
    }
    return last != nullptr ? *last : CellAt{};
  }
  return CellAt{};
}

namespace {

// The row whose bottom lies below y; the last one when none does.
std::size_t RowAtY(const std::vector<std::int64_t>& tops, std::int32_t y) {
  // Needs at least one row, since `rows - 1` would wrap round; the callers return early for an
  // empty table. With tops 5, 25, 55, y 24 is in row 0 and y 25 in row 1, while y 2 gives row 0
  // and y 90 row 1.
  const std::size_t rows = tops.size() - 1;
  for (std::size_t r = 0; r < rows; ++r) {
    if (tops[r + 1] > y) return r;
  }
  return rows - 1;
}

}  // namespace

CTablePara::CellAt CTablePara::FindCellAtPoint(std::int32_t x, std::int32_t y) const {
  if (rows_.empty()) return CellAt{};
  const std::vector<std::int64_t> tops = rowTops();
  const std::vector<CellAt> cells = GetCellContents();
  // A cell spanning rows lies over the rows below its own.
  for (const CellAt& at : cells) {
    const CTableCell& cell = *at.cell;
    // These cells are tried first because y alone would choose a lower row, which does not list
    // them.
    if (!cell.SpansRows()) continue;
    const std::int64_t top = tops[at.row];
    if (x >= cell.m_nX && x < std::int64_t{cell.m_nX} + cell.m_nWidth && y >= top && y < top + cell.m_nHeight)
      return at;
  }
  const std::size_t r = RowAtY(tops, y);
  const CellAt* last = nullptr;
  for (const CellAt& at : cells) {
    if (at.row != r) continue;
    // A point in the gap between two cells goes to the one on the right, and a point past the last
    // cell to that cell. With cells at 200 to 2000 and 2200 to 4000, both x 2100 and x 5000 give
    // the second.
    if (std::int64_t{at.cell->m_nX} + at.cell->m_nWidth > x) return at;
    last = &at;
  }
  return last != nullptr ? *last : CellAt{};
}

// Cells are taken by the row they start in, so one spanning down from a higher row is left out.
std::vector<CTablePara::CellAt> CTablePara::CollectRowCells(std::int32_t y) const {
  std::vector<CellAt> row;
  if (rows_.empty()) return row;
  const std::size_t r = RowAtY(rowTops(), y);
  for (const CellAt& at : GetCellContents()) {
    if (at.row == r) row.push_back(at);
  }
  return row;
}

// Compares the cells' direct contents, not paragraphs nested in them. The first content also
// starts at 0, so 0 alone does not tell whether the content was found.
std::int32_t CTablePara::GetCellOffset(const CPara* content) const {
  for (const CellAt& at : GetCellContents()) {
    if (at.content == content) return at.start;
  }
  return 0;
}

CPara* CTablePara::NextCell(const CPara* content) const {
  const std::vector<CellAt> cells = GetCellContents();
  // Writing the bound as `i + 1` avoids wrapping round on an empty list and stops before the last
  // cell, which has no successor.
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
    if (cells[i].content == content) return cells[i + 1].content;
  }
  return nullptr;
}

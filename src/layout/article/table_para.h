// CTablePara: a table in an article, one paragraph holding rows of cells;
// each cell holds one paragraph or a cell list (mini_para_list.h). The table
// lays its cells out in twips scaled to the device, draws their shading,
// borders and contents, hands positions, points and every other paragraph
// request to the cell that holds them, and writes itself as an HTML table
// or, in the other forms, as its cells' contents in row order.
//
// Table record (kind 257, after the u16 kind; little-endian):
//
//   paragraph record          the table's own paragraph (para.h)
//   u16   reserved
//   u16   alignment           0 left, 1 stretch, 2 centre, 3 right
//   u16   skipped
//   u16   column count
//   u16   row count
//   rows:
//     u16 reserved, u16 flags, u16 padding, u16 minimum height,
//     u16 left offset, u16 cell count, 6 x border record (border.h)
//     cells:
//       u16 version           2: a row span follows; 3: an options word
//       u16 options           version 3 only: 0x1 a row span follows,
//                             0x2 the content is a cell list
//       u16 flags, u16 right edge, u16 shading, [u16 row span],
//       u32 foreground, u32 background, 4 x border record
//       content               a cell list record, or a paragraph record
//                             that gets an end run
//
// Lengths are twips. A row or cell count the bytes left cannot hold is a
// corrupt record (ArticleRecordError); a record cut short throws
// io::OverrunError. Nothing read is kept either way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/article/para.h"
#include "layout/style/border.h"

class CTableCell : public CObject {
 public:
  // Bits of the cell flags.
  static constexpr std::uint16_t kForegroundGiven = 0x0001;
  static constexpr std::uint16_t kBackgroundGiven = 0x0002;
  static constexpr std::uint16_t kAlignMask = 0x000C;
  static constexpr std::uint16_t kAlignMiddle = 0x0004;
  static constexpr std::uint16_t kAlignBottom = 0x0008;
  static constexpr std::uint16_t kMergeMask = 0x0030;
  static constexpr std::uint16_t kMergedIntoPrevious = 0x0020;
  // Options of version 3 cells.
  static constexpr std::uint16_t kHasRowSpan = 0x0001;
  static constexpr std::uint16_t kHasCellList = 0x0002;

  CTableCell() = default;
  CTableCell(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
             std::uint16_t state);
  ~CTableCell() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::TableCell; }

  CPara* GetContent() const { return m_pContent.get(); }
  void SetContent(std::unique_ptr<CPara> content) { m_pContent = std::move(content); }
  // Merged into the previous cell: no shading and no borders.
  bool IsMerged() const { return (m_wFlags & kMergeMask) == kMergedIntoPrevious; }
  bool SpansRows() const { return m_nRowSpan > 1; }
  // How far the content moves down inside a cell of `height`.
  std::int32_t AlignmentOffset(std::int32_t height) const;
  // Fills the rectangle with the cell's shading and colours.
  void FillBackground(CDC* dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;

  std::uint16_t m_wFlags = 0;
  std::int32_t m_nRightEdge = 0;  // twips from the row's origin
  std::int32_t m_nX = 0;          // device units, from the layout
  std::int32_t m_nWidth = 0;
  std::int32_t m_nHeight = 0;
  std::int32_t m_nRowSpan = 0;  // 0 or 1: one row
  CBorder m_brLeft;
  CBorder m_brRight;
  CBorder m_brTop;
  CBorder m_brBottom;
  std::int32_t m_nShading = 0;
  COLORREF m_crForeground = 0;
  COLORREF m_crBackground = 0;

 private:
  std::unique_ptr<CPara> m_pContent;
};

class CTableRow : public CObject {
 public:
  CTableRow() = default;
  CTableRow(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
            std::uint16_t state);
  ~CTableRow() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::TableRow; }

  void AddCell(std::unique_ptr<CTableCell> cell) { cells_.push_back(std::move(cell)); }
  const std::vector<std::unique_ptr<CTableCell>>& GetCells() const { return cells_; }
  std::size_t GetCellCount() const { return cells_.size(); }
  CTableCell* GetCell(std::size_t i) const { return cells_[i].get(); }

  std::int32_t m_nFirstPosition = 0;  // the table position of the first cell
  std::int32_t m_nPositionCount = 0;
  std::int32_t m_nIndexCount = 0;
  std::uint16_t m_wFlags = 0;
  CBorder m_borders[6];  // read and kept
  std::int32_t m_nPadding = 0;     // twips, each side of every cell
  std::int32_t m_nMinHeight = 0;   // twips
  std::int32_t m_nLeftOffset = 0;  // twips
  std::int32_t m_nHeight = 0;      // device units, from the layout
  std::int32_t m_nTopBorder = 0;   // the largest top allowance of the cells

 private:
  std::vector<std::unique_ptr<CTableCell>> cells_;
};

class CTablePara : public CPara {
 public:
  static constexpr std::uint16_t kAlignLeft = 0;
  static constexpr std::uint16_t kAlignStretch = 1;
  static constexpr std::uint16_t kAlignCenter = 2;
  static constexpr std::uint16_t kAlignRight = 3;

  // A cell content with the table position of its first position and the
  // origin of its top left inside the table.
  struct CellAt {
    CTableCell* cell = nullptr;  // null: no cell
    CPara* content = nullptr;
    std::int32_t start = 0;
    std::int32_t indexStart = 0;
    CPoint origin;
    std::size_t row = 0;
  };

  // An empty table of the default style, for building in code.
  explicit CTablePara(CFormatList* formats = nullptr);
  CTablePara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
             std::uint16_t state);
  ~CTablePara() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::TablePara; }

  // Takes the row at the end; lengths follow with UpdateLengths.
  void AddRow(std::unique_ptr<CTableRow> row) { rows_.push_back(std::move(row)); }
  const std::vector<std::unique_ptr<CTableRow>>& GetRows() const { return rows_; }
  // The rows' first positions and counts and the table's lengths from the
  // cells' lengths, without logging.
  void UpdateLengths();

  // CopyAttributes, then the other table's alignment and column count.
  virtual void CopyTableAttributes(const CTablePara& other);

  // --- Cells (table_para.cpp) ---
  CellAt FindCellAtPosition(std::int32_t position) const;
  CellAt FindCellAtPoint(std::int32_t x, std::int32_t y) const;
  // The cells of the row at y, with their origins.
  std::vector<CellAt> CollectRowCells(std::int32_t y) const;
  // The content's first table position; 0 when no cell holds it.
  std::int32_t GetCellOffset(const CPara* content) const;
  // The content after this one in row order; null at the end.
  CPara* NextCell(const CPara* content) const;
  // The top of the first row inside the table: space before and top border.
  std::int32_t GetRowsTop() const;
  // Every cell with content in row order, with its starts and origin.
  std::vector<CellAt> GetCellContents() const;

  void CalcRunWidths(CDC* dc) override;
  void RecalcLengths() override;
  CPara* GetLastTextPara() override;

  // --- Layout and drawing (table_layout.cpp) ---
  bool Layout(CDC* dc, std::int32_t width) override;
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) override;

  // --- Output (table_copy.cpp) ---
  void Copy(std::int32_t start, std::int32_t end, ICopySink& sink) override;

  // --- Forwarding to the cells (table_forward.cpp) ---
  CPoint PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) override;
  std::int32_t PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) override;
  std::int32_t PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run) override;
  std::int32_t LineEnd(std::int32_t position, const CLine* line) const override;
  std::int32_t LineStart(std::int32_t position, const CLine* line) const override;
  CHotSpot* HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y) override;
  void Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) override;
  void ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) override;
  void DeleteRange(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t& repaint, bool keep,
                   std::vector<std::unique_ptr<CRun>>* kept) override;
  void Expand(const ExpandRequest& request) override;
  std::int32_t IndexToNonIndex(std::int32_t index, bool before) const override;
  std::int32_t NonIndexToIndex(std::int32_t raw) const override;
  std::int32_t FindRun(const CRun* run) const override;
  std::int32_t FindAnchor(const char* name) override;
  std::int32_t FindReference(const refs::CExtRef* reference, bool flag, bool firstPass) override;
  void GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts, std::int32_t offset,
              bool indexOnly) const override;
  std::int32_t FindMarkForward(std::int32_t position, const char* name, std::string& text) const override;
  std::int32_t FindMarkBackward(std::int32_t position, const char* name, std::string& text) const override;
  bool WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                 std::int32_t offset) override;

  void FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  bool GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) override;
  void GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) override;
  void GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  // Never beyond the table's length; -1 when no cell answers.
  void GetStartOfNextWord(std::int32_t position, std::int32_t& start) override;
  void GetStartOfPrevWord(std::int32_t position, std::int32_t& start) override;
  // The simple word searches, cell by cell in reading order
  // (table_word_searches.cpp). Forward: the cell holding the position from
  // there, later cells from their start. Backward: from the position (the
  // table's end when it is negative or past the length), earlier cells from
  // their end. -1 when no cell answers.
  std::int32_t GetStartOfNextWordSimple(std::int32_t position) override;
  std::int32_t GetStartOfPrevWordSimple(std::int32_t position) override;
  // The cell holding the position alone; (0, 0) when none does.
  void ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) override;

  // Operations this platform does not provide, forwarded to the cells;
  // they answer what the paragraphs' stubs answer.
  std::int32_t FindMarginReferences(CPoint point, void* collector, std::int32_t options) override;
  std::int32_t ScanToPosition(std::int32_t position) override;
  std::int32_t ScanToPositionB(std::int32_t position) override;
  std::int32_t FindValue(std::int32_t value) override;
  std::int32_t FindValueBackward(std::int32_t value, std::int32_t position, bool flag) override;
  std::int32_t FindValueForward(std::int32_t value, std::int32_t position, bool flag) override;
  std::int32_t TestRange(std::int32_t first, std::int32_t second, std::uint8_t* out) override;
  void SetAtPosition(std::int32_t position, std::int32_t value) override;
  void VisitAll(std::int32_t a, std::int32_t b, std::int32_t offset) override;
  std::int32_t QueryValue() override;
  void NotifyAll(std::int32_t a, std::int32_t b) override;
  std::int32_t InsertAtIndex(CDC* dc, std::int32_t index, std::int32_t value) override;
  std::int32_t FormatRange(std::int32_t start, std::int32_t end, std::int32_t value) override;
  std::int32_t QueryEditAt(std::int32_t position) override;
  std::int32_t EditQueryA() override { return 0; }
  std::int32_t EditQueryB() override { return 0; }
  void EditAtPositionA(std::int32_t a, std::int32_t position) override;
  void EditAtPositionB(std::int32_t a, std::int32_t position) override;
  void EditAtPositionC(std::int32_t a, std::int32_t position) override;
  void RangeOperation(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t a, std::int32_t b) override;

  std::uint16_t m_wAlignment = kAlignLeft;
  std::int32_t m_nColumnCount = 0;

 private:
  // Hands each cell its part of [start, end) (over index lengths with
  // `index`), relative to the cell; lengths are summed again after.
  template <typename Call>
  void forRange(std::int32_t start, std::int32_t end, bool index, Call call);
  // The y of each row's top inside the table, and the bottom of the last.
  std::vector<std::int64_t> rowTops() const;

  std::vector<std::unique_ptr<CTableRow>> rows_;
};

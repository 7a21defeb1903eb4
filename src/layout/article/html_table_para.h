// CHtmlTablePara: a table described with HTML and CSS notions, standing in a
// paragraph list beside ordinary paragraphs: a grid of rows and columns, cells
// spanning rows and columns, per-side CSS borders, paddings, border spacing,
// declared widths and heights, backgrounds and alignments. Every cell with
// content holds its own paragraph list, so tables nest. Lengths are twips
// unless a field says pixels.
//
// Record (paragraph kind 4097), after the common paragraph header (para.h);
// little-endian 16-bit words, 32-bit values low word first:
//
//   u16      not interpreted
//   u32      table flags
//   s16 x 2  horizontal and vertical border spacing
//   u16 x 2  width, height
//   u16      padding top; s16 x 3 padding left, bottom, right
//   border x 4   top, left, bottom, right: s16 width, u16 style, u32 colour
//   u16 x 3  row count R, column count C, cell record count N
//   N x cell record (60 bytes):
//     s16 x 4  row, row span, column, column span
//     u16 x 2  width, height
//     u32      cell flags
//     u32      background colour
//     s16 x 4  padding top, left, bottom, right
//     border x 4
//   N x paragraph list (para_list.h), one per cell record in order
//
// A record cut short throws io::OverrunError; a cell record whose span is
// below 1, that reaches outside the grid or onto a position another record
// covers, a grid of more positions than the title allows, or tables nested
// deeper than kMaxNesting throw ArticleRecordError. Nothing read is kept.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/winsys/geometry.h"

struct LineStyle;

class CHtmlTablePara : public CPara {
 public:
  // Border style codes. A border takes space and is drawn only when it is
  // wider than 0 and its style is kDouble or above.
  enum BorderStyle : std::uint32_t {
    kBorderNone = 1,
    kBorderHidden = 2,
    kBorderDouble = 3,
    kBorderSolid = 4,
    kBorderDashed = 5,
    kBorderDotted = 6,
    kBorderRidge = 7,
    kBorderOutset = 8,
    kBorderGroove = 9,
    kBorderInset = 10,
  };
  // Sides of a box, in the order its borders are kept.
  enum Side : std::size_t { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

  // Table flags.
  static constexpr std::uint32_t kCollapse = 0x1;  // CSS output only
  static constexpr std::uint32_t kSeparateBorders = 0x2;
  static constexpr std::uint32_t kPlaceLeft = 0x4;
  static constexpr std::uint32_t kPlaceRight = 0x8;
  static constexpr std::uint32_t kPlaceCentre = 0x10;
  static constexpr std::uint32_t kWidthPercent = 0x100;  // used for 11 to 100
  static constexpr std::uint32_t kWidthTwips = 0x200;
  static constexpr std::uint32_t kHeightTwips = 0x400;  // CSS output only

  // Cell flags.
  static constexpr std::uint32_t kAlignTop = 0x1;
  static constexpr std::uint32_t kAlignMiddle = 0x2;
  static constexpr std::uint32_t kAlignBottom = 0x4;
  static constexpr std::uint32_t kTextLeft = 0x8;  // text alignment: CSS output only
  static constexpr std::uint32_t kTextCenter = 0x10;
  static constexpr std::uint32_t kTextRight = 0x20;
  static constexpr std::uint32_t kTextJustify = 0x40;
  static constexpr std::uint32_t kCellWidthPercent = 0x80;
  static constexpr std::uint32_t kCellWidthTwips = 0x100;
  static constexpr std::uint32_t kCellHeightTwips = 0x200;  // CSS output only

  // Backgrounds that mean none.
  static constexpr std::uint32_t kNoBackground = 0xFFFFFFFF;
  static constexpr std::uint32_t kNoBackgroundAlt = 0xFFFFFFFE;

  // Tables inside cells deeper than this are refused: the reader recurses.
  static constexpr int kMaxNesting = 32;

  struct Border {
    std::uint8_t drawn = 1;    // the box holding it draws it when borders merge
    std::uint8_t derived = 0;  // taken over from a neighbour or the table
    std::int16_t width = 0;
    std::uint32_t style = kBorderNone;
    std::uint32_t colour = 0;  // 0x00BBGGRR

    bool Counts() const { return width > 0 && style >= kBorderDouble; }
  };
  using Borders = std::array<Border, 4>;

  struct TableStyle {
    Borders borders;
    CRect padding;
    std::uint32_t flags = 0x41;
    std::int16_t spacingH = 30;
    std::int16_t spacingV = 30;
    std::int32_t width = -1;  // twips or percent, as the flags say
    std::int32_t height = -1;
  };

  struct CellStyle {
    Borders borders;
    CRect padding{30, 30, 30, 30};
    CRect borderSpace;  // the border widths inside the cell box
  };

  // One per grid position. Only the top-left position of a cell record has
  // content and a meaningful style; the positions its spans cover repeat its
  // place, spans, flags, sizes and background.
  struct Cell {
    std::int32_t row = -1;
    std::int32_t rowSpan = -1;
    std::int32_t col = -1;
    std::int32_t colSpan = -1;
    std::unique_ptr<CParaList> content;
    std::uint32_t flags = kAlignTop;
    CellStyle style;
    std::int32_t width = -1;  // twips or percent, as the flags say
    std::int32_t height = -1;
    std::uint32_t background = kNoBackground;
    std::uint8_t occupied = 0;
    std::int32_t marginRefCount = 0;
    // Layout, in pixels.
    std::int32_t minContentWidth = 0;
    std::int32_t maxContentWidth = 0;
    std::int32_t neededHeight = 0;
    std::int32_t contentX = 0;  // from the paragraph's origin
    std::int32_t contentY = 0;
    std::int32_t contentWidth = -1;
    std::int32_t contentHeight = -1;
    std::int32_t boxX = 0;
    std::int32_t boxY = 0;
    std::int32_t boxWidth = -1;
    std::int32_t boxHeight = -1;
    std::int32_t textOffset = 0;  // raw position of the content in the table

    bool HasBackground() const { return background != kNoBackground && background != kNoBackgroundAlt; }
    void ResetLayout();
  };

  struct Row {
    std::uint8_t reserved = 0;
    std::int32_t textLength = 0;  // the raw lengths of the row's contents
    std::int32_t reserved2 = 0;
    std::int32_t height = 0;  // pixels
    std::vector<Cell> cells;  // one per column
    std::int32_t minMarginRefs = 0;  // the fewest of the cells that have any

    void ResetLayout();
  };

  struct Column {
    std::int32_t minWidth = 0;  // pixels
    std::int32_t maxWidth = 0;
    std::int32_t width = -1;  // twips or percent; -1 when no cell declares one
    bool percent = false;
    bool fixed = false;
    bool automatic = true;
  };

  struct LayoutData {
    std::int32_t spacingX = 0;  // pixels; 0 unless separate borders
    std::int32_t spacingY = 0;
    CRect tableBorder;     // the table's own borders, with separate borders
    CRect edgeHalfBorder;  // merged: the widest half border along each edge
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::uint32_t rowCount = 0;
    std::uint32_t colCount = 0;
    std::vector<Column> columns;
    std::vector<std::int32_t> autoColumns;
    std::vector<std::int32_t> fixedColumns;
    std::vector<std::int32_t> percentColumns;
    bool hasMarginRefs = false;
  };

  // Visitor of the cell walks. Every hook of the base answers true; false
  // ends the walk.
  class TableWalker {
   public:
    virtual ~TableWalker() = default;
    virtual bool BeginRow(Row& /*row*/) { return true; }
    virtual bool VisitCell(Cell& /*cell*/) { return true; }
    virtual bool EndRow(Row& /*row*/) { return true; }
    // After the last row; the walk answers it.
    virtual bool Finish() { return true; }
  };

  // Reads the common paragraph header and then the table record; the cells'
  // lists are read with the same styles, formats, title and state and
  // without the window.
  CHtmlTablePara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
                 std::uint16_t state);
  ~CHtmlTablePara() override;

  // Cells with content in row-major order (backward: last row first, right
  // to left), each once; positions a span covers and empty ones are passed
  // by. A null walker does nothing and answers true.
  bool WalkCells(TableWalker* walker);
  bool WalkCellsBackward(TableWalker* walker);
  // The row count and the first row's cell count (0 without rows).
  void GetGridSize(std::int32_t& rows, std::int32_t& cols) const;
  // The last paragraph of text of the last row's rightmost cell whose list
  // holds a paragraph; null when there is none.
  CPara* LastParagraph() const;
  CPara* GetLastTextPara() override { return LastParagraph(); }
  // Editing is not provided for tables; nothing is logged.
  std::int32_t QueryEditAt(std::int32_t /*position*/) override { return 0; }

  // --- Measuring and layout (html_table_layout.cpp) ---
  // Spacing in pixels and every cell content's run widths; forgets the
  // measured widths. The has-links mark is gathered from the cells'
  // paragraphs, whatever the record stored.
  void CalcRunWidths(CDC* dc) override;
  // The table's minimum and maximum widths, measured once per CalcRunWidths.
  std::pair<std::int32_t, std::int32_t> Measure(CDC* dc);
  // Measure, the minimum raised to a declared twips width; heights are 0.
  void MeasureMinMax(CDC* dc, CSize& minimum, CSize& maximum) override;
  // Column widths, cell layout, row heights, placement and cell boxes at
  // the available width. Always true.
  bool Layout(CDC* dc, std::int32_t width) override;
  // Layout's steps. The column widths at the available width, `overheadH`
  // (spacing, borders and padding) aside, from the measured minimum and
  // maximum; the cells laid out at them with the row heights (row spans
  // included); each cell's box, answering the sum of the column widths; the
  // table's offset for its placement; the boxes' and contents' positions and
  // the contents' first positions, answering the sum of the row heights.
  std::vector<std::int32_t> ColumnWidths(std::int32_t width, std::int64_t overheadH, std::int32_t minT,
                                         std::int32_t maxT);
  void LayOutCells(CDC* dc, const std::vector<std::int32_t>& widths);
  std::int64_t SizeCellBoxes(const std::vector<std::int32_t>& widths);
  void PlaceTable(std::int32_t width, std::int32_t tableWidth);
  std::int64_t PositionCells();
  // A (minimum, maximum) pair per column.
  using WidthPairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Shares `available` among the columns of `list` from their pairs, given
  // the sums of their minimums and maximums; with `stretch` a surplus over
  // the maximums is shared equally (the remainder lost). Answers the sum of
  // the widths set.
  static std::int64_t Distribute(std::int64_t available, std::int64_t sumMin, std::int64_t sumMax, bool stretch,
                                 const WidthPairs& pairs, const std::vector<std::int32_t>& list,
                                 std::vector<std::int32_t>& widths);

  // --- Positions, hit tests, words and lengths (html_table_positions.cpp) ---
  // Raw positions run through the contents in row-major order; the last
  // one, the table's end, lies in no cell. Index positions count each
  // content's index length instead.
  struct CellPlace {
    Cell* cell = nullptr;
    std::int32_t start = 0;  // the content's first raw position
  };
  // A content's raw and index lengths: the sums of its paragraphs', which
  // hold whether or not the list was laid out (a laid-out list leaves its
  // last end out of its own length).
  static std::int64_t ContentLength(const CParaList& content);
  static std::int64_t ContentIndexLength(const CParaList& content);
  // The raw lengths of all contents: the table's end position.
  std::int64_t ContentsLength();
  // Null cell for the end position and beyond.
  CellPlace CellFromPosition(std::int32_t position);
  // The cell whose box holds the point; else, in the row at the point's
  // height, the cell after it in the reading direction, or the first cell
  // of the row below; null when none.
  Cell* CellAtPoint(CPoint point);
  // The content's first paragraph (null when empty) and the point made
  // relative to the content origin.
  CPara* ToContent(Cell& cell, CPoint& point) const;

  CPoint PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) override;
  std::int32_t PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) override;
  std::int32_t PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run) override;
  std::int32_t LineEnd(std::int32_t position, const CLine* line) const override;
  std::int32_t LineStart(std::int32_t position, const CLine* line) const override;
  CHotSpot* HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y) override;
  // Every cell whose rows hold the point's height is asked; answers 1.
  std::int32_t FindMarginReferences(CPoint point, void* collector, std::int32_t options) override;
  std::int32_t FindRun(const CRun* run) const override;
  // The first cell paragraph that knows the anchor gives its position in the
  // table; -1 when none does.
  std::int32_t FindAnchor(const char* name) override;
  void FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  bool GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) override;
  // The next-word steps look into the position's cell and the next one,
  // no further; the other word and line operations stay in the cell.
  void GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) override;
  void GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  void GetStartOfNextWord(std::int32_t position, std::int32_t& start) override;
  void GetStartOfPrevWord(std::int32_t position, std::int32_t& start) override;
  void ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) override;
  std::int32_t GetStartOfNextWordSimple(std::int32_t position) override;
  std::int32_t GetStartOfPrevWordSimple(std::int32_t position) override;
  // Each content expands; the raw and index lengths and the rows' text
  // lengths follow the contents' new lengths.
  void Expand(const ExpandRequest& request) override;
  // Recounts the contents; the raw length follows, the index length stays.
  void RecalcLengths() override;
  std::int32_t IndexToNonIndex(std::int32_t index, bool before) const override;
  std::int32_t NonIndexToIndex(std::int32_t raw) const override;
  // Tables take no format changes and hand out no runs.
  void ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) override;
  void ApplyFormatRange(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) override;
  void GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts, std::int32_t offset,
              bool indexOnly) const override;
  // The HTML hooks of the functor frame each row (null) and each cell (its
  // content list) met; the contents walk their own parts of the range.
  bool WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                 std::int32_t offset) override;

  // --- Drawing and inversion (html_table_draw.cpp) ---
  // Draws at (x, y) less the skip, where the latest layout put the cells:
  // the table's own border (separate borders), then each cell's background,
  // borders and content; contents are drawn whole, without the clip. Only
  // 0xFFFFFFFF means no background here. Always true.
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) override;
  // Inverts [start, end) (either order) in the cells holding it, in index
  // positions with `index`.
  void Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) override;
  // The borders of one box that count, narrowest first so that wider ones
  // cover them. Separate borders: each side inside the box. Merged: only
  // the sides the box draws, centred on its edges; a horizontal line
  // reaches half a vertical border past the corner when this box draws that
  // border too, and stops half of it short when the neighbour does.
  void DrawBoxBorders(CDC* dc, const CRect& box, const Borders& borders) const;
  // One side of a box with separate borders, the pen half a pixel narrower
  // than the border and lying inside the box.
  void DrawSeparateBorder(CDC* dc, const CRect& box, const Border& border, Side side) const;
  // The line of a border: its colour as 0xFFRRGGBB, dashed for dashed and
  // dotted borders; double and the three-dimensional styles draw solid.
  static LineStyle BorderLineStyle(const Border& border, float width, bool squareCap);

  // --- Output (html_table_copy.cpp) ---
  // Property or attribute names to values, written in name order.
  using CssMap = std::map<std::string, std::string>;
  // The HTML forms write an HTML table, a tr per row the range touches and
  // a td per grid position of those rows (an empty one where a span covers
  // it), the CSS in style attributes; the other forms only the cells' text.
  // Cell text is the cells' lists' own copy.
  void Copy(std::int32_t start, std::int32_t end, ICopySink& sink) override;
  // The table's style attribute.
  static void TableCss(const TableStyle& style, CssMap& attributes);
  // A cell's colspan, rowspan and style attributes.
  static void CellCss(const Cell& cell, CssMap& attributes);
  // "border" when all four are alike, else one property per side; derived
  // borders, borders of width 0 and of style none are left out.
  static void BordersCss(const Borders& borders, CssMap& style);
  // "padding" when all four are alike, else one property per side; 30
  // twips, the default, is left out.
  static void PaddingCss(const CRect& padding, CssMap& style);
  // "name: value; " per entry.
  static std::string StyleText(const CssMap& style);
  // " name=\"value\"" per entry.
  static std::string AttributeText(const CssMap& attributes);
  // Twips as points: "2pt", or "1.50pt" off whole points.
  static std::string CssLength(std::int32_t twips);

  // Lines up the k-th margin references of the row's cells for every k up to
  // the row's minMarginRefs, inserting spacers and zero-width runs and
  // laying the cells' paragraphs out again (margin_reference.h).
  void AlignMarginReferences(Row& row, CDC* dc);

  // The border widths counted in a box (those that count, divided), as a
  // rectangle of twips.
  static CRect ComputeBorderSpace(const Borders& borders, std::int32_t divisor);
  // Whether `source` replaces `target`: hidden always does, then the wider,
  // then at equal widths the smaller style code. A replaced border is marked
  // derived and takes `mark` as its drawn flag.
  static void MergeBorder(const Border& source, Border& target, std::uint8_t mark);
  // Merges `border` into side `side` of position (row, col) and of every
  // position of the cell record covering it; nothing outside the grid or for
  // a border of style none.
  void MergeIntoNeighbour(const Border& border, std::int64_t row, std::int64_t col, std::size_t side,
                          std::uint8_t mark);

  const TableStyle& GetTableStyle() const { return style_; }
  std::vector<Row>& GetRows() { return rows_; }
  const std::vector<Row>& GetRows() const { return rows_; }
  LayoutData& GetLayoutData() { return *layout_; }
  const LayoutData& GetLayoutData() const { return *layout_; }

 private:
  // A range walk from the position to the table's end, base 0: the first
  // list or paragraph the functor meets holds the position.
  bool walkFrom(std::int32_t position, HvrUtil::IFromStartToEndFunctor& functor);
  void readTable(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                 std::uint16_t state);
  void mergeBorders();
  // Margin references, border spaces and declared column widths.
  void classifyCells();

  TableStyle style_;
  std::vector<Row> rows_;
  std::unique_ptr<LayoutData> layout_;
};

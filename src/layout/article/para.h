// CPara: one paragraph of an article: its style, its runs, up to two floats
// beside the text, and the marks the paragraph list gathers. Paragraph
// record (kind 1, after the u16 kind; little-endian):
//
//   u16   reserved
//   u16   run count n
//   s16   style number          a number no style has gives the default style
//   u16   flags                 0x0001 left float, else 0x0002 right float
//   run   float run             only with a float (run_factory.h)
//   s16   float width, s16 float extent       only with a float
//   s16   text top
//   u16   length                positions, the end mark included
//   u16   spare                 low byte: has links
//   n x   run record
//
// Runs with the break flag and content are split in two; runs with flag
// 0x0200 join the run before them (absorbed, or kept apart as a marked group
// when the title's text options have 0x0008). A record cut short throws
// io::OverrunError and a corrupt one ArticleRecordError; nothing is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/object.h"
#include "layout/article/line.h"
#include "layout/format/format_change.h"
#include "layout/winsys/color.h"
#include "layout/winsys/geometry.h"

class CDC;
class CDrawNesting;
class ICopySink;
class CLString;
class CFEdit;
class CHotSpot;
class CFormatList;
class CParaStyle;
class CParaStyleTable;
class CRun;
class CCharRun;
class IRunReferences;
class ITitle;
struct ExpandRequest;
struct ParaBreakRecord;
struct ParagraphInfoRequest;

namespace HvrUtil {
class IFromStartToEndFunctor;
}

namespace input {
class File;
}

namespace refs {
class CExtRef;
}

class CPara : public CObject {
 public:
  // Paragraph kinds of an article's paragraph list.
  static constexpr std::uint16_t kTextKind = 1;
  static constexpr std::uint16_t kTableKind = 257;
  static constexpr std::uint16_t kHtmlTableKind = 4097;

  // Bits of the record's flags word.
  static constexpr std::uint16_t kLeftFloat = 0x0001;
  static constexpr std::uint16_t kRightFloat = 0x0002;
  // The title's text option that keeps runs joined by flag 0x0200 apart.
  static constexpr unsigned kKeepMergedRunsApart = 0x0008;
  // Bits of the title's option word that turn hanging off.
  static constexpr std::uint32_t kNoHangingQuotes = 0x00020000;
  static constexpr std::uint32_t kNoHangingScripts = 0x00040000;

  // An empty paragraph of the default style (length 1: its end).
  explicit CPara(CFormatList* formats = nullptr);
  // Reads a paragraph record; `state` is the caller's run state.
  CPara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title, CFEdit* window,
        std::uint16_t state);
  CPara(const CPara&) = delete;
  CPara& operator=(const CPara&) = delete;
  ~CPara() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::Para; }

  // Takes another paragraph's style, formats, float sizes, text top, drawn
  // origin and skip, layout size, lengths, minimum width and marks, not its
  // zoom; both floats become null.
  virtual void CopyAttributes(const CPara& other);
  // Measures every run (dynamic-insert runs aside), gathers the link mark
  // and gives interlinear stacks one merged set of line heights.
  virtual void CalcRunWidths(CDC* dc);
  // The positions before the run, or -1 when the paragraph does not hold it.
  virtual std::int32_t FindRun(const CRun* run) const;
  // Applies a format change to positions [start, end); the range is ordered
  // and not empty.
  virtual void ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change);
  // ApplyFormat; a cell list also hands an empty range on.
  virtual void ApplyFormatRange(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change);
  // Makes the length agree with the runs (their positions and the end
  // mark); the index length stays. Runs whose state has both kLinkRun and
  // kNoPositions lose kNoPositions first. A change is logged at debug level
  // under "RecalcLengths".
  virtual void RecalcLengths();

  // --- Layout into lines (para_layout.cpp) ---
  // Lays the paragraph out at the width: merges split runs back and builds
  // the lines. False when the paragraph has no runs.
  virtual bool Layout(CDC* dc, std::int32_t width);
  // The widest word (every word boundary a possible break) and the widest
  // line at 2000 pixels, with the heights at those widths, in pixels;
  // cached until CalcRunWidths (para_measure.cpp).
  virtual void MeasureMinMax(CDC* dc, CSize& minimum, CSize& maximum);
  // Before `Layout`: resolutions, floats and the text top.
  void PrepareLayout(CDC* dc, std::int32_t width);
  // Where a line at height y begins and the width it may fill.
  std::int32_t GetLeftIndent(std::int32_t y) const;
  std::int32_t GetLineWidth(std::int32_t y);
  // Joins the text runs an earlier layout split; 0: a limit of 512.
  void MergeRuns(CDC* dc, std::int32_t limit);
  // Fills the line list and the height; 0 when the paragraph has no runs.
  std::int32_t BuildLines(CDC* dc);
  // Aligns the line and gives runs [first, end) their x.
  void PositionRuns(CLine& line, std::size_t first, std::size_t end, std::int32_t used, bool& flush);
  // Width of the quotation marks and script runs from `position` that may
  // hang into the left margin, at most `room`.
  std::int32_t GetHangingWidth(CDC* dc, std::size_t position, std::int32_t room) const;
  // The runs [first, end) in display order: right-to-left stretches reversed.
  void CollectLineRuns(std::size_t first, std::size_t end, std::vector<CRun*>& list) const;
  // From `position`, the next run with a width or positions; `position`
  // ends past it. Null when none follows.
  CRun* GetNextNonEmptyRun(std::size_t& position) const;
  const CLineList& GetLines() const { return m_lines; }
  // Twips to device units at the paragraph's resolution and zoom, in 64-bit
  // arithmetic so that hostile lengths cannot overflow.
  std::int32_t ScaleX(std::int64_t twips) const;
  std::int32_t ScaleY(std::int64_t twips) const;

  // --- Raw and index positions, run and mark look-ups, range walks
  // (para_positions.cpp) ---
  // Index positions leave out the runs of CRun::kNonIndex. An index position
  // between an index run and non-index runs after it maps before them with
  // `before`, after them without.
  virtual std::int32_t IndexToNonIndex(std::int32_t index, bool before) const;
  virtual std::int32_t NonIndexToIndex(std::int32_t raw) const;
  // Appends the runs starting at or after `start` (counting from `offset`)
  // and their starts; `indexOnly` leaves non-index runs out of both.
  virtual void GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts,
                      std::int32_t offset, bool indexOnly) const;
  // The first (last) scripture or named-data mark called `name` after
  // (before) `position`, its text in `text`; -1 when none.
  virtual std::int32_t FindMarkForward(std::int32_t position, const char* name, std::string& text) const;
  virtual std::int32_t FindMarkBackward(std::int32_t position, const char* name, std::string& text) const;
  // Hands the runs of [start, end) to the functor; false when it stopped.
  virtual bool WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                         std::int32_t offset);
  // The last paragraph of text: this one; tables answer their last cell's.
  virtual CPara* GetLastTextPara() { return this; }

  // --- Drawing, inversion and hit testing (para_draw.cpp, para_hit_test.cpp) ---
  // Draws at (x, y) less the `skip` above the window; false when a run
  // stopped drawing.
  virtual bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip);
  // Gives each line its drawn origin; with embedded objects also draws the
  // floats and lines that may reach into the window from above.
  void PlaceLines(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip);
  bool DrawLine(CDC* dc, std::int32_t x, std::int32_t y, CLine& line, const CRect* clip);
  // Inverts positions [start, end) where the latest Draw put them.
  virtual void Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index);
  // Coordinates are relative to the paragraph's top left. With `end` false a
  // position where a line ends answers on that line.
  virtual CPoint PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end);
  virtual std::int32_t PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside);
  // -1 unless the point is on a run of a line.
  virtual std::int32_t PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run);
  virtual std::int32_t LineEnd(std::int32_t position, const CLine* line) const;
  virtual std::int32_t LineStart(std::int32_t position, const CLine* line) const;
  virtual CHotSpot* HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y);
  // The line whose positions hold `position`; null when none does.
  CLine* FindLine(std::int32_t position) const;
  // The top of the first line inside the paragraph, from the style.
  std::int32_t GetContentTop() const;

  // --- Display options (para_expand.cpp) ---
  // Hides, removes or inserts runs and swaps the style for the request's
  // options; what it adds is marked so that a later request can take it out,
  // and index positions do not move.
  virtual void Expand(const ExpandRequest& request);
  // The style the paragraph had before verse text mode; null when it shows
  // its own.
  const CParaStyle* GetSavedStyle() const { return m_pSavedStyle; }

  // --- Word and line breaks (para_word_break.cpp) ---
  // Each builds the break record first. Outputs are -1 where no word is
  // found.
  // The word holding the position.
  virtual void FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end);
  // FindWordAt; answers `select`, which changes nothing here.
  virtual bool GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select);
  // The first word after the position; with `text`, its characters.
  virtual void GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text);
  // The last word before the position.
  virtual void GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end);
  virtual void GetStartOfNextWord(std::int32_t position, std::int32_t& start);
  virtual void GetStartOfPrevWord(std::int32_t position, std::int32_t& start);
  // The stretch between the line-break opportunities around the position;
  // the outputs are left alone when the position lies past the text.
  virtual void ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end);
  // The next (last) line-break opportunity after (before) the position, or -1.
  virtual std::int32_t GetStartOfNextWordSimple(std::int32_t position);
  virtual std::int32_t GetStartOfPrevWordSimple(std::int32_t position);
  // Builds the break record when there is none.
  void ParseLoadAt();
  // Fills the request by its mask; answers the paragraph's length.
  std::int32_t GetParagraphInfo(ParagraphInfoRequest& request) const;
  // Frees the break record; every change of runs calls it.
  void ResetBreakInfo();
  const ParaBreakRecord* GetBreakInfo() const { return m_pBreakInfo.get(); }

  // Operations this platform does not provide: they log the port notice and
  // answer a neutral value.
  // The collector and options are the margin-reference search's own.
  virtual std::int32_t FindMarginReferences(CPoint point, void* collector, std::int32_t options);
  virtual std::int32_t ScanToPosition(std::int32_t position);
  virtual std::int32_t FindAnchor(const char* name);
  virtual std::int32_t FindValueBackward(std::int32_t value, std::int32_t position, bool flag);
  virtual std::int32_t FindValueForward(std::int32_t value, std::int32_t position, bool flag);
  // A null reference finds nothing; `firstPass` tells the list's two passes
  // apart.
  virtual std::int32_t FindReference(const refs::CExtRef* reference, bool flag, bool firstPass);
  virtual std::int32_t FindValue(std::int32_t value);
  virtual std::int32_t ScanToPositionB(std::int32_t position);
  virtual std::int32_t TestRange(std::int32_t first, std::int32_t second, std::uint8_t* out);
  virtual void SetAtPosition(std::int32_t position, std::int32_t value);
  virtual void VisitAll(std::int32_t a, std::int32_t b, std::int32_t offset);
  virtual std::int32_t QueryValue();
  virtual void NotifyAll(std::int32_t a, std::int32_t b);
  virtual std::int32_t InsertAtIndex(CDC* dc, std::int32_t index, std::int32_t value);
  // No paragraph of this kind answers the flag.
  virtual std::int32_t QueryFlag() { return 0; }

  // --- Output and editing (para_copy.cpp, para_edit.cpp) ---
  // Writes positions [start, end) (swapped when reversed) into the sink.
  virtual void Copy(std::int32_t start, std::int32_t end, ICopySink& sink);
  // Removes positions [start, end); with `keep` the cut runs and parts go
  // to `kept` instead of being deleted. `repaint` only ever grows.
  virtual void DeleteRange(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t& repaint, bool keep,
                           std::vector<std::unique_ptr<CRun>>* kept);
  // Edit operations this platform does not provide: port notice, neutral
  // answer. FormatRange logs for each text run of the range after the first;
  // `value` is the formatting asked for, which nothing here applies.
  virtual std::int32_t FormatRange(std::int32_t start, std::int32_t end, std::int32_t value);
  virtual std::int32_t QueryEditAt(std::int32_t position);
  virtual std::int32_t EditQueryA();
  virtual std::int32_t EditQueryB();
  virtual void EditAtPositionA(std::int32_t a, std::int32_t position);
  virtual void EditAtPositionB(std::int32_t a, std::int32_t position);
  virtual void EditAtPositionC(std::int32_t a, std::int32_t position);
  // Does nothing at all; a cell list hands the range to its paragraphs.
  virtual void RangeOperation(CDC* /*dc*/, std::int32_t /*start*/, std::int32_t /*end*/, std::int32_t /*a*/,
                              std::int32_t /*b*/) {}

  // Inserts the run after the run at `after` (-1: at the start); with
  // `count` its positions are added to the length and, unless it is not
  // indexed, to the index length. Answers the run's place.
  std::size_t AddRun(std::ptrdiff_t after, std::unique_ptr<CRun> run, bool count);
  const std::vector<std::unique_ptr<CRun>>& GetRuns() const { return m_runs; }
  std::size_t GetRunCount() const { return m_runs.size(); }
  CRun* GetRun(std::size_t i) const { return m_runs[i].get(); }

  CParaStyle* GetStyle() const { return m_pStyle; }
  CFormatList* GetFormats() const { return m_pFormats; }
  CRun* GetLeftFloat() const { return m_pLeftFloat.get(); }
  CRun* GetRightFloat() const { return m_pRightFloat.get(); }
  void SetZoom(std::int32_t zoom) { m_nZoom = zoom; }
  std::int32_t GetZoom() const { return m_nZoom; }
  void SetSkipFloatPass(bool skip) { m_bSkipFloatPass = skip ? 1 : 0; }
  bool GetSkipFloatPass() const { return m_bSkipFloatPass != 0; }

  // --- Members the list, the line builder and drawing share ---
  std::int32_t m_nNeededWidth = 0;
  std::uint8_t m_bWrap = 1;
  std::uint8_t m_bNoAlign = 0;
  std::int32_t m_leftFloat[2] = {0, 0};  // width, extent
  std::int32_t m_rightFloat[2] = {0, 0};
  std::int32_t m_nTextTop = 0;
  std::int32_t m_nDrawX = 0;
  std::int32_t m_nDrawY = 0;
  std::int32_t m_nDrawSkip = 0;
  std::int32_t m_nLayoutWidth = 0;
  std::int32_t m_nLayoutHeight = 0;
  std::int32_t m_nLength = 1;
  std::int32_t m_nIndexLength = 1;
  std::int32_t m_nMinWidth = 0;
  std::uint8_t m_bHasLinks = 0;
  std::uint8_t m_bHasEmbedded = 0;
  std::uint8_t m_bJoinAbove = 0;
  std::uint8_t m_bJoinBelow = 0;
  std::uint8_t m_bHasInterlinear = 0;
  std::uint8_t m_bDirtyA = 0;
  std::uint8_t m_bDirtyB = 0;
  std::uint8_t m_bRemoveTransient = 1;
  std::uint8_t m_bHangQuotes = 1;
  std::uint8_t m_bHangScripts = 1;
  // MeasureMinMax's cache; a minimum of -1 is not measured.
  std::int32_t m_nMeasuredMin = -1;
  std::int32_t m_nMeasuredMax = 0;
  std::int32_t m_nNarrowHeight = 0;
  std::int32_t m_nWideHeight = 0;
  std::int32_t m_nDpiX = 0;
  std::int32_t m_nDpiY = 0;
  CDrawNesting* m_pDrawNesting = nullptr;

 protected:
  // Reads the runs of the record and gathers them (break splits, merging).
  void readRuns(input::File& file, std::uint16_t count, ITitle* title, CFEdit* window, std::uint16_t state);
  // Adds one run read from the record at the end of the list.
  void takeRun(std::unique_ptr<CRun> run, ITitle* title);
  // Lays the paragraph out again after a change.
  void relayout(CDC* dc);
  // Where a paragraph drawn from `origin` (y less the skip) puts its
  // content, and the reach of its top and bottom borders.
  struct Frame {
    std::int64_t top = 0;
    std::int64_t spanLeft = 0;
    std::int64_t spanRight = 0;
  };
  // Draws the style's picture, the side borders and, unless joined above,
  // the top border.
  Frame drawFrame(CDC* dc, std::int32_t x, std::int64_t origin, const CRect* clip);
  // The bottom border below `bottom`, unless joined below.
  void drawBottomBorder(CDC* dc, const Frame& frame, std::int64_t bottom, const CRect* clip);
  // A border bar: the rectangle filled in the colour, without a pen.
  static void FillBar(CDC* dc, COLORREF color, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom);
  // Hides the first characters of the style's drop cap and makes the
  // enlarged run of them the left float.
  void buildDropCap(CDC* dc, std::uint16_t lines, std::uint16_t chars);

  CParaStyle* m_pStyle = nullptr;
  CFormatList* m_pFormats = nullptr;
  std::vector<std::unique_ptr<CRun>> m_runs;
  std::unique_ptr<CRun> m_pLeftFloat;
  std::unique_ptr<CRun> m_pRightFloat;
  std::int32_t m_nZoom = 100;
  std::uint8_t m_bSkipFloatPass = 0;
  CLineList m_lines;
  std::unique_ptr<ParaBreakRecord> m_pBreakInfo;

 private:
  // Space a float keeps from the text, in twips.
  static constexpr std::int32_t kFloatMargin = 144;

  // BuildLines' working values and steps (para_layout.cpp).
  class LineBuilder;

  // ApplyFormat's steps: splits the run at `covered` where the range
  // [start, end) cuts it (the run holds [s, e)), moving `covered` to the
  // piece inside and `last` to the last piece; inserts the link run the
  // change asks for at `at`; applies the change to one covered part.
  void splitCoveredPart(CDC* dc, std::int32_t s, std::int32_t e, std::int32_t start, std::int32_t end,
                        std::size_t& covered, std::size_t& last);
  void insertLinkRun(const CFormatChange& change, const std::string& linkText, std::size_t at);
  void applyFormatToPart(CDC* dc, CRun& part, const CFormatChange& change, const std::string& linkText,
                         bool wholeInside, bool noPositions, bool stackOrMerged);
  // Hides the part for the change's link data; true when nothing more of
  // the change applies to it.
  bool applyLinkData(CRun& part, const CFormatChange& change);
  // The text run's format, language and direction; measured again when
  // `measure`.
  void changeTextFormat(CDC* dc, CCharRun& textRun, const CFormatChange& change, bool measure);

  void expandVerseText(const ExpandRequest& request);
  // The verse number run for the reference, in the title's label format.
  std::unique_ptr<CRun> makeVerseLabel(ITitle* title, const refs::CExtRef& reference, std::uint16_t state);
  void undoVerseText(bool showHidden);
  void insertInlineValues(ITitle* title, IRunReferences* references);
  void wrapInterlinearValues(ITitle* title, IRunReferences* references);
  void unwrapStacks();
  // Removes and deletes the runs whose state has any of the bits.
  void removeRuns(std::uint16_t state);
  // Inserts a run after the run at `after` (SIZE_MAX: at the start).
  std::size_t addMarkedRun(std::size_t after, std::unique_ptr<CRun> run);
  std::unique_ptr<CRun> takeRunAt(std::size_t i);

  std::unique_ptr<CParaStyle> m_pPrivateStyle;
  CParaStyle* m_pSavedStyle = nullptr;
};

// Reads one paragraph entry (u16 kind, then its body) of a paragraph list.
// Kind 1 gets its end run appended; kind 257 builds a table (table_para.h)
// and kind 4097 an HTML table (html_table_para.h); an unknown kind gives
// null and reads nothing more.
std::unique_ptr<CPara> CreatePara(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                                  CFEdit* window, std::uint16_t state);

// The style of paragraphs whose style number no style has: the defaults of
// a style record, the default format.
CParaStyle& GetDefaultParaStyle();

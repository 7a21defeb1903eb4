// CInterlinearRun: one word of an interlinear text shown as a stack: the word
// on the first line and, under it, its values on the title's other
// interlinear lines (transliteration, lemma, morphology, Strong's number,
// gloss, ...). It takes one place in a paragraph and holds one list of
// ordinary runs per interlinear line of the title (CInterlinearData), which
// it measures, lays out, draws, hit-tests and copies itself.
//
// Records, after the type code (little-endian):
//
//   type 257, packed line values
//     u16   flags
//     u16   value length L, then L bytes: when the first byte is the
//           interlinear data's marker, the values of lines 1, 2, ...
//           separated by marker bytes (runs of markers count as one)
//     i16   run count N, then N run records; the k-th run that is not null
//           is line k's only run
//
//   type 513, line masks
//     u16   flags
//     i16   line count N
//     u32   length in positions (-1: line 0's)
//     u16   reserved
//     u32   line mask M: bit (i mod 32) set, line i has runs in the record
//     per line i < N with its bit set: i16 K, then K run records
//
//   type 514, segment tables: as 513, but the common run header (run.h) and
//     a u16 options word come first; with option 0x0001 each line's runs are
//     followed by u16 S and S segments (u16 first run, u16 run count).
//
// A negative count, a length from 0x7FFFFFFF to 0xFFFFFFFE, a stack record
// among a stack's runs, or a count the bytes left cannot hold throws
// ArticleRecordError; a record cut short
// throws io::OverrunError. Segments that start past their line's runs are
// kept empty.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/format/format_change.h"
#include "layout/runs/run.h"

class CFormat;
class CFormatList;
class CInterlinearData;
class ITitle;

class CInterlinearRun : public CRun {
 public:
  static constexpr std::uint16_t kPackedType = 257;
  static constexpr std::uint16_t kLineMaskType = 513;
  static constexpr std::uint16_t kSegmentType = 514;
  // State bit of a run placed on a line.
  static constexpr std::uint16_t kOnLine = 0x0200;

  // What the paragraph exchanges with its stacks to line their rows up.
  struct LineHeights {
    std::int32_t total = 0;
    std::vector<std::int32_t> heights;  // the shown lines', in display order
  };

  struct Segment {
    std::uint16_t firstRun = 0;
    std::uint16_t runCount = 0;  // 0: an empty segment
  };

  // Reads a record of the type; `formats` is the title's format table.
  // Reads one component run of a stack, as the run factory does; null for a
  // record it skips.
  using ComponentRunReader = std::unique_ptr<CRun> (*)(input::File& file, CFormatList* formats, ITitle* title);
  CInterlinearRun(input::File& file, CFormatList* formats, ITitle* title, std::uint16_t type,
                  ComponentRunReader readRun);
  // An empty stack.
  CInterlinearRun(ITitle* title, std::uint16_t type);
  ~CInterlinearRun() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::InterlinearRun; }

  std::int32_t GetAscent() const override { return IsVisible() ? ascent_ : 0; }
  std::int32_t GetDescent() const override { return IsVisible() ? descent_ : 0; }
  void Measure(CDC* dc) override;
  bool CanBreakBefore() const override;
  bool CanBreakAfter() const override;
  bool Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) override;
  void Copy(ICopySink& sink, std::int32_t start, std::int32_t count) override;
  std::int32_t XToNearestPosition(CDC* dc, std::int32_t x) override;
  std::int32_t XToPosition(CDC* dc, std::int32_t x) override;
  std::int32_t GetLength() const override;
  // Without a paragraph line y is from the stack's own top, its first
  // line's baseline its ascent below; with 0 every later line would sit on
  // the first and never be hit.
  CHotSpot* HitTestHotSpot(std::int32_t x, std::int32_t y) override { return HitTestStack(x, y, ascent_); }

  // The hot spot under (x, y) relative to the stack's left and the top of
  // the paragraph line whose ascent is `lineAscent`.
  CHotSpot* HitTestStack(std::int32_t x, std::int32_t y, std::int32_t lineAscent);

  // --- Content ---
  // The run becomes line 0's only run; the stack takes its state, fields,
  // flags and length.
  void InitFromRun(std::unique_ptr<CRun> run);
  // Appends a run to a line, in a word segment (line 0 always segment 0).
  void AddRun(std::int32_t line, std::int32_t segment, std::unique_ptr<CRun> run);
  // Takes a run out of a line, no longer on it; null when absent.
  std::unique_ptr<CRun> RemoveRun(std::int32_t line, std::int32_t index);
  // Empty for a missing line.
  void GetLineRuns(std::int32_t line, std::vector<CRun*>& out) const;
  // Line 0 with `firstLine`; else the first shown line, or the first order
  // entry as it is.
  std::int32_t GetPrimaryLine(bool firstLine) const;
  // Writes one line's runs in stored order.
  void CopyLine(std::int32_t line, ICopySink& sink);

  // --- Row alignment ---
  void GetLineHeights(LineHeights& out) const;
  // The run's height and, in display order, each shown line's height.
  void SetLineHeights(const LineHeights& record);
  // Element-wise maximum; an empty list takes the other's.
  static void MergeLineHeights(LineHeights& record, const LineHeights& other);
  static void ClearLineHeights(LineHeights& record);

  // A character-format change from the paragraph's markup; a background
  // colour in it becomes the stack's highlight instead.
  void ApplyFormatChange(CDC* dc, CFormatChange change);

  // --- Queries ---
  std::uint16_t GetRecordType() const { return recordType_; }
  std::uint16_t GetSegmentMaximum() const { return segmentMaximum_; }
  // Lines of the title's interlinear data; 0 without.
  std::int32_t GetInterlinearLineCount() const;
  // The runs of segment s of line n; empty when either is missing or empty.
  void GetSegmentRuns(std::int32_t line, std::int32_t segment, std::vector<CRun*>& out) const;
  const std::vector<Segment>* GetSegments(std::int32_t line) const;
  std::int32_t GetLineHeight(std::int32_t line) const;
  std::int32_t GetStackLineCount() const { return static_cast<std::int32_t>(lines_.size()); }
  std::int32_t GetHighlight() const { return highlight_; }
  void SetHighlight(std::int32_t color) { highlight_ = color; }
  CInterlinearData* GetInterlinearData() const { return data_; }

 private:
  struct LineEntry {
    std::vector<std::unique_ptr<CRun>> runs;
    std::vector<CFormat*> unscaled;
    std::vector<CFormat*> scaled;
    std::vector<Segment> segments;
    std::int32_t height = 0;
    std::int32_t width = 0;
  };

  void readPacked(input::File& file, CFormatList* formats, ComponentRunReader readRun);
  void readLines(input::File& file, CFormatList* formats, ComponentRunReader readRun);
  void readPackedValues(const std::vector<char>& values);
  void readSegments(input::File& file, LineEntry& line);
  void dropLineFormat(std::int32_t line);

  LineEntry* getLine(std::int32_t n);
  const LineEntry* getLine(std::int32_t n) const;
  LineEntry& lineAt(std::int32_t n);  // made with those before it
  // Replace form: the line's runs go first.
  void placeRun(std::int32_t line, std::int32_t segment, std::unique_ptr<CRun> run, bool replace);
  void shownLines(std::vector<std::int32_t>& out) const;
  void addFormats(LineEntry& line, const CRun& run) const;
  void fillFormats(LineEntry& line) const;
  void prepareFormats(std::int32_t n, bool scaled);
  void measureLine(std::int32_t n, CDC* dc);
  void drawingOrder(const LineEntry& line, std::vector<CRun*>& out) const;
  void drawLine(CDC* dc, std::int32_t n, std::int32_t x, std::int32_t baseline);
  void copyRuns(LineEntry& line, ICopySink& sink);
  CFormat* scaledFormat(CFormat* format) const;

  std::vector<LineEntry> lines_;
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
  std::int32_t length_ = -1;
  std::uint16_t segmentMaximum_ = 1;
  ITitle* title_ = nullptr;
  CInterlinearData* data_ = nullptr;
  std::uint16_t recordType_ = 0;
  std::int32_t highlight_ = -1;
};

/*
 * Holds the runs of one interlinear stack line by line and makes them behave as a single run. Runs
 * enter through placeRun; Measure then picks each line's formats and sets the sizes that drawing,
 * hit testing and row alignment read, so it has to come first. The interlinear data decides which
 * lines are shown and in what order; without it none are. Each line keeps unscaled and scaled
 * formats in lists parallel to its runs, which must stay in step with them.
 */
#include "layout/interlinear/interlinear_run.h"

#include <algorithm>

#include "layout/base/copy_sink.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_list.h"
#include "layout/hotspot/hot_spot.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/runs/char_run.h"
#include "layout/base/title_interface.h"
#include "layout/winsys/dc.h"
#include "text/lstring/lstring.h"

namespace {

// Text alignments of lines drawn against the paragraph's direction; bit 0x4
// draws text ending at its x.
constexpr std::uint32_t kAlignLeftwards = 0x44;
constexpr std::uint32_t kAlignRightwards = 0x42;
constexpr std::uint32_t kAlignEndsAtX = 0x4;
constexpr unsigned kOpaque = 0x02;
// The background bit of a format change: a stack paints it as its highlight.
constexpr std::uint32_t kBackgroundChange = CFormat::kBackground;

bool IsText(const CRun& run) { return run.GetObjectType() == MFCObjectType::CharRun; }

}  // namespace

CInterlinearRun::CInterlinearRun(ITitle* title, std::uint16_t type)
    : title_(title), data_(title != nullptr ? title->GetInterlinearData(false) : nullptr), recordType_(type) {}

CInterlinearRun::~CInterlinearRun() = default;

// --- Lines ---

CInterlinearRun::LineEntry* CInterlinearRun::getLine(std::int32_t n) {
  return n >= 0 && n < GetStackLineCount() ? &lines_[static_cast<std::size_t>(n)] : nullptr;
}

const CInterlinearRun::LineEntry* CInterlinearRun::getLine(std::int32_t n) const {
  return n >= 0 && n < GetStackLineCount() ? &lines_[static_cast<std::size_t>(n)] : nullptr;
}

CInterlinearRun::LineEntry& CInterlinearRun::lineAt(std::int32_t n) {
  if (n >= GetStackLineCount()) lines_.resize(static_cast<std::size_t>(n) + 1);
  return lines_[static_cast<std::size_t>(n)];
}

// Appends the run to line n and takes ownership of it. With `replace` the formats and segments go
// together with the runs, because both refer to runs by index.
void CInterlinearRun::placeRun(std::int32_t n, std::int32_t segment, std::unique_ptr<CRun> run, bool replace) {
  if (n < 0 || run == nullptr) return;
  LineEntry& line = lineAt(n);
  if (replace) {
    line.runs.clear();
    line.unscaled.clear();
    line.scaled.clear();
    line.segments.clear();
  }
  run->SetState(static_cast<std::uint16_t>(run->GetState() | kOnLine));
  run->SetParentRun(this);
  const std::size_t e = n == 0 ? 0 : static_cast<std::size_t>(std::max(segment, 0));
  // Segment numbers are 16-bit in the record; a run is never dropped for one.
  if (e <= 0xFFFF && e >= line.segments.size()) {
    // Skipped segment numbers get default entries; the new one records the index its first run is
    // about to get. Later runs of the same segment do not touch it, so runs must arrive in
    // ascending segment order: runs for segments 0, 0 and 2 give segment 0 first run 0 and segment
    // 2 first run 2.
    line.segments.resize(e);
    line.segments.push_back(Segment{static_cast<std::uint16_t>(std::min<std::size_t>(line.runs.size(), 0xFFFF)), 1});
    if (line.segments.size() > segmentMaximum_) segmentMaximum_ = static_cast<std::uint16_t>(line.segments.size());
  }
  // Must come before the move below, which empties `run`. An empty list is left to fillFormats,
  // which builds it for the whole line.
  if (!line.unscaled.empty()) addFormats(line, *run);
  line.runs.push_back(std::move(run));
}

void CInterlinearRun::InitFromRun(std::unique_ptr<CRun> run) {
  if (run == nullptr) return;
  m_wState = run->GetState();
  m_dwFields = run->GetFields();
  m_wFlags = run->GetFlags();
  length_ = run->GetLength();
  placeRun(0, 0, std::move(run), true);
}

void CInterlinearRun::AddRun(std::int32_t line, std::int32_t segment, std::unique_ptr<CRun> run) {
  placeRun(line, segment, std::move(run), false);
}

std::unique_ptr<CRun> CInterlinearRun::RemoveRun(std::int32_t n, std::int32_t index) {
  LineEntry* line = getLine(n);
  if (line == nullptr || index < 0 || static_cast<std::size_t>(index) >= line->runs.size()) return nullptr;
  const auto at = static_cast<std::ptrdiff_t>(index);
  std::unique_ptr<CRun> run = std::move(line->runs[static_cast<std::size_t>(index)]);
  line->runs.erase(line->runs.begin() + at);
  // The format lists may still be empty; where they are filled, the same index goes from both, or
  // later runs would be given a neighbour's format.
  if (static_cast<std::size_t>(index) < line->unscaled.size()) line->unscaled.erase(line->unscaled.begin() + at);
  if (static_cast<std::size_t>(index) < line->scaled.size()) line->scaled.erase(line->scaled.begin() + at);
  run->SetState(static_cast<std::uint16_t>(run->GetState() & ~kOnLine));
  run->SetParentRun(nullptr);
  return run;
}

void CInterlinearRun::GetLineRuns(std::int32_t n, std::vector<CRun*>& out) const {
  out.clear();
  if (const LineEntry* line = getLine(n)) {
    for (const auto& run : line->runs) out.push_back(run.get());
  }
}

std::int32_t CInterlinearRun::GetPrimaryLine(bool firstLine) const {
  if (firstLine || data_ == nullptr) return 0;
  for (std::int32_t i = 0; i < data_->GetOrderCount(); ++i) {
    const std::int32_t entry = data_->GetOrderEntry(i);
    // The first shown entry wins: order 1000, 2, 1 gives 2. With all lines off the first entry is
    // returned as stored, 1000 or above; an empty order gives -1.
    if (entry < CInterlinearData::kSwitchedOff) return entry;
  }
  return data_->GetOrderEntry(0);
}

std::int32_t CInterlinearRun::GetInterlinearLineCount() const { return data_ != nullptr ? data_->GetLineCount() : 0; }

const std::vector<CInterlinearRun::Segment>* CInterlinearRun::GetSegments(std::int32_t n) const {
  const LineEntry* line = getLine(n);
  return line != nullptr ? &line->segments : nullptr;
}

void CInterlinearRun::GetSegmentRuns(std::int32_t n, std::int32_t s, std::vector<CRun*>& out) const {
  out.clear();
  const LineEntry* line = getLine(n);
  if (line == nullptr || s < 0 || static_cast<std::size_t>(s) >= line->segments.size()) return;
  const Segment& segment = line->segments[static_cast<std::size_t>(s)];
  if (segment.runCount == 0) return;
  std::size_t end = line->runs.size();
  // The next segment that starts further on ends this one; empty ones do not.
  for (std::size_t next = static_cast<std::size_t>(s) + 1; next < line->segments.size(); ++next) {
    const Segment& other = line->segments[next];
    if (other.runCount != 0 && other.firstRun > segment.firstRun) {
      end = std::min<std::size_t>(end, other.firstRun);
      break;
    }
  }
  for (std::size_t i = segment.firstRun; i < end; ++i) out.push_back(line->runs[i].get());
}

std::int32_t CInterlinearRun::GetLineHeight(std::int32_t n) const {
  const LineEntry* line = getLine(n);
  return line != nullptr ? line->height : 0;
}

void CInterlinearRun::shownLines(std::vector<std::int32_t>& out) const {
  out.clear();
  if (data_ != nullptr) data_->GetOrder(true, out);
}

// --- Positions and breaks ---

std::int32_t CInterlinearRun::GetLength() const {
  if (length_ != -1) return length_;
  std::int32_t sum = 0;
  if (const LineEntry* line = getLine(0)) {
    for (const auto& run : line->runs) sum += run->GetLength();
  }
  return sum;
}

bool CInterlinearRun::CanBreakBefore() const {
  if (HasLineBreak() || GetPositionCount() == 0) return true;
  const LineEntry* line = getLine(0);
  return line == nullptr || line->runs.empty() || line->runs.front()->CanBreakBefore();
}

bool CInterlinearRun::CanBreakAfter() const {
  if (GetPositionCount() == 0) return true;
  const LineEntry* line = getLine(0);
  return line == nullptr || line->runs.empty() || line->runs.back()->CanBreakAfter();
}

// Only the stack's start and end are offered, with the switch at four fifths of the width.
// Dividing first rounds down: a width of 103 switches at 80, not 82.
std::int32_t CInterlinearRun::XToNearestPosition(CDC*, std::int32_t x) { return x < m_nWidth / 5 * 4 ? 0 : GetLength(); }

std::int32_t CInterlinearRun::XToPosition(CDC*, std::int32_t) { return 0; }

// --- Measuring ---

CFormat* CInterlinearRun::scaledFormat(CFormat* format) const {
  CFormatList* formats = title_ != nullptr ? title_->GetFormatList() : nullptr;
  if (format == nullptr || formats == nullptr || data_ == nullptr) return format;
  FontDescription font = format->GetFontObject() != nullptr ? format->GetFontObject()->GetFontRecord() : FontDescription{};
  font.height = CInterlinearData::ScaleHeight(font.height, data_->GetTextPercent());
  return formats->FindOrAdd(font, format->GetFlags(), format->GetTextColor(), format->GetLanguage(),
                            format->GetOffset(), format->GetBackColor(), format->GetCharSpacing(), true,
                            format->GetFlags2(), format->GetEffectColor2(), format->GetEffectColor());
}

void CInterlinearRun::addFormats(LineEntry& line, const CRun& run) const {
  // Runs other than text get null in both lists, so that list indices still match run indices.
  CFormat* format = IsText(run) ? static_cast<const CCharRun&>(run).GetFormat() : nullptr;
  line.unscaled.push_back(format);
  line.scaled.push_back(scaledFormat(format));
}

void CInterlinearRun::fillFormats(LineEntry& line) const {
  // Made on first use from the runs' own formats; kept in step with the runs
  // afterwards, since a run may show its scaled format by then.
  if (line.unscaled.size() == line.runs.size() && line.scaled.size() == line.runs.size()) return;
  line.unscaled.clear();
  line.scaled.clear();
  for (const auto& run : line.runs) addFormats(line, *run);
}

void CInterlinearRun::prepareFormats(std::int32_t n, bool scaled) {
  LineEntry* line = getLine(n);
  if (line == nullptr) return;
  // Has to run before any SetFormat: it takes the runs' current formats as the unscaled ones, and
  // a format already reduced would be scaled a second time.
  fillFormats(*line);
  for (std::size_t i = 0; i < line->runs.size(); ++i) {
    if (!IsText(*line->runs[i])) continue;
    CFormat* format = scaled ? line->scaled[i] : line->unscaled[i];
    if (format != nullptr) static_cast<CCharRun&>(*line->runs[i]).SetFormat(format);
  }
}

void CInterlinearRun::measureLine(std::int32_t n, CDC* dc) {
  LineEntry* line = getLine(n);
  if (line == nullptr) return;
  line->height = 0;
  line->width = 0;
  for (const auto& run : line->runs) {
    run->Measure(dc);
    if (run->IsVisible()) line->height = std::max(line->height, run->GetHeight());
    line->width += run->GetTotalWidth();
  }
  // A line without height still needs its row, so one letter in the measure format stands in;
  // drawLine records that format from text it has drawn. With no format at all the height stays 0.
  if (line->height != 0) return;
  CFormat* format = data_ != nullptr ? data_->GetMeasureFormat(n) : nullptr;
  if (format == nullptr && !line->runs.empty() && IsText(*line->runs.front()))
    format = static_cast<CCharRun&>(*line->runs.front()).GetFormat();
  if (format != nullptr) line->height = format->GetTextExtent(dc, CLString("A"), 1).cy;
}

void CInterlinearRun::Measure(CDC* dc) {
  m_nWidth = m_nHeight = ascent_ = descent_ = 0;
  if (IsHidden()) return;
  std::vector<std::int32_t> shown;
  shownLines(shown);
  std::int32_t total = 0;
  std::int32_t widest = 0;
  std::int32_t first = -1;
  for (const std::int32_t n : shown) {
    // `first` stays -1 until a shown line exists in this stack, so that line keeps full-size
    // formats and the later ones get scaled ones.
    prepareFormats(n, first != -1);
    measureLine(n, dc);
    const LineEntry* line = getLine(n);
    if (line == nullptr) continue;
    if (first == -1) first = n;
    total += line->height;
    widest = std::max(widest, line->width);
  }
  if (first == -1) return;
  // The gap is a share of the first line's height: heights 20, 16 and 16 at 25 percent give 52 + 5
  // = 57. Draw does not step over it, so it lies below the last line.
  if (shown.size() > 1) total += getLine(first)->height * data_->GetGapPercent() / 100;
  for (const auto& run : getLine(first)->runs) ascent_ = std::max(ascent_, run->GetAscent());
  // The stack stands on the first line's baseline and the rest hangs below: total 57 and ascent 15
  // give a descent of 42.
  descent_ = total - ascent_;
  m_nHeight = total;
  m_nWidth = widest;
}

// --- Row alignment ---

void CInterlinearRun::GetLineHeights(LineHeights& out) const {
  // Heights are stored by position among the shown lines this stack has, not by line number.
  // SetLineHeights walks the same way, so the display order must not change between the two calls.
  out.total = m_nHeight;
  out.heights.clear();
  std::vector<std::int32_t> shown;
  shownLines(shown);
  for (const std::int32_t n : shown) {
    if (const LineEntry* line = getLine(n)) out.heights.push_back(line->height);
  }
}

void CInterlinearRun::SetLineHeights(const LineHeights& record) {
  m_nHeight = record.total;
  std::vector<std::int32_t> shown;
  shownLines(shown);
  std::size_t i = 0;
  for (const std::int32_t n : shown) {
    LineEntry* line = getLine(n);
    if (line == nullptr) continue;
    if (i >= record.heights.size()) break;
    line->height = record.heights[i++];
  }
}

void CInterlinearRun::MergeLineHeights(LineHeights& record, const LineHeights& other) {
  // The larger value at each position is kept: {20, 16} merged with {18, 17, 9} becomes {20, 17}.
  // An empty record takes the other's heights whole; a filled one does not grow.
  record.total = std::max(record.total, other.total);
  if (record.heights.empty()) {
    record.heights = other.heights;
    return;
  }
  const std::size_t common = std::min(record.heights.size(), other.heights.size());
  for (std::size_t i = 0; i < common; ++i) record.heights[i] = std::max(record.heights[i], other.heights[i]);
}

void CInterlinearRun::ClearLineHeights(LineHeights& record) {
  record.total = 0;
  record.heights.clear();
}

// --- Drawing ---

void CInterlinearRun::drawingOrder(const LineEntry& line, std::vector<CRun*>& out) const {
  // Each unbroken series of right-to-left runs is reversed and the others stay in place: L1 R1 R2
  // L2 comes out as L1 R2 R1 L2.
  out.clear();
  std::size_t i = 0;
  while (i < line.runs.size()) {
    std::size_t end = i;
    while (end < line.runs.size() && line.runs[end]->IsRightToLeft()) ++end;
    if (end == i) {
      out.push_back(line.runs[i++].get());
      continue;
    }
    for (std::size_t k = end; k > i; --k) out.push_back(line.runs[k - 1].get());
    i = end;
  }
}

void CInterlinearRun::drawLine(CDC* dc, std::int32_t n, std::int32_t x, std::int32_t baseline) {
  const LineEntry* line = getLine(n);
  const CInterlinearData::Line* description = data_ != nullptr ? data_->GetLine(n) : nullptr;
  if (line == nullptr) return;
  const std::uint32_t options = description != nullptr ? description->options : 0;
  const std::uint32_t oldAlign = dc->GetTextAlign();
  // A line against the paragraph's direction starts at the stack's opposite edge. In a
  // left-to-right paragraph at x 100, with stack width 60 and line width 40, a right-to-left line
  // moves to 160, is centred to 150 and ends at 110.
  bool leftwards = false;
  if ((m_wState & kRightToLeftParagraph) == 0) {
    if ((options & CInterlinearData::kRightToLeftLine) != 0) {
      x += m_nWidth;
      leftwards = true;
      dc->SetTextAlign(kAlignLeftwards);
    }
  } else if ((options & CInterlinearData::kLeftToRightLine) != 0) {
    x -= m_nWidth;
    dc->SetTextAlign(kAlignRightwards);
  } else {
    leftwards = true;
  }
  const std::int32_t centring = (m_nWidth - line->width) / 2;
  x += leftwards ? -centring : centring;

  bool measured = false;
  std::vector<CRun*> order;
  drawingOrder(*line, order);
  for (CRun* run : order) {
    run->Draw(dc, x, baseline, run->GetAscent(), run->GetDescent());
    if (!measured && IsText(*run) && run->GetPositionCount() > 0) {
      // Lets measureLine size this line in stacks that have no text on it. data_ is set here,
      // because Draw takes its lines from it.
      data_->SetMeasureFormat(n, static_cast<CCharRun&>(*run).GetFormat());
      measured = true;
    }
    x += leftwards ? -run->GetTotalWidth() : run->GetTotalWidth();
  }
  dc->SetTextAlign(oldAlign);
}

bool CInterlinearRun::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t ascent, std::int32_t descent) {
  if (IsHidden() || dc == nullptr) return true;
  // The box uses the caller's ascent and descent, not the stack's own, and is filled first because
  // it would otherwise cover the lines.
  if (highlight_ != -1) {
    CRect box{x, y - ascent, x + m_nWidth, y + descent};
    if ((dc->GetTextAlign() & kAlignEndsAtX) != 0) box = CRect{x - m_nWidth, y - ascent, x, y + descent};
    const COLORREF old = dc->SetBkColor(static_cast<COLORREF>(highlight_));
    dc->ExtTextOut(box.left, box.top, kOpaque, &box, "", 0, nullptr);
    dc->SetBkColor(old);
  }
  std::vector<std::int32_t> shown;
  shownLines(shown);
  std::int32_t baseline = y;
  bool first = true;
  for (const std::int32_t n : shown) {
    const LineEntry* line = getLine(n);
    if (line == nullptr) continue;
    // y is the first line's baseline, and each further line moves down by its own height: from 100
    // with heights 20, 16 and 16 the baselines are 100, 116 and 132.
    if (!first) baseline += line->height;
    first = false;
    drawLine(dc, n, x, baseline);
  }
  return true;
}

// --- Hit testing ---

CHotSpot* CInterlinearRun::HitTestStack(std::int32_t x, std::int32_t y, std::int32_t lineAscent) {
  // y counts from the top of the text line, whose ascent is lineAscent. A stack with less ascent
  // starts further down: 15 in a line of 20 puts its top at 5.
  const bool tallEnough = ascent_ >= lineAscent;
  std::int32_t top = tallEnough ? 0 : lineAscent - ascent_;
  std::vector<std::int32_t> shown;
  shownLines(shown);
  bool first = true;
  for (const std::int32_t n : shown) {
    const LineEntry* line = getLine(n);
    if (line == nullptr) continue;
    if (y >= top && y < top + line->height) {
      std::int32_t offset = (m_nWidth - line->width) / 2;
      if (x < offset) return nullptr;
      std::vector<CRun*> order;
      drawingOrder(*line, order);
      for (std::size_t index = 0; index < order.size(); ++index) {
        CRun* run = order[index];
        const std::int32_t width = run->GetTotalWidth();
        if (x >= offset && x < offset + width) {
          const std::int32_t rx = x - offset;
          const std::int32_t ry = y - top;
          const std::int32_t height = run->IsVisible() ? run->GetHeight() : 0;
          if (rx >= 0 && rx <= width && ry >= 0 && ry <= height) {
            if (CHotSpot* hit = CRun::HitTest(run, rx, ry, CRect{0, 0, width, height})) {
              // Which word of which line was hit, for the link's reader.
              if (CRun::IsSharedLinkHotSpot(hit) && IsText(*run)) {
                hit->SetFurtherValue(0, static_cast<std::int32_t>(std::int64_t{n} * 65536 + std::int64_t(index)));
                hit->SetFurtherValue(1, rx);
              }
              return hit;
            }
          }
        }
        offset += width;
      }
      return nullptr;
    }
    const std::int32_t firstTop = top;
    top += line->height;
    // In a tall enough stack the second line starts at lineAscent, whatever the first line's
    // height; further lines follow by their heights.
    if (first && tallEnough) top = firstTop + lineAscent;
    first = false;
  }
  return nullptr;
}

// --- Format changes ---

void CInterlinearRun::ApplyFormatChange(CDC* dc, CFormatChange change) {
  // The background belongs to the stack as a whole, so its bit is taken out of this local copy of
  // the change before the runs see it. Done ahead of the format table check, a highlight works
  // even without a table.
  if ((change.setFlags & kBackgroundChange) != 0) {
    highlight_ = static_cast<std::int32_t>(change.backColor);
  } else if ((change.clearFlags & kBackgroundChange) != 0) {
    highlight_ = -1;
  }
  change.setFlags &= ~kBackgroundChange;
  change.clearFlags &= ~kBackgroundChange;
  CFormatList* formats = title_ != nullptr ? title_->GetFormatList() : nullptr;
  if (formats == nullptr) return;
  const std::int32_t primary = GetPrimaryLine(false);
  // Switched-off lines are changed too, so that they match the others when they are shown later.
  for (std::int32_t n = 0; n < GetStackLineCount(); ++n) {
    LineEntry& line = lines_[static_cast<std::size_t>(n)];
    fillFormats(line);
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
      if (!IsText(*line.runs[i])) continue;
      auto& run = static_cast<CCharRun&>(*line.runs[i]);
      CFormat* unscaled = i < line.unscaled.size() && line.unscaled[i] != nullptr ? line.unscaled[i] : run.GetFormat();
      CFormat* changed = unscaled != nullptr ? formats->ApplyChange(*unscaled, change) : nullptr;
      if (i < line.unscaled.size()) line.unscaled[i] = changed;
      CFormat* scaled = nullptr;
      if (i < line.scaled.size() && line.scaled[i] != nullptr) {
        scaled = formats->ApplyChange(*line.scaled[i], change);
        line.scaled[i] = scaled;
      }
      // The primary line shows full-size text, the others the reduced format; if changing the
      // reduced one gives null, it is derived again from the changed full-size one.
      CFormat* shown = n == primary ? changed : scaled != nullptr ? scaled : scaledFormat(changed);
      if (shown != nullptr) run.SetFormat(shown);
      run.Measure(dc);
    }
  }
}

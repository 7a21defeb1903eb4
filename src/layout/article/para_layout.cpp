// The line builder: a paragraph's runs into lines at a width.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/format/font_object.h"
#include "layout/format/format.h"
#include "layout/format/format_change.h"
#include "layout/format/format_list.h"
#include "layout/format/log_font.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/interlinear/interlinear_run.h"
#include "layout/markup/run_padding_manager.h"
#include "layout/runs/char_run.h"
#include "layout/runs/tab_run.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// Downward search past floats stops here.
constexpr std::int32_t kFloatSearchLimit = 32000;
// Room above a group, in twips.
constexpr std::int32_t kGroupPad = 120;
// BeginLine moves a group's first line left by this many twips and widens it by the same, so its
// right end stays put.
constexpr std::int32_t kGroupOutdent = 540;
// In twips, half an inch; used once a line has run out of the style's own tab stops.
constexpr std::int32_t kDefaultTabStep = 720;
// Stands in for a width of 0 in MergeRuns, in the same units as run widths.
constexpr std::int32_t kDefaultMergeLimit = 512;
// A drop cap's format: capitals at a height of its own.
constexpr std::uint32_t kDropCapChange = 0x2000000 | CFormat::kAllCaps;

// Multiplies in 64 bits before the single division, so precision is lost only once, by truncation
// toward zero. 144000 is 1440 twips to the inch times 100 for a zoom in percent: 720 twips at 96
// dpi and zoom 100 give 48.
std::int32_t Scale(std::int64_t twips, std::int32_t dpi, std::int32_t zoom) {
  return Clamp32(twips * dpi * zoom / 144000);
}

// Tests the exact type tag; the static_casts below rely on this test having passed first.
bool IsKind(const CRun& run, MFCObjectType kind) { return run.GetObjectType() == kind; }

bool IsFlushMarker(const CRun& run) {
  return IsKind(run, MFCObjectType::SpecialRun) &&
         (static_cast<const CSpecialRun&>(run).GetValue() & CSpecialRun::kFlush) != 0;
}

bool IsPositionedTab(const CRun& run) {
  return IsKind(run, MFCObjectType::TabRun) && static_cast<const CTabRun&>(run).GetTabKind() == CTabRun::kPositionedTab;
}

// The earlier run cannot break after and the later cannot break before.
bool Glued(const CRun& earlier, const CRun& later) { return !earlier.CanBreakAfter() && !later.CanBreakBefore(); }

// The straight double and single quotes are tested by value because Unicode files them under other
// punctuation, not under the initial and final classes checked below.
bool IsQuotationMark(UChar32 c) {
  if (c == 0x22 || c == 0x27) return true;
  const std::int8_t type = u_charType(c);
  return type == U_INITIAL_PUNCTUATION || type == U_FINAL_PUNCTUATION;
}

// 16-bit units of quotation marks at the start of the text.
int LeadingQuoteUnits(const CLString& text) {
  const int length = text.GetLength();
  int i = 0;
  while (i < length) {
    UChar32 c = text.GetAt(i);
    int units = 1;
    // A surrogate pair is joined before it is classified and then counts as two units. A lead
    // surrogate without its trail is looked up alone, is no quotation mark, and so ends the scan.
    if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text.GetAt(i + 1))) {
      c = U16_GET_SUPPLEMENTARY(c, text.GetAt(i + 1));
      units = 2;
    }
    if (!IsQuotationMark(c)) break;
    i += units;
  }
  return i;
}

// Both the position count and the text length must be 1, because KeepTailOnLine adds exactly one
// position for such a run.
bool IsSingleSpace(const CRun& run) {
  if (!IsKind(run, MFCObjectType::CharRun) || run.GetPositionCount() != 1) return false;
  const CLString& text = static_cast<const CCharRun&>(run).GetText();
  return text.GetLength() == 1 && text.GetAt(0) == u' ';
}

// The first interlinear run with a non-empty height record decides the value for the whole
// paragraph; -1 means there is none.
std::int32_t InterlinearHeight(const std::vector<std::unique_ptr<CRun>>& runs) {
  for (const auto& run : runs) {
    if (!IsKind(*run, MFCObjectType::InterlinearRun)) continue;
    CInterlinearRun::LineHeights record;
    static_cast<const CInterlinearRun&>(*run).GetLineHeights(record);
    if (!record.heights.empty()) return record.total;
  }
  return -1;
}

}  // namespace

std::int32_t CPara::ScaleX(std::int64_t twips) const { return Scale(twips, m_nDpiX, m_nZoom); }
std::int32_t CPara::ScaleY(std::int64_t twips) const { return Scale(twips, m_nDpiY, m_nZoom); }

// Run widths are calculated here only while m_nLayoutWidth is still 0. m_nMinWidth has to be
// cleared each time, because GetLineWidth, Overflow and FinishParagraph only ever raise it. The
// answer is false when the paragraph has no runs.
bool CPara::Layout(CDC* dc, std::int32_t width) {
  if (m_nLayoutWidth == 0) CalcRunWidths(dc);
  m_nMinWidth = 0;
  m_nLayoutWidth = width;
  // Pieces split for the previous width are joined before lines are built, so that breaks are
  // chosen afresh. This changes run indices, which the old lines hold, so those lines are dropped
  // next; BuildLines itself only appends.
  MergeRuns(dc, width);
  m_lines.RemoveAll();
  return BuildLines(dc) != 0;
}

void CPara::PrepareLayout(CDC* dc, std::int32_t /*width*/) {
  // The resolutions come first, since every ScaleX and ScaleY below reads them.
  m_nDpiY = GetDeviceCaps(dc, 1);
  m_nDpiX = GetDeviceCaps(dc, 0);
  const CParaStyle& style = *m_pStyle;
  const bool dropCap = style.m_wDropCapLines != 0 && style.m_wDropCapChars != 0;
  if (!dropCap) {
    m_leftFloat[0] = m_leftFloat[1] = 0;
  } else if (m_pLeftFloat == nullptr) {
    // Built only while there is no left float, so a later layout keeps the existing one instead of
    // building it again from runs that are by now hidden.
    buildDropCap(dc, style.m_wDropCapLines, style.m_wDropCapChars);
  }

  // The y at which floats begin. GetLeftIndent and GetLineWidth subtract it from a line's y to
  // tell whether the line stands beside a float. The top border counts only when this paragraph is
  // not joined to the one above.
  m_nTextTop = ScaleY(style.m_nSpaceBefore);
  if (m_bJoinAbove == 0 && style.m_brTop.m_nBorderWidth != 0) {
    m_nTextTop = Clamp32(std::int64_t{m_nTextTop} + ScaleY(style.m_brTop.m_nBorderWidth) +
                         ScaleY(style.m_brTop.m_nBorderSpacing));
  }

  const auto measure = [&](CRun* run, std::int32_t* size) {
    if (IsKind(*run, MFCObjectType::HGraphRun)) {
      static_cast<CHGraphRun*>(run)->Fit(dc, m_nLayoutWidth, style.GetBaseFormat());
    } else {
      run->Measure(dc);
    }
    // With a drop cap, buildDropCap has already set the left float's size from the line count, and
    // the run's own measurements must not replace it.
    if (dropCap) return;
    size[0] = Clamp32(std::int64_t{run->GetTotalWidth()} + ScaleX(kFloatMargin));
    size[1] = Clamp32(std::int64_t{run->GetHeight()} + ScaleY(kFloatMargin));
  };
  if (m_pLeftFloat != nullptr) measure(m_pLeftFloat.get(), m_leftFloat);
  if (m_pRightFloat != nullptr) {
    measure(m_pRightFloat.get(), m_rightFloat);
  } else {
    m_rightFloat[0] = m_rightFloat[1] = 0;
  }
}

void CPara::buildDropCap(CDC* dc, std::uint16_t lines, std::uint16_t chars) {
  // Take the first characters from the text runs, splitting the run that
  // holds the last of them; the runs taken stay in the list, hidden.
  CLString text;
  // The last run taken gives the float its format, flags and fields; its state and metrics are
  // copied separately because hiding the run changes them.
  CCharRun* last = nullptr;
  std::uint16_t lastState = 0;
  std::int32_t lastHeight = 0, lastAscent = 0;
  std::int32_t wanted = chars;
  for (std::size_t i = 0; i < m_runs.size() && wanted > 0; ++i) {
    if (!IsKind(*m_runs[i], MFCObjectType::CharRun)) continue;
    auto& run = static_cast<CCharRun&>(*m_runs[i]);
    const int length = run.GetText().GetLength();
    if (length == 0) continue;
    // The split leaves exactly the wanted characters in this run. With 3 wanted from a run of 10,
    // the split is at 3, or at 4 when the run carries a line break. The tail goes in right behind,
    // so text order is kept.
    if (length > wanted) {
      if (auto tail = run.SplitAt(dc, wanted + ((run.GetFlags() & CRun::kLineBreak) != 0 ? 1 : 0))) {
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
      }
    }
    const int taken = std::min(run.GetText().GetLength(), wanted);
    text += run.GetText().Mid(0, taken);
    wanted -= taken;
    last = &run;
    if (dc != nullptr) run.Measure(dc);  // the metrics the float is sized by
    // State, height and ascent are read between the two Measure calls: after the run is hidden and
    // measured again, they no longer describe visible text.
    lastState = run.GetState();
    lastHeight = run.GetHeight();
    lastAscent = run.GetAscent();
    run.SetStateHidden(true);
    if (dc != nullptr) run.Measure(dc);
  }
  // No text run was found, so there is nothing to make a float from.
  if (last == nullptr) return;

  // The float's format: the last run's, in capitals, tall enough for its
  // cap height to span the lines.
  CFormat* format = last->GetFormat() != nullptr ? last->GetFormat() : &GetDefaultFormat();
  // One text line's height, never less than the format's ascent plus descent.
  const std::int64_t h =
      std::max<std::int64_t>(lastHeight, std::int64_t{format->GetAscent(dc)} + format->GetDescent(dc));
  const std::int64_t cap = format->GetCapHeight(dc);
  CFormatList* list = format->GetOwnerList() != nullptr ? format->GetOwnerList() : m_pFormats;
  CFormat* capFormat = format;
  // A cap height of 0 would divide by zero below, and without a format list no new format can be
  // made; in both cases the float keeps the run's own format.
  if (cap > 0 && list != nullptr) {
    FontDescription font =
        format->GetFontObject() != nullptr ? format->GetFontObject()->GetFontRecord() : DefaultLogFont();
    // Scales the font by the ratio of the wanted cap height to the present one, plus two percent.
    // With cap 10, 3 lines, h 20 and font height 16: 10 + 3 * 19 - 1 = 66, times 1.02 / 10 * 16 is
    // 107.7, floored to 107.
    const double size = std::floor(static_cast<double>(cap + lines * (h - 1) - 1) * 1.02 / static_cast<double>(cap) *
                                   static_cast<double>(font.height));
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    font.height = Clamp32(static_cast<std::int64_t>(std::clamp(size, double{std::numeric_limits<std::int32_t>::min()},
                                                               double{std::numeric_limits<std::int32_t>::max()})));
    const CFontObject source(nullptr, &font, list->GetResolution(), 100, nullptr);
    CFormatChange change;
    change.setFlags = kDropCapChange;
    change.fontSource = &source;
    capFormat = list->ApplyChange(*format, change);
  }
  // The hidden bit is masked out, since the source run may already have been hidden when its state
  // was copied and the float has to show.
  auto run = std::make_unique<CCharRun>(text, capFormat, last->GetFlags(),
                                        static_cast<std::uint16_t>(lastState & ~CRun::kStateHidden), last->GetFields());
  if (dc != nullptr) run->Measure(dc);
  m_leftFloat[0] = run->GetTotalWidth();
  // The depth over which lines make way for the float: 3 lines of 20 with an ascent of 15 give 75.
  m_leftFloat[1] = Clamp32(lines * h + lastAscent);
  m_pLeftFloat = std::move(run);
}

// The left edge of a line at y. When both indents together exceed four fifths of the layout width,
// each is halved: at width 500, indents of 300 and 150 exceed 400, so the start indent becomes
// 150. GetLineWidth applies the same test, and the two must agree or the line's right end would
// drift.
std::int32_t CPara::GetLeftIndent(std::int32_t y) const {
  const CParaStyle& style = *m_pStyle;
  const std::int64_t indents = std::int64_t{ScaleX(style.m_nStartIndent)} + ScaleX(style.m_nEndIndent);
  const std::int64_t factor = indents > (m_nLayoutWidth / 5) * 4 ? 50 : 100;
  std::int64_t x = factor * ScaleX(style.m_nStartIndent) / 100;
  const std::int32_t below = y - m_nTextTop;
  // Both ends of the float's band are included. Without a left float the width added is 0.
  if (below >= 0 && below <= m_leftFloat[1]) x += m_leftFloat[0];
  return Clamp32(x);
}

// The room for a line at y: the layout width less the left edge, the end indent and a right float
// beside it. Not const, because it may raise m_nMinWidth.
std::int32_t CPara::GetLineWidth(std::int32_t y) {
  const CParaStyle& style = *m_pStyle;
  const std::int64_t indents = std::int64_t{ScaleX(style.m_nStartIndent)} + ScaleX(style.m_nEndIndent);
  const std::int64_t factor = indents > (m_nLayoutWidth / 5) * 4 ? 50 : 100;
  const std::int32_t left = GetLeftIndent(y);
  std::int64_t width = std::int64_t{m_nLayoutWidth} - left - factor * ScaleX(style.m_nEndIndent) / 100;
  const std::int32_t below = y - m_nTextTop;
  if (below >= 0 && below <= m_rightFloat[1]) width -= m_rightFloat[0];
  // No room at all: the line gets twice the indents instead, and m_nMinWidth records what that
  // needs. At width 100 with indents of 300 and 150, both halved, the left edge is 150 and the
  // room -125, so the width becomes 450 and the minimum 600. With no indents the result is 0, and
  // BeginLine then searches below the floats.
  if (width < 0) {
    width = factor * ScaleX((std::int64_t{style.m_nStartIndent} + style.m_nEndIndent) * 2) / 100;
    if (width > m_nMinWidth) m_nMinWidth = Clamp32(left + width);
  }
  return Clamp32(width);
}

// Undoes what the last layout did to the run list: joins split text, empties flush markers,
// forgets the targets of positioned tabs and, when m_bRemoveTransient is set, drops kBreakHeight
// runs. It has to run before BuildLines, which splits and widens runs again.
void CPara::MergeRuns(CDC* dc, std::int32_t limit) {
  // Run widths are compared against the limit, so with a limit of 0 nothing measured could be
  // joined.
  if (limit == 0) limit = kDefaultMergeLimit;
  std::size_t i = 0;
  while (i + 1 < m_runs.size()) {
    CRun& r = *m_runs[i];
    CRun& s = *m_runs[i + 1];
    if (IsKind(r, MFCObjectType::CharRun) && IsKind(s, MFCObjectType::CharRun) &&
        (s.GetFlags() & CRun::kLineBreak) == 0 && static_cast<CCharRun&>(r).IsSplit()) {
      auto& head = static_cast<CCharRun&>(r);
      auto& tail = static_cast<CCharRun&>(s);
      // Joined only if nothing would be lost: format, links, marked flags, state and markup index
      // must match. The joined width must also stay below the limit; without a dc that last test
      // is skipped.
      const bool same = head.GetFormat() == tail.GetFormat() && head.CompareLinks(&tail) == 0 &&
                        (head.GetFlags() & CRun::kMarkedFlags) == (tail.GetFlags() & CRun::kMarkedFlags) &&
                        head.GetState() == tail.GetState() && head.GetMarkupIndex() == tail.GetMarkupIndex() &&
                        (dc == nullptr || std::int64_t{head.GetTotalWidth()} + tail.GetTotalWidth() < limit);
      if (same) {
        head.JoinSplitTail(tail);
        if (dc != nullptr) head.Measure(dc);
        // The index stays where it is, so the grown head is tried against its new neighbour and a
        // run split into several pieces comes back together in one pass.
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i + 1));
        continue;
      }
    }
    if (IsKind(r, MFCObjectType::SpecialRun)) {
      // PositionRuns widens the marker to fill its line. It must count as 0 again before the next
      // pass adds up widths.
      if (IsFlushMarker(r)) r.SetWidth(0);
    } else if (m_bRemoveTransient != 0 && (r.GetState() & CRun::kBreakHeight) != 0) {
      // The paragraph's length has to drop by the run's positions, and be read before the run is
      // destroyed.
      m_nLength -= r.GetPositionCount();
      m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    } else if (IsPositionedTab(r)) {
      r.SetWidth(0);
      static_cast<CTabRun&>(r).SetTabTargetSet(false);
    }
    ++i;
  }
}

// Moves position past the run it returns, so that run's index is position - 1; LookPastGluedRuns
// depends on this. A run is skipped only if it has neither width nor positions. At the end the
// answer is null.
CRun* CPara::GetNextNonEmptyRun(std::size_t& position) const {
  while (position < m_runs.size()) {
    CRun* run = m_runs[position++].get();
    if (run->GetTotalWidth() != 0 || run->GetPositionCount() != 0) return run;
  }
  return nullptr;
}

// Puts a line's runs into visual order by reversing each unbroken stretch of right-to-left runs:
// L1 R1 R2 L2 becomes L1 R2 R1 L2. The pointers are borrowed; m_runs keeps ownership and its own
// order.
void CPara::CollectLineRuns(std::size_t first, std::size_t end, std::vector<CRun*>& list) const {
  list.clear();
  end = std::min(end, m_runs.size());
  for (std::size_t i = first; i < end; ++i) list.push_back(m_runs[i].get());
  for (std::size_t i = 0; i < list.size();) {
    if (!list[i]->IsRightToLeft()) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < list.size() && list[j]->IsRightToLeft()) ++j;
    std::reverse(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
}

// How far the text starting at position may hang to the left, never more than room. Used both for
// a line's start and for the text after a tab.
std::int32_t CPara::GetHangingWidth(CDC* dc, std::size_t position, std::int32_t room) const {
  if (dc == nullptr || position >= m_runs.size() || room < 1) return 0;
  if (m_bHangQuotes == 0 && m_bHangScripts == 0) return 0;
  std::int64_t width = 0;
  while (CRun* run = GetNextNonEmptyRun(position)) {
    if (!IsKind(*run, MFCObjectType::CharRun)) break;
    const auto& text = static_cast<const CCharRun&>(*run);
    const CFormat* format = text.GetFormat() != nullptr ? text.GetFormat() : &GetDefaultFormat();
    const int quotes = m_bHangQuotes != 0 ? LeadingQuoteUnits(text.GetText()) : 0;
    if (quotes > 0) {
      width += format->GetTextExtent(dc, text.GetText(), quotes).cx;
      // A run made up wholly of quotation marks lets the scan go on into the next run; one with
      // other text after them, such as a quote followed by a word, ends it with just the quote's
      // width.
      if (quotes != text.GetText().GetLength()) break;
    } else if (m_bHangScripts != 0 && (format->GetFlags() & (CFormat::kSuperscript | CFormat::kSubscript)) != 0) {
      // A superscript or subscript run hangs as a whole, and the scan continues behind it.
      width += run->GetTotalWidth();
    } else {
      break;
    }
  }
  return Clamp32(std::min<std::int64_t>(width, room));
}

// Aligns the line in its box and gives each run its x. flush carries between calls: a marker on
// one line sets the lines after it against the right end, until EndsAtBreakOrGroup clears it.
void CPara::PositionRuns(CLine& line, std::size_t first, std::size_t end, std::int32_t used, bool& flush) {
  line.m_nUsed = used;
  const std::int32_t x0 = line.m_nLeft;
  // An overfull line widens its own box, so the free space shared out below is never negative.
  const std::int32_t box = std::max(line.m_nRoom, used);
  std::int64_t x = x0;
  if (m_bNoAlign == 0) {
    const std::uint16_t flags = m_pStyle->m_wStyleFlags;
    const std::uint16_t align = flags & 0x3C;
    const std::uint16_t direction = flags & CParaStyle::kDirectionMask;
    if (flush) {
      x = std::int64_t{x0} + box - used;
    } else if (align == CParaStyle::kCenter) {
      // Half the free space goes to the left: x0 10, box 200 and used 120 give 50.
      x = x0 + (std::int64_t{box} - used) / 2;
    } else if ((direction == CParaStyle::kLeftToRight && align == CParaStyle::kAlignRight) ||
               (direction == CParaStyle::kRightToLeft && align == CParaStyle::kAlignLeft)) {
      x = std::int64_t{x0} + box - used;
    }
  }
  // A group's outdent can put x0 left of 0. The box is then cut by the same shift, as it is for
  // alignment, which keeps its right end: x0 -20 and box 200 become 0 and 180.
  x = std::max<std::int64_t>(x, 0);
  line.m_nRoom = Clamp32(box - (x - x0));
  line.m_nLeft = Clamp32(x);
  std::vector<CRun*> runs;
  CollectLineRuns(first, end, runs);
  for (CRun* run : runs) {
    run->SetLayoutValue(Clamp32(x));
    if (IsFlushMarker(*run)) {
      // The marker had width 0 while used was summed, so giving it all the free space pushes the
      // runs after it to the box's end.
      run->SetWidth(std::max(0, box - used));
      flush = true;
    }
    x += run->GetTotalWidth();
  }
  line.m_nRight = Clamp32(x);
}

namespace {

// What the look-ahead decides about a run that fits.
enum class LookAhead { kTake, kTakeAndEnd, kEndBefore };

}  // namespace

// One pass of BuildLines: the values that carry from line to line, and each
// numbered step of the pass as a method of its own.
class CPara::LineBuilder {
 public:
  // Style switches and the interlinear height are read once here and hold for the whole pass, so
  // the builder must not outlive the layout it was made for.
  LineBuilder(CPara& para, CDC* dc)
      : m_para(para),
        m_dc(dc),
        m_style(*para.m_pStyle),
        m_noWrap((m_style.m_wStyleFlags & CParaStyle::kNoWrap) != 0),
        m_wrapAllowed(!m_noWrap && para.m_bWrap != 0),
        m_interlinearHeight(InterlinearHeight(para.m_runs)),
        m_padding(dc, para.m_pStyle->IsRightToLeft()) {}

  std::int32_t Build();

 private:
  void ResetMarksAndTop();
  void FindFirstRun();
  void BeginLine();
  void IndentLine();
  void ResumeLineStart();
  void TakeRuns();
  bool EndsAtBreakOrGroup(CRun* run, std::size_t prev);
  void GiveLineWidths(CRun* run);
  std::int32_t ShrinkAlignedTab(CRun* run);
  LookAhead LookPastGluedRuns(CRun* run, std::size_t prev, std::int32_t w);
  bool PlaceFittingRun(CRun* run, std::size_t prev, std::int32_t& w);
  bool BreakWithinRoom(CRun* run, std::size_t prev, std::int32_t& w);
  void Overflow(std::int32_t w);
  void EndLineBefore(std::size_t prev);
  void TakeRun(const CRun& run, std::int32_t w);
  void FinishLine();
  void ApplyLineSpacing();
  void KeepTailOnLine();
  void AddLine(std::int32_t padAbove, std::int32_t padBelow);
  void FinishParagraph();

  // Answers yes once per recorded mark, by erasing it, so the padding above a group is not added
  // again for the same mark.
  bool TakeGroupStart(std::size_t run) {
    const auto found = std::find(groupStarts.begin(), groupStarts.end(), run);
    if (found == groupStarts.end()) return false;
    groupStarts.erase(found);
    return true;
  }
  void InsertAfter(std::size_t place, std::unique_ptr<CRun> tail) {
    // Runs after place move up by one index, but CRun pointers stay valid because the list owns
    // its runs through unique_ptr.
    m_para.m_runs.insert(m_para.m_runs.begin() + static_cast<std::ptrdiff_t>(place + 1), std::move(tail));
  }
  bool AtEnd(std::size_t place) const { return place >= m_para.m_runs.size(); }

  CPara& m_para;
  CDC* const m_dc;
  const CParaStyle& m_style;
  const bool m_noWrap;
  const bool m_wrapAllowed;
  const std::int32_t m_interlinearHeight;
  CRunPaddingManager m_padding;
  // The working values, named as the steps use them.
  std::int32_t y0 = 0;
  bool hasFloat = false;
  // Index of the next run to take. Stepping it back returns a run to the following line.
  std::size_t pos = 0;
  // start and indexStart are the positions before this line; count and indexCount are those on it,
  // the second leaving out non-index runs. x0 and width are the line's box, used the width filled
  // so far.
  std::int32_t start = 0, indexStart = 0, count = 0, indexCount = 0, x0 = 0, width = 0, used = 0;
  // Tabs met since the last forced break; it picks the style's tab stop and is not reset when a
  // line merely wraps.
  std::int32_t tabs = 0;
  // The aligned tab whose width still shrinks as runs follow it; borrowed from m_runs.
  CRun* pending = nullptr;
  std::int32_t lineHeight = 0, ascent = 0, descent = 0;
  // full ends TakeRuns. forcedBreak and groupStart tell the next line how the previous one ended,
  // and taking a run clears both.
  bool firstLine = true, full = false, forcedBreak = false, groupStart = false, groupsSeen = false;
  bool savedStart = false, emptyDone = false, flush = false;
  std::size_t lineStart = 0, savedLineStart = 0;
  std::int32_t savedCount = 0, savedIndexCount = 0;
  std::vector<std::size_t> groupStarts;
};

// Returns 0 only for a paragraph without runs, otherwise 1.
std::int32_t CPara::BuildLines(CDC* dc) {
  LineBuilder builder(*this, dc);
  return builder.Build();
}

std::int32_t CPara::LineBuilder::Build() {
  ResetMarksAndTop();
  if (m_para.m_runs.empty()) return 0;
  FindFirstRun();
  // Each round either takes runs, steps past one in FinishLine, or retries a group's line with
  // groupStart set, under which the group's run is accepted; this is what lets the loop end.
  for (;;) {
    BeginLine();
    IndentLine();
    ResumeLineStart();
    TakeRuns();
    FinishLine();
    if (AtEnd(pos)) {
      FinishParagraph();
      return 1;
    }
    firstLine = false;
  }
}

// 1. Marks, needed width, the top of the first line.
void CPara::LineBuilder::ResetMarksAndTop() {
  CPara& p = m_para;
  p.m_bHasEmbedded = 0;
  p.m_bHasInterlinear = 0;
  // The paragraph needs at least the wider float, or both indents together; later lines only raise
  // this.
  p.m_nNeededWidth =
      std::max({p.m_leftFloat[0], p.m_rightFloat[0],
                Clamp32(std::int64_t{p.ScaleX(m_style.m_nStartIndent)} + p.ScaleX(m_style.m_nEndIndent)), 0});
  std::int64_t height = p.ScaleY(m_style.m_nSpaceBefore);
  if (p.m_bJoinAbove == 0 && m_style.m_brTop.m_nBorderWidth != 0) {
    height += p.ScaleY(std::int64_t{m_style.m_brTop.m_nBorderWidth} + m_style.m_brTop.m_nBorderSpacing);
  }
  p.m_nLayoutHeight = Clamp32(height);
  // Kept for FinishParagraph, which measures the floats' depth from here.
  y0 = p.m_nLayoutHeight;
}

// 2. The first run; an empty paragraph holds only its end.
void CPara::LineBuilder::FindFirstRun() {
  CPara& p = m_para;
  if (p.m_nLength == 1 && p.m_runs.size() == 1 && IsKind(*p.m_runs[0], MFCObjectType::EndOfParagraphRun)) {
    // With pos at the end, TakeRuns takes nothing and BeginLine supplies the height of the single
    // empty line.
    pos = p.m_runs.size();
  }
  // TakeRuns marks embedded objects met in the text; floats are held outside the run list and so
  // are checked here.
  for (const CRun* floating : {p.m_pLeftFloat.get(), p.m_pRightFloat.get()}) {
    if (floating != nullptr && IsKind(*floating, MFCObjectType::EmbRun)) p.m_bHasEmbedded = 1;
  }
  hasFloat = p.m_pLeftFloat != nullptr || p.m_pRightFloat != nullptr;
  m_padding.SetLineHeight(m_interlinearHeight);
}

// 4. A new line: its box, past floats that leave no room.
void CPara::LineBuilder::BeginLine() {
  CPara& p = m_para;
  lineHeight = ascent = descent = 0;
  if (p.m_nLength == 1 && AtEnd(pos)) {
    {
      // An empty paragraph is as tall as a letter in its base format, since no run will give it a
      // height.
      CFormat* base = m_style.GetBaseFormat() != nullptr ? m_style.GetBaseFormat() : &GetDefaultFormat();
      lineHeight = base->GetTextExtent(m_dc, CLString(u"A"), 1).cy;
    }
    emptyDone = true;
  }
  // Goes down one unit at a time until some width is free beside the floats. Without floats a
  // lower y would change nothing, so the search is skipped.
  std::int32_t y = p.m_nLayoutHeight;
  width = p.GetLineWidth(y);
  while (width < 1 && hasFloat && y < kFloatSearchLimit) {
    ++y;
    width = p.GetLineWidth(y);
  }
  x0 = p.GetLeftIndent(y);
  width = p.GetLineWidth(y);
  if (groupStart) {
    // At 96 dpi and zoom 100 the outdent is 36: x0 40 and width 300 become 4 and 336, and the
    // right end stays at 340.
    const std::int32_t d = -p.ScaleX(kGroupOutdent);
    x0 = Clamp32(std::int64_t{x0} + d);
    width = Clamp32(std::int64_t{width} - d);
  }
  // The skipped height becomes a line of its own with no runs or positions, so the list of lines
  // covers the paragraph without a hole. If it takes the group's mark, FinishLine will not add
  // that padding again.
  if (const std::int32_t gap = y - p.m_nLayoutHeight; gap > 0) {
    const std::int32_t padAbove = groupsSeen && TakeGroupStart(lineStart) ? p.ScaleY(kGroupPad) : 0;
    const std::size_t here = AtEnd(pos) ? CLine::kNoRun : pos;
    CLine& line = p.m_lines.AddTail(
        std::make_unique<CLine>(here, here, start, indexStart, 0, 0, x0, 0, gap, gap, false, padAbove, 0, -1));
    p.PositionRuns(line, pos, pos, 0, flush);
    p.m_nLayoutHeight = Clamp32(std::int64_t{y} + padAbove);
  }
}

void CPara::LineBuilder::IndentLine() {
  // 5. The first-line indent, halved while it is wider than the line.
  if (firstLine) {
    // Halving 450 against a width of 100 stops at 56. Once at 10 or less and still too wide, the
    // indent is dropped: 40 against 3 goes 20, 10, then 0. A negative indent passes unchanged,
    // moving the line left and widening it.
    std::int32_t indent = m_para.ScaleX(m_style.m_nFirstIndent);
    while (indent > width && indent > 10) indent /= 2;
    if (indent > width) indent = 0;
    x0 = Clamp32(std::int64_t{x0} + indent);
    width = Clamp32(std::int64_t{width} - indent);
  }
  // 6. Quotation marks and scripts hang into the margin.
  if (firstLine || forcedBreak) x0 = Clamp32(std::int64_t{x0} - m_para.GetHangingWidth(m_dc, pos, x0));
}

// 7. Where the line's runs begin.
void CPara::LineBuilder::ResumeLineStart() {
  if (emptyDone) return;
  // A group began before anything had width on the line. Its start and counts are restored, so
  // runs of no width already counted there stay part of the line when it is laid out again with
  // the outdent.
  if (full && savedStart) {
    lineStart = savedLineStart;
    count = savedCount;
    indexCount = savedIndexCount;
  } else if (full) {
    lineStart = pos;
    count = indexCount = 0;
  }
  if (firstLine) count = indexCount = 0;
  used = 0;
  pending = nullptr;
  full = false;
}

// 8. Take runs.
void CPara::LineBuilder::TakeRuns() {
  while (!full && !emptyDone && !AtEnd(pos)) {
    std::size_t prev = pos;
    CRun* run = m_para.m_runs[pos++].get();
    // Every run drawn reaches the padding manager before its line is decided, because FinishLine
    // reads the padding from it.
    m_padding.AddRun(run);
    if (IsKind(*run, MFCObjectType::EmbRun)) m_para.m_bHasEmbedded = 1;
    if (IsKind(*run, MFCObjectType::InterlinearRun)) m_para.m_bHasInterlinear = 1;
    if (EndsAtBreakOrGroup(run, prev)) break;

    // The widths of tabs and pictures depend on the line, so they are set before the run's width
    // is read and tested.
    GiveLineWidths(run);
    std::int32_t w = ShrinkAlignedTab(run);

    bool take = false;
    // An exact fit counts as fitting. The sum is made in 64 bits so a huge run cannot wrap around
    // and seem to fit.
    if (static_cast<std::int64_t>(used) + w <= width) {
      take = PlaceFittingRun(run, prev, w);
    } else if (m_wrapAllowed && run->HasText()) {
      take = BreakWithinRoom(run, prev, w);
    } else if (m_noWrap || used == 0) {
      Overflow(w);
      take = true;
    } else {
      EndLineBefore(prev);
    }
    // w may have changed: a run that was split is counted at the width of the head that stays.
    if (take) TakeRun(*run, w);
  }
}

// a, b. A line break or the start of a group ends the line.
bool CPara::LineBuilder::EndsAtBreakOrGroup(CRun* run, std::size_t prev) {
  const bool breakRun = run->HasLineBreak();
  // A break ends the line only if no break has just done so and no group has been seen. A group
  // start is let through once groupStart is set; otherwise the same run would end every new line
  // before being taken.
  if (!((breakRun && !forcedBreak && !groupsSeen) || (run->IsGroupStart() && !groupStart))) return false;
  savedStart = false;
  if (run->IsGroupStart()) {
    groupStarts.push_back(prev);
    // With nothing of any width placed, the next line restarts at lineStart rather than at the
    // group's run, so that index is marked for the padding as well.
    if (used == 0) {
      groupStarts.push_back(lineStart);
      savedLineStart = lineStart;
      savedCount = count;
      savedIndexCount = indexCount;
      savedStart = true;
    }
    groupStart = groupsSeen = true;
  }
  if (breakRun) {
    // The break takes one position on the line it ends, and pos has already passed it. A group's
    // run is instead handed back to open the next line.
    count += 1;
    if ((run->GetState() & CRun::kBreakHeight) != 0) lineHeight = std::max(lineHeight, run->GetHeight());
  } else {
    pos = prev;
  }
  flush = false;
  // A line holding nothing but the break would have no height, so it borrows the metrics of the
  // run that ended it.
  if (lineHeight == 0) lineHeight = run->GetHeight();
  if (ascent == 0) ascent = run->GetAscent();
  if (descent == 0) descent = run->GetDescent();
  tabs = 0;
  full = forcedBreak = true;
  return true;
}

// c. Widths the line gives: tabs and pictures.
void CPara::LineBuilder::GiveLineWidths(CRun* run) {
  CPara& p = m_para;
  if (IsKind(*run, MFCObjectType::TabRun) && !IsPositionedTab(*run)) {
    auto& tab = static_cast<CTabRun&>(*run);
    const CTabArray& stops = m_style.m_Tabs;
    std::int64_t tabWidth = 0;
    // Stops are used in order, one per tab, not searched by position. A stop at 200 with x0 20 and
    // 50 used gives a width of 130; a stop already passed gives 0.
    if (tabs < stops.GetSize()) {
      const CTab& stop = stops.GetAt(tabs);
      tabWidth = std::max<std::int64_t>(0, std::int64_t{p.ScaleX(stop.m_nTabPos)} - x0 - used);
      tab.SetTabType(stop.m_wTabType);
      pending = stop.m_wTabType >= 2 && stop.m_wTabType <= 4 ? run : nullptr;
    } else {
      // On the first line, while still left of the paragraph's indent, the tab reaches to the size
      // of the first-line indent instead of a default stop.
      if (firstLine && used < p.GetLeftIndent(Clamp32(p.m_nLayoutHeight))) {
        tabWidth = std::max<std::int64_t>(0, std::abs(std::int64_t{p.ScaleX(m_style.m_nFirstIndent)}) - used);
      } else {
        const std::int64_t step = p.ScaleX(kDefaultTabStep);
        // Goes to the next multiple of the step: at 70 with step 48 the tab is 26 wide and ends at
        // 96; exactly on a multiple it takes a full step. Adding the step before the second
        // remainder keeps it positive when x0 is negative: at -10 the tab is 10 wide.
        if (step > 0) tabWidth = step - ((std::int64_t{x0} + used) % step + step) % step;
      }
      pending = nullptr;
    }
    tab.SetWidth(Clamp32(tabWidth));
    // Text after the tab may hang its quotes or scripts into it. The room passed is the tab's own
    // width, so the result cannot fall below 0.
    tab.SetWidth(tab.GetWidth() - p.GetHangingWidth(m_dc, pos, tab.GetWidth()));
    ++tabs;
  } else if (IsKind(*run, MFCObjectType::HGraphRun)) {
    static_cast<CHGraphRun*>(run)->Fit(m_dc, p.m_nLayoutWidth, m_style.GetBaseFormat());
  } else if (IsPositionedTab(*run) && static_cast<CTabRun&>(*run).GetTabTarget() != -1) {
    run->SetWidth(Clamp32(std::max<std::int64_t>(0, std::int64_t{static_cast<CTabRun&>(*run).GetTabTarget()} - used)));
  }
}

// d. An aligned tab gives back the room the run after it takes; answers the
// run's width.
std::int32_t CPara::LineBuilder::ShrinkAlignedTab(CRun* run) {
  // Runs that follow an aligned tab eat into it, type 3 by half their width and the others by all
  // of it. With a tab of 100 and a run of 60, type 3 leaves the tab 70 and used 30 lower. The tab
  // cannot shrink below 0; from then on, runs push the line onward.
  const std::int32_t w = run->GetTotalWidth();
  if (pending != nullptr && pending != run) {
    const auto type = static_cast<CTabRun*>(pending)->GetTabType();
    std::int32_t shrink = type == 3 ? w / 2 : w;
    shrink = std::min(shrink, pending->GetWidth());
    if (shrink > 0) {
      pending->SetWidth(pending->GetWidth() - shrink);
      used -= shrink;
    }
  }
  return w;
}

// e. The run fits; glued runs after it may still end the line here. True
// when the run is taken.
bool CPara::LineBuilder::PlaceFittingRun(CRun* run, std::size_t prev, std::int32_t& w) {
  const LookAhead decision = m_noWrap ? LookAhead::kTake : LookPastGluedRuns(run, prev, w);
  if (decision == LookAhead::kEndBefore) {
    EndLineBefore(prev);
    return false;
  }
  if (decision == LookAhead::kTakeAndEnd) {
    // The run lost its last word in the look-ahead, so its width is read again.
    w = run->GetTotalWidth();
    full = true;
  }
  return true;
}

// Up to three glued runs after a fitting run: split off the last word of a
// glued chain, break the run after within the room, or end the line before.
LookAhead CPara::LineBuilder::LookPastGluedRuns(CRun* run, std::size_t prev, std::int32_t w) {
  // Checks that taking the run would not strand it from a glued run that does not fit. It may
  // split runs and insert their tails, and for kTakeAndEnd it sets pos to the tail; for kEndBefore
  // the caller resets pos.
  CPara& p = m_para;
  std::size_t next = pos;
  CRun* left = run;
  CRun* following = p.GetNextNonEmptyRun(next);
  std::int64_t acc = std::int64_t{used} + w;
  for (int looked = 0; following != nullptr && looked < 3; ++looked) {
    const std::size_t followingAt = next - 1;
    if (acc + following->GetTotalWidth() < width) {
      std::size_t after = next;
      CRun* third = p.GetNextNonEmptyRun(after);
      // The next run fits but is glued on both sides. Splitting off its last word gives a place to
      // break before the part glued to the third run; if it cannot be split, the look-ahead moves
      // one run along the chain.
      if (p.m_bWrap != 0 && third != nullptr && Glued(*left, *following) && Glued(*following, *third)) {
        if (auto tail = following->SplitOffLastWord(m_dc)) {
          InsertAfter(followingAt, std::move(tail));
          break;
        }
        acc += following->GetTotalWidth();
        left = following;
        following = third;
        next = after;
        continue;
      }
      break;
    }
    // The next run does not fit, but the line may end between the two, so the fitting run is
    // simply taken.
    if (!Glued(*left, *following)) break;
    if (p.m_bWrap != 0 && following->HasText()) {
      // Whatever is split off goes behind the glued run, whose head now fits in the room left.
      if (auto tail = following->BreakWithinWidth(m_dc, Clamp32(width - acc))) {
        InsertAfter(followingAt, std::move(tail));
        break;
      }
    }
    // The break falls inside the run being placed: its last word moves down together with the
    // glued run.
    if (run->HasText()) {
      if (auto tail = run->SplitOffLastWord(m_dc)) {
        InsertAfter(prev, std::move(tail));
        pos = prev + 1;
        return LookAhead::kTakeAndEnd;
      }
    }
    // Sending the run down from an empty line would gain nothing, so there it is taken despite the
    // glue.
    return used != 0 ? LookAhead::kEndBefore : LookAhead::kTake;
  }
  return LookAhead::kTake;
}

// g. Break the run within the room left. True when the run is taken.
bool CPara::LineBuilder::BreakWithinRoom(CRun* run, std::size_t prev, std::int32_t& w) {
  // A null tail means no break was found in the room. If the line holds something already, the run
  // moves down whole; on an empty line it is taken whole, too wide or not, so that layout
  // advances.
  auto tail = run->BreakWithinWidth(m_dc, Clamp32(std::int64_t{width} - used));
  if (tail == nullptr && used != 0) {
    EndLineBefore(prev);
    return false;
  }
  if (tail != nullptr) {
    InsertAfter(prev, std::move(tail));
    pos = prev + 1;
  }
  w = run->GetTotalWidth();
  full = true;
  m_para.m_nNeededWidth = std::max(m_para.m_nNeededWidth, w);
  return true;
}

// h. Nothing to break: it overflows rather than leave the line empty.
void CPara::LineBuilder::Overflow(std::int32_t w) {
  // Measured from the paragraph's left edge, so x0 is included. It raises the minimum width too,
  // because no narrower layout could hold this piece.
  const std::int32_t reach = Clamp32(std::int64_t{used} + x0 + w);
  m_para.m_nNeededWidth = std::max(m_para.m_nNeededWidth, reach);
  m_para.m_nMinWidth = std::max(m_para.m_nMinWidth, reach);
}

// The run at `prev` goes to the next line.
void CPara::LineBuilder::EndLineBefore(std::size_t prev) {
  pos = prev;
  full = true;
  // The next line starts by wrapping, so it must get neither the hang after a forced break nor a
  // group's outdent.
  forcedBreak = groupStart = savedStart = false;
}

// f. Taking the run.
void CPara::LineBuilder::TakeRun(const CRun& run, std::int32_t w) {
  used = Clamp32(std::int64_t{used} + w);
  count += run.GetPositionCount();
  if (!run.IsNonIndex()) indexCount += run.GetPositionCount();
  lineHeight = std::max(lineHeight, run.GetHeight());
  ascent = std::max(ascent, run.GetAscent());
  descent = std::max(descent, run.GetDescent());
  // Clearing groupStart here limits the outdent to one line; clearing savedStart makes the next
  // line begin at pos.
  forcedBreak = groupStart = savedStart = emptyDone = false;
}

// 9. Finish the line.
void CPara::LineBuilder::FinishLine() {
  // The line was cut short by a group before anything had width. Nothing is added, and the next
  // round lays it out again with the outdent.
  if (groupStart && used == 0) return;
  ApplyLineSpacing();
  if (!AtEnd(pos)) KeepTailOnLine();
  // The padding is unsigned; it is capped before the cast so a large value cannot turn negative.
  std::int32_t padAbove = static_cast<std::int32_t>(std::min<std::uint32_t>(m_padding.GetTopPadding(), INT32_MAX));
  const std::int32_t padBelow =
      static_cast<std::int32_t>(std::min<std::uint32_t>(m_padding.GetBottomPadding(), INT32_MAX));
  if (groupsSeen && TakeGroupStart(lineStart)) padAbove += m_para.ScaleY(kGroupPad);
  if (lineStart == pos) {
    // Nothing placed: step past one run so that layout always advances.
    ++pos;
  } else {
    AddLine(padAbove, padBelow);
  }
}

// The line's height: at least its ascent and descent, or the style's exact
// or least spacing.
void CPara::LineBuilder::ApplyLineSpacing() {
  lineHeight = std::max(lineHeight, Clamp32(std::int64_t{ascent} + descent));
  const std::int32_t spacing = m_style.m_nLineSpacing;
  if (spacing != 0 && spacing != 1000) {
    const std::int64_t exact = std::abs(std::int64_t{spacing});
    if (spacing < 0 || lineHeight < m_para.ScaleY(exact)) {
      lineHeight = m_para.ScaleY(exact);
      ascent = m_para.ScaleY(exact * 80 / 100);
    }
  }
}

void CPara::LineBuilder::KeepTailOnLine() {
  // Called only while pos is inside the list, so runs[pos] exists. At least one run stays on the
  // line, or keep-with-next runs could hold layout in place for ever.
  const auto& runs = m_para.m_runs;
  // Keep-with-next runs go down with the run after them; their positions
  // leave this line's count.
  while (pos > lineStart + 1 && (runs[pos - 1]->GetState() & CRun::kKeepWithNext) != 0) {
    --pos;
    const CRun& moved = *runs[pos];
    count -= moved.GetPositionCount();
    if (!moved.IsNonIndex()) indexCount -= moved.GetPositionCount();
  }
  // A trailing blank stays on the line and may hang past its end.
  if (IsSingleSpace(*runs[pos])) {
    count += 1;
    if (!runs[pos]->IsNonIndex()) indexCount += 1;
    ++pos;
  }
}

// The line [lineStart, pos) goes into the list, its runs placed.
void CPara::LineBuilder::AddLine(std::int32_t padAbove, std::int32_t padBelow) {
  CPara& p = m_para;
  const bool last = AtEnd(pos);
  // The last line stores kNoRun as its end instead of an index past the list. Start positions are
  // passed before they are advanced for the next line.
  CLine& line = p.m_lines.AddTail(std::make_unique<CLine>(lineStart, last ? CLine::kNoRun : pos, start, indexStart,
                                                          count, indexCount, x0, width, lineHeight, ascent, last,
                                                          padAbove, padBelow, m_interlinearHeight));
  start += count;
  indexStart += indexCount;
  p.m_nLayoutHeight = Clamp32(std::int64_t{p.m_nLayoutHeight} + padBelow + padAbove + lineHeight);
  // Padding is collected per line; after the reset the interlinear height has to be set again.
  m_padding.Reset();
  m_padding.SetLineHeight(m_interlinearHeight);
  p.m_nNeededWidth = std::max(p.m_nNeededWidth, used);
  // Comes last because it needs the final range of runs and moves the line's left edge and room
  // according to the alignment.
  p.PositionRuns(line, lineStart, pos, used, flush);
}

// 10. The paragraph's end: floats, the bottom border and the space after.
void CPara::LineBuilder::FinishParagraph() {
  CPara& p = m_para;
  // A float deeper than the text still has to fit: with y0 10 and a float 75 deep the paragraph is
  // at least 85 high, before border and space.
  p.m_nLayoutHeight =
      std::max(p.m_nLayoutHeight, Clamp32(std::int64_t{y0} + std::max(p.m_leftFloat[1], p.m_rightFloat[1])));
  // Floats raise the minimum width only when they are wider than the layout itself, first the left
  // one alone, then both side by side.
  if (p.m_leftFloat[0] > p.m_nMinWidth && p.m_leftFloat[0] > p.m_nLayoutWidth) p.m_nMinWidth = p.m_leftFloat[0];
  const std::int32_t floats = Clamp32(std::int64_t{p.m_leftFloat[0]} + p.m_rightFloat[0]);
  if (floats > p.m_nMinWidth && floats > p.m_nLayoutWidth) p.m_nMinWidth = floats;
  std::int64_t bottom = p.m_nLayoutHeight;
  // Added after the floats' depth, so the border lies below them; a paragraph joined to the next
  // one leaves it out.
  if (p.m_bJoinBelow == 0 && m_style.m_brBottom.m_nBorderWidth != 0) {
    bottom += p.ScaleY(std::int64_t{m_style.m_brBottom.m_nBorderWidth} + m_style.m_brBottom.m_nBorderSpacing);
  }
  bottom += p.ScaleY(m_style.m_nSpaceAfter);
  p.m_nLayoutHeight = Clamp32(bottom);
}

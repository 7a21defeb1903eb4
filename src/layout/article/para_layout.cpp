// The line builder: a paragraph's runs into lines at a width.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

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

namespace {

// Downward search past floats stops here.
constexpr std::int32_t kFloatSearchLimit = 32000;
// Space a float keeps from the text, and room above a group, in twips.
constexpr std::int32_t kFloatMargin = 144;
constexpr std::int32_t kGroupPad = 120;
constexpr std::int32_t kGroupOutdent = 540;
constexpr std::int32_t kDefaultTabStep = 720;
constexpr std::int32_t kDefaultMergeLimit = 512;
// A drop cap's format: capitals at a height of its own.
constexpr std::uint32_t kDropCapChange = 0x2000000 | CFormat::kAllCaps;

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Scale(std::int64_t twips, std::int32_t dpi, std::int32_t zoom) {
  return Clamp32(twips * dpi * zoom / 144000);
}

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
    if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text.GetAt(i + 1))) {
      c = U16_GET_SUPPLEMENTARY(c, text.GetAt(i + 1));
      units = 2;
    }
    if (!IsQuotationMark(c)) break;
    i += units;
  }
  return i;
}

bool IsSingleSpace(const CRun& run) {
  if (!IsKind(run, MFCObjectType::CharRun) || run.GetPositionCount() != 1) return false;
  const CLString& text = static_cast<const CCharRun&>(run).GetText();
  return text.GetLength() == 1 && text.GetAt(0) == u' ';
}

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

bool CPara::Layout(CDC* dc, std::int32_t width) {
  if (m_nLayoutWidth == 0) CalcRunWidths(dc);
  m_nMinWidth = 0;
  m_nLayoutWidth = width;
  MergeRuns(dc, width);
  m_lines.RemoveAll();
  return BuildLines(dc) != 0;
}

void CPara::PrepareLayout(CDC* dc, std::int32_t /*width*/) {
  m_nDpiY = GetDeviceCaps(dc, 1);
  m_nDpiX = GetDeviceCaps(dc, 0);
  const CParaStyle& style = *m_pStyle;
  const bool dropCap = style.m_wDropCapLines != 0 && style.m_wDropCapChars != 0;
  if (!dropCap) {
    m_leftFloat[0] = m_leftFloat[1] = 0;
  } else if (m_pLeftFloat == nullptr) {
    buildDropCap(dc, style.m_wDropCapLines, style.m_wDropCapChars);
  }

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
  CCharRun* last = nullptr;
  std::uint16_t lastState = 0;
  std::int32_t lastHeight = 0, lastAscent = 0;
  std::int32_t wanted = chars;
  for (std::size_t i = 0; i < m_runs.size() && wanted > 0; ++i) {
    if (!IsKind(*m_runs[i], MFCObjectType::CharRun)) continue;
    auto& run = static_cast<CCharRun&>(*m_runs[i]);
    const int length = run.GetText().GetLength();
    if (length == 0) continue;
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
    lastState = run.GetState();
    lastHeight = run.GetHeight();
    lastAscent = run.GetAscent();
    run.SetStateHidden(true);
    if (dc != nullptr) run.Measure(dc);
  }
  if (last == nullptr) return;

  // The float's format: the last run's, in capitals, tall enough for its
  // cap height to span the lines.
  CFormat* format = last->GetFormat() != nullptr ? last->GetFormat() : &GetDefaultFormat();
  const std::int64_t h =
      std::max<std::int64_t>(lastHeight, std::int64_t{format->GetAscent(dc)} + format->GetDescent(dc));
  const std::int64_t cap = format->GetCapHeight(dc);
  CFormatList* list = format->GetOwnerList() != nullptr ? format->GetOwnerList() : m_pFormats;
  CFormat* capFormat = format;
  if (cap > 0 && list != nullptr) {
    FontDescription font =
        format->GetFontObject() != nullptr ? format->GetFontObject()->GetFontRecord() : DefaultLogFont();
    const double size = std::floor(static_cast<double>(cap + lines * (h - 1) - 1) * 1.02 / static_cast<double>(cap) *
                                   static_cast<double>(font.height));
    font.height = Clamp32(static_cast<std::int64_t>(std::clamp(size, double{std::numeric_limits<std::int32_t>::min()},
                                                               double{std::numeric_limits<std::int32_t>::max()})));
    const CFontObject source(nullptr, &font, list->GetResolution(), 100, nullptr);
    CFormatChange change;
    change.setFlags = kDropCapChange;
    change.fontSource = &source;
    capFormat = list->ApplyChange(*format, change);
  }
  auto run = std::make_unique<CCharRun>(text, capFormat, last->GetFlags(),
                                        static_cast<std::uint16_t>(lastState & ~CRun::kStateHidden), last->GetFields());
  if (dc != nullptr) run->Measure(dc);
  m_leftFloat[0] = run->GetTotalWidth();
  m_leftFloat[1] = Clamp32(lines * h + lastAscent);
  m_pLeftFloat = std::move(run);
}

std::int32_t CPara::GetLeftIndent(std::int32_t y) const {
  const CParaStyle& style = *m_pStyle;
  const std::int64_t indents = std::int64_t{ScaleX(style.m_nStartIndent)} + ScaleX(style.m_nEndIndent);
  const std::int64_t factor = indents > (m_nLayoutWidth / 5) * 4 ? 50 : 100;
  std::int64_t x = factor * ScaleX(style.m_nStartIndent) / 100;
  const std::int32_t below = y - m_nTextTop;
  if (below >= 0 && below <= m_leftFloat[1]) x += m_leftFloat[0];
  return Clamp32(x);
}

std::int32_t CPara::GetLineWidth(std::int32_t y) {
  const CParaStyle& style = *m_pStyle;
  const std::int64_t indents = std::int64_t{ScaleX(style.m_nStartIndent)} + ScaleX(style.m_nEndIndent);
  const std::int64_t factor = indents > (m_nLayoutWidth / 5) * 4 ? 50 : 100;
  const std::int32_t left = GetLeftIndent(y);
  std::int64_t width = std::int64_t{m_nLayoutWidth} - left - factor * ScaleX(style.m_nEndIndent) / 100;
  const std::int32_t below = y - m_nTextTop;
  if (below >= 0 && below <= m_rightFloat[1]) width -= m_rightFloat[0];
  if (width < 0) {
    width = factor * ScaleX((std::int64_t{style.m_nStartIndent} + style.m_nEndIndent) * 2) / 100;
    if (width > m_nMinWidth) m_nMinWidth = Clamp32(left + width);
  }
  return Clamp32(width);
}

void CPara::MergeRuns(CDC* dc, std::int32_t limit) {
  if (limit == 0) limit = kDefaultMergeLimit;
  std::size_t i = 0;
  while (i + 1 < m_runs.size()) {
    CRun& r = *m_runs[i];
    CRun& s = *m_runs[i + 1];
    if (IsKind(r, MFCObjectType::CharRun) && IsKind(s, MFCObjectType::CharRun) &&
        (s.GetFlags() & CRun::kLineBreak) == 0 && static_cast<CCharRun&>(r).IsSplit()) {
      auto& head = static_cast<CCharRun&>(r);
      auto& tail = static_cast<CCharRun&>(s);
      const bool same = head.GetFormat() == tail.GetFormat() && head.CompareLinks(&tail) == 0 &&
                        (head.GetFlags() & CRun::kMarkedFlags) == (tail.GetFlags() & CRun::kMarkedFlags) &&
                        head.GetState() == tail.GetState() && head.GetMarkupIndex() == tail.GetMarkupIndex() &&
                        (dc == nullptr || std::int64_t{head.GetTotalWidth()} + tail.GetTotalWidth() < limit);
      if (same) {
        head.JoinSplitTail(tail);
        if (dc != nullptr) head.Measure(dc);
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i + 1));
        continue;
      }
    }
    if (IsKind(r, MFCObjectType::SpecialRun)) {
      if (IsFlushMarker(r)) r.SetWidth(0);
    } else if (m_bRemoveTransient != 0 && (r.GetState() & CRun::kBreakHeight) != 0) {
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

CRun* CPara::GetNextNonEmptyRun(std::size_t& position) const {
  while (position < m_runs.size()) {
    CRun* run = m_runs[position++].get();
    if (run->GetTotalWidth() != 0 || run->GetPositionCount() != 0) return run;
  }
  return nullptr;
}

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
      if (quotes != text.GetText().GetLength()) break;
    } else if (m_bHangScripts != 0 && (format->GetFlags() & (CFormat::kSuperscript | CFormat::kSubscript)) != 0) {
      width += run->GetTotalWidth();
    } else {
      break;
    }
  }
  return Clamp32(std::min<std::int64_t>(width, room));
}

void CPara::PositionRuns(CLine& line, std::size_t first, std::size_t end, std::int32_t used, bool& flush) {
  line.m_nUsed = used;
  const std::int32_t x0 = line.m_nLeft;
  const std::int32_t box = std::max(line.m_nRoom, used);
  std::int64_t x = x0;
  if (m_bNoAlign == 0) {
    const std::uint16_t flags = m_pStyle->m_wStyleFlags;
    const std::uint16_t align = flags & 0x3C;
    const std::uint16_t direction = flags & CParaStyle::kDirectionMask;
    if (flush) {
      x = std::int64_t{x0} + box - used;
    } else if (align == CParaStyle::kCenter) {
      x = x0 + (std::int64_t{box} - used) / 2;
    } else if ((direction == CParaStyle::kLeftToRight && align == CParaStyle::kAlignRight) ||
               (direction == CParaStyle::kRightToLeft && align == CParaStyle::kAlignLeft)) {
      x = std::int64_t{x0} + box - used;
    }
  }
  x = std::max<std::int64_t>(x, 0);
  line.m_nRoom = Clamp32(box - (x - x0));
  line.m_nLeft = Clamp32(x);
  std::vector<CRun*> runs;
  CollectLineRuns(first, end, runs);
  for (CRun* run : runs) {
    run->SetLayoutValue(Clamp32(x));
    if (IsFlushMarker(*run)) {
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

std::int32_t CPara::BuildLines(CDC* dc) {
  const CParaStyle& style = *m_pStyle;
  const bool noWrap = (style.m_wStyleFlags & CParaStyle::kNoWrap) != 0;
  const bool wrapAllowed = !noWrap && m_bWrap != 0;

  // 1. Marks, needed width, the top of the first line.
  m_bHasEmbedded = 0;
  m_bHasInterlinear = 0;
  m_nNeededWidth = std::max({m_leftFloat[0], m_rightFloat[0],
                             Clamp32(std::int64_t{ScaleX(style.m_nStartIndent)} + ScaleX(style.m_nEndIndent)), 0});
  std::int64_t height = ScaleY(style.m_nSpaceBefore);
  if (m_bJoinAbove == 0 && style.m_brTop.m_nBorderWidth != 0) {
    height += ScaleY(std::int64_t{style.m_brTop.m_nBorderWidth} + style.m_brTop.m_nBorderSpacing);
  }
  m_nLayoutHeight = Clamp32(height);
  const std::int32_t y0 = m_nLayoutHeight;

  // 2. The first run; an empty paragraph holds only its end.
  if (m_runs.empty()) return 0;
  std::size_t pos = 0;
  if (m_nLength == 1 && m_runs.size() == 1 && IsKind(*m_runs[0], MFCObjectType::EndOfParagraphRun)) {
    pos = m_runs.size();
  }
  for (const CRun* floating : {m_pLeftFloat.get(), m_pRightFloat.get()}) {
    if (floating != nullptr && IsKind(*floating, MFCObjectType::EmbRun)) m_bHasEmbedded = 1;
  }
  const bool hasFloat = m_pLeftFloat != nullptr || m_pRightFloat != nullptr;

  // 3. Working values.
  const std::int32_t interlinearHeight = InterlinearHeight(m_runs);
  CRunPaddingManager padding(dc, m_pStyle->IsRightToLeft());
  padding.SetLineHeight(interlinearHeight);
  std::int32_t start = 0, indexStart = 0, count = 0, indexCount = 0, x0 = 0, width = 0, used = 0;
  std::int32_t tabs = 0;
  CRun* pending = nullptr;
  std::int32_t lineHeight = 0, ascent = 0, descent = 0;
  bool firstLine = true, full = false, forcedBreak = false, groupStart = false, groupsSeen = false;
  bool savedStart = false, emptyDone = false, flush = false;
  std::size_t lineStart = 0, savedLineStart = 0;
  std::int32_t savedCount = 0, savedIndexCount = 0;
  std::vector<std::size_t> groupStarts;
  const auto takeGroupStart = [&](std::size_t run) {
    const auto found = std::find(groupStarts.begin(), groupStarts.end(), run);
    if (found == groupStarts.end()) return false;
    groupStarts.erase(found);
    return true;
  };
  const auto insertAfter = [&](std::size_t place, std::unique_ptr<CRun> tail) {
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(place + 1), std::move(tail));
  };
  const auto atEnd = [&](std::size_t place) { return place >= m_runs.size(); };

  for (;;) {
    // 4. A new line: its box, past floats that leave no room.
    lineHeight = ascent = descent = 0;
    if (m_nLength == 1 && atEnd(pos)) {
      {
        CFormat* base = style.GetBaseFormat() != nullptr ? style.GetBaseFormat() : &GetDefaultFormat();
        lineHeight = base->GetTextExtent(dc, CLString(u"A"), 1).cy;
      }
      emptyDone = true;
    }
    std::int32_t y = m_nLayoutHeight;
    width = GetLineWidth(y);
    while (width < 1 && hasFloat && y < kFloatSearchLimit) {
      ++y;
      width = GetLineWidth(y);
    }
    x0 = GetLeftIndent(y);
    width = GetLineWidth(y);
    if (groupStart) {
      const std::int32_t d = -ScaleX(kGroupOutdent);
      x0 = Clamp32(std::int64_t{x0} + d);
      width = Clamp32(std::int64_t{width} - d);
    }
    if (const std::int32_t gap = y - m_nLayoutHeight; gap > 0) {
      const std::int32_t padAbove = groupsSeen && takeGroupStart(lineStart) ? ScaleY(kGroupPad) : 0;
      const std::size_t here = atEnd(pos) ? CLine::kNoRun : pos;
      CLine& line = m_lines.AddTail(
          std::make_unique<CLine>(here, here, start, indexStart, 0, 0, x0, 0, gap, gap, false, padAbove, 0, -1));
      PositionRuns(line, pos, pos, 0, flush);
      m_nLayoutHeight = Clamp32(std::int64_t{y} + padAbove);
    }

    // 5. The first-line indent, halved while it is wider than the line.
    if (firstLine) {
      std::int32_t indent = ScaleX(style.m_nFirstIndent);
      while (indent > width && indent > 10) indent /= 2;
      if (indent > width) indent = 0;
      x0 = Clamp32(std::int64_t{x0} + indent);
      width = Clamp32(std::int64_t{width} - indent);
    }
    // 6. Quotation marks and scripts hang into the margin.
    if (firstLine || forcedBreak) x0 = Clamp32(std::int64_t{x0} - GetHangingWidth(dc, pos, x0));

    // 7. Where the line's runs begin.
    if (!emptyDone) {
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
    while (!full && !emptyDone && !atEnd(pos)) {
      std::size_t prev = pos;
      CRun* run = m_runs[pos++].get();
      padding.AddRun(run);
      if (IsKind(*run, MFCObjectType::EmbRun)) m_bHasEmbedded = 1;
      if (IsKind(*run, MFCObjectType::InterlinearRun)) m_bHasInterlinear = 1;

      const bool breakRun = run->HasLineBreak();
      if ((breakRun && !forcedBreak && !groupsSeen) || (run->IsGroupStart() && !groupStart)) {
        savedStart = false;
        if (run->IsGroupStart()) {
          groupStarts.push_back(prev);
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
          count += 1;
          if ((run->GetState() & CRun::kBreakHeight) != 0) lineHeight = std::max(lineHeight, run->GetHeight());
        } else {
          pos = prev;
        }
        flush = false;
        if (lineHeight == 0) lineHeight = run->GetHeight();
        if (ascent == 0) ascent = run->GetAscent();
        if (descent == 0) descent = run->GetDescent();
        tabs = 0;
        full = forcedBreak = true;
        break;
      }

      // c. Widths the line gives: tabs and pictures.
      if (IsKind(*run, MFCObjectType::TabRun) && !IsPositionedTab(*run)) {
        auto& tab = static_cast<CTabRun&>(*run);
        const CTabArray& stops = style.m_Tabs;
        std::int64_t tabWidth = 0;
        if (tabs < stops.GetSize()) {
          const CTab& stop = stops.GetAt(tabs);
          tabWidth = std::max<std::int64_t>(0, std::int64_t{ScaleX(stop.m_nTabPos)} - x0 - used);
          tab.SetTabType(stop.m_wTabType);
          pending = stop.m_wTabType >= 2 && stop.m_wTabType <= 4 ? run : nullptr;
        } else {
          if (firstLine && used < GetLeftIndent(Clamp32(m_nLayoutHeight))) {
            tabWidth = std::max<std::int64_t>(0, std::abs(std::int64_t{ScaleX(style.m_nFirstIndent)}) - used);
          } else {
            const std::int64_t step = ScaleX(kDefaultTabStep);
            if (step > 0) tabWidth = step - ((std::int64_t{x0} + used) % step + step) % step;
          }
          pending = nullptr;
        }
        tab.SetWidth(Clamp32(tabWidth));
        tab.SetWidth(tab.GetWidth() - GetHangingWidth(dc, pos, tab.GetWidth()));
        ++tabs;
      } else if (IsKind(*run, MFCObjectType::HGraphRun)) {
        static_cast<CHGraphRun*>(run)->Fit(dc, m_nLayoutWidth, style.GetBaseFormat());
      } else if (IsPositionedTab(*run) && static_cast<CTabRun&>(*run).GetTabTarget() != -1) {
        run->SetWidth(
            Clamp32(std::max<std::int64_t>(0, std::int64_t{static_cast<CTabRun&>(*run).GetTabTarget()} - used)));
      }

      // d. An aligned tab gives back the room the run after it takes.
      std::int32_t w = run->GetTotalWidth();
      if (pending != nullptr && pending != run) {
        const auto type = static_cast<CTabRun*>(pending)->GetTabType();
        std::int32_t shrink = type == 3 ? w / 2 : w;
        shrink = std::min(shrink, pending->GetWidth());
        if (shrink > 0) {
          pending->SetWidth(pending->GetWidth() - shrink);
          used -= shrink;
        }
      }

      bool take = false;
      if (static_cast<std::int64_t>(used) + w <= width) {
        // e. It fits; glued runs after it may still end the line here.
        LookAhead decision = LookAhead::kTake;
        if (!noWrap) {
          std::size_t next = pos;
          CRun* left = run;
          CRun* following = GetNextNonEmptyRun(next);
          std::int64_t acc = std::int64_t{used} + w;
          for (int looked = 0; following != nullptr && looked < 3; ++looked) {
            const std::size_t followingAt = next - 1;
            if (acc + following->GetTotalWidth() < width) {
              std::size_t after = next;
              CRun* third = GetNextNonEmptyRun(after);
              if (m_bWrap != 0 && third != nullptr && Glued(*left, *following) && Glued(*following, *third)) {
                if (auto tail = following->SplitOffLastWord(dc)) {
                  insertAfter(followingAt, std::move(tail));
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
            if (!Glued(*left, *following)) break;
            if (m_bWrap != 0 && following->HasText()) {
              if (auto tail = following->BreakWithinWidth(dc, Clamp32(width - acc))) {
                insertAfter(followingAt, std::move(tail));
                break;
              }
            }
            if (run->HasText()) {
              if (auto tail = run->SplitOffLastWord(dc)) {
                insertAfter(prev, std::move(tail));
                pos = prev + 1;
                decision = LookAhead::kTakeAndEnd;
                break;
              }
            }
            decision = used != 0 ? LookAhead::kEndBefore : LookAhead::kTake;
            break;
          }
        }
        if (decision == LookAhead::kEndBefore) {
          pos = prev;
          full = true;
          forcedBreak = groupStart = savedStart = false;
        } else {
          if (decision == LookAhead::kTakeAndEnd) {
            w = run->GetTotalWidth();
            full = true;
          }
          take = true;
        }
      } else if (wrapAllowed && run->HasText()) {
        // g. Break the run within the room left.
        auto tail = run->BreakWithinWidth(dc, Clamp32(std::int64_t{width} - used));
        if (tail != nullptr || used == 0) {
          if (tail != nullptr) {
            insertAfter(prev, std::move(tail));
            pos = prev + 1;
          }
          w = run->GetTotalWidth();
          full = true;
          m_nNeededWidth = std::max(m_nNeededWidth, w);
          take = true;
        } else {
          pos = prev;
          full = true;
          forcedBreak = groupStart = savedStart = false;
        }
      } else if (noWrap || used == 0) {
        // h. Nothing to break: it overflows rather than leave the line empty.
        const std::int32_t reach = Clamp32(std::int64_t{used} + x0 + w);
        m_nNeededWidth = std::max(m_nNeededWidth, reach);
        m_nMinWidth = std::max(m_nMinWidth, reach);
        take = true;
      } else {
        pos = prev;
        full = true;
        forcedBreak = groupStart = savedStart = false;
      }

      if (take) {
        // f. Taking the run.
        used = Clamp32(std::int64_t{used} + w);
        count += run->GetPositionCount();
        if (!run->IsNonIndex()) indexCount += run->GetPositionCount();
        lineHeight = std::max(lineHeight, run->GetHeight());
        ascent = std::max(ascent, run->GetAscent());
        descent = std::max(descent, run->GetDescent());
        forcedBreak = groupStart = savedStart = emptyDone = false;
      }
    }

    // 9. Finish the line.
    if (!(groupStart && used == 0)) {
      lineHeight = std::max(lineHeight, Clamp32(std::int64_t{ascent} + descent));
      const std::int32_t spacing = style.m_nLineSpacing;
      if (spacing != 0 && spacing != 1000) {
        const std::int64_t exact = std::abs(std::int64_t{spacing});
        if (spacing < 0 || lineHeight < ScaleY(exact)) {
          lineHeight = ScaleY(exact);
          ascent = ScaleY(exact * 80 / 100);
        }
      }
      if (!atEnd(pos)) {
        // Keep-with-next runs go down with the run after them; their
        // positions leave this line's count.
        while (pos > lineStart + 1 && (m_runs[pos - 1]->GetState() & CRun::kKeepWithNext) != 0) {
          --pos;
          const CRun& moved = *m_runs[pos];
          count -= moved.GetPositionCount();
          if (!moved.IsNonIndex()) indexCount -= moved.GetPositionCount();
        }
        // A trailing blank stays on the line and may hang past its end.
        if (IsSingleSpace(*m_runs[pos])) {
          count += 1;
          if (!m_runs[pos]->IsNonIndex()) indexCount += 1;
          ++pos;
        }
      }
      std::int32_t padAbove = static_cast<std::int32_t>(std::min<std::uint32_t>(padding.GetTopPadding(), INT32_MAX));
      const std::int32_t padBelow =
          static_cast<std::int32_t>(std::min<std::uint32_t>(padding.GetBottomPadding(), INT32_MAX));
      if (groupsSeen && takeGroupStart(lineStart)) padAbove += ScaleY(kGroupPad);

      if (lineStart == pos) {
        // Nothing placed: step past one run so that layout always advances.
        ++pos;
      } else {
        const bool last = atEnd(pos);
        CLine& line = m_lines.AddTail(std::make_unique<CLine>(lineStart, last ? CLine::kNoRun : pos, start, indexStart,
                                                              count, indexCount, x0, width, lineHeight, ascent, last,
                                                              padAbove, padBelow, interlinearHeight));
        start += count;
        indexStart += indexCount;
        m_nLayoutHeight = Clamp32(std::int64_t{m_nLayoutHeight} + padBelow + padAbove + lineHeight);
        padding.Reset();
        padding.SetLineHeight(interlinearHeight);
        m_nNeededWidth = std::max(m_nNeededWidth, used);
        PositionRuns(line, lineStart, pos, used, flush);
      }
    }

    // 10. The paragraph's end.
    if (atEnd(pos)) {
      m_nLayoutHeight =
          std::max(m_nLayoutHeight, Clamp32(std::int64_t{y0} + std::max(m_leftFloat[1], m_rightFloat[1])));
      if (m_leftFloat[0] > m_nMinWidth && m_leftFloat[0] > m_nLayoutWidth) m_nMinWidth = m_leftFloat[0];
      const std::int32_t floats = Clamp32(std::int64_t{m_leftFloat[0]} + m_rightFloat[0]);
      if (floats > m_nMinWidth && floats > m_nLayoutWidth) m_nMinWidth = floats;
      std::int64_t bottom = m_nLayoutHeight;
      if (m_bJoinBelow == 0 && style.m_brBottom.m_nBorderWidth != 0) {
        bottom += ScaleY(std::int64_t{style.m_brBottom.m_nBorderWidth} + style.m_brBottom.m_nBorderSpacing);
      }
      bottom += ScaleY(style.m_nSpaceAfter);
      m_nLayoutHeight = Clamp32(bottom);
      return 1;
    }
    firstLine = false;
  }
}

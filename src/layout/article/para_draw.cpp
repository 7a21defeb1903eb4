// Drawing a laid-out paragraph: borders, floats, the style's picture and the
// lines, and inverting a range of it where it was drawn.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/log/log.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/graphics/hgraph_run.h"
#include "layout/nesting/draw_nesting.h"
#include "layout/runs/run.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/gdi_objects.h"

using layout_article::Clamp32;

namespace {

// Text alignment of right-to-left paragraphs while they draw.
constexpr std::uint32_t kRightToLeftAlign = 68;
constexpr int kTransparent = 1;
constexpr int kNullPen = 8;

// Narrows `rect` in place and answers whether any area is left. A null clip leaves it as it is;
// rectangles that merely touch count as empty.
bool Intersect(CRect& rect, const CRect* clip) {
  if (clip != nullptr) {
    rect.left = std::max(rect.left, clip->left);
    rect.top = std::max(rect.top, clip->top);
    rect.right = std::min(rect.right, clip->right);
    rect.bottom = std::min(rect.bottom, clip->bottom);
  }
  return rect.left < rect.right && rect.top < rect.bottom;
}

// Restores the text alignment a right-to-left paragraph set.
class RightToLeftAlign {
 public:
  // Without a context, or for left-to-right text, dc_ is null and both constructor and destructor
  // leave the alignment alone.
  RightToLeftAlign(CDC* dc, bool rightToLeft) : dc_(rightToLeft ? dc : nullptr) {
    if (dc_ != nullptr) previous_ = dc_->SetTextAlign(kRightToLeftAlign);
  }
  ~RightToLeftAlign() {
    if (dc_ != nullptr) dc_->SetTextAlign(previous_);
  }
  // A copy would restore the alignment a second time from its own destructor.
  RightToLeftAlign(const RightToLeftAlign&) = delete;
  RightToLeftAlign& operator=(const RightToLeftAlign&) = delete;

 private:
  CDC* dc_;
  std::uint32_t previous_ = 0;
};

// A scaled top or bottom border is at least 1 unit high.
std::int32_t BorderHeight(std::int32_t scaled) { return scaled < 2 ? 1 : scaled; }

}  // namespace

// Draws in layers: frame, floats, lines, bottom border. Answers false when a run's Draw did, which
// stops the lines and leaves out the bottom border. Both ways out call LeaveParagraph to balance
// EnterParagraph.
bool CPara::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) {
  CDrawNesting::EnterParagraph(this, &m_pDrawNesting);
  // Invert works from these three values later, so they are stored before any early return.
  m_nDrawX = x;
  m_nDrawY = y;
  m_nDrawSkip = skip;
  // Gives the lines their positions before the clip test, so that they are set even when the
  // paragraph turns out to lie below the clip.
  if (m_bSkipFloatPass == 0 || m_bHasEmbedded != 0) PlaceLines(dc, x, y, skip, clip);
  // `skip` is the height cut off at the top, so the paragraph's own top may lie above y. The sum
  // is done in 64 bits and clamped when handed on.
  const std::int64_t origin = std::int64_t{y} - skip;
  if (clip != nullptr && clip->bottom < origin) {
    CDrawNesting::LeaveParagraph(this, &m_pDrawNesting);
    return true;
  }
  const CParaStyle& style = *m_pStyle;
  const Frame frame = drawFrame(dc, x, origin, clip);
  const std::int64_t top = frame.top;

  // Floats beside the text.
  const std::int32_t textTop = Clamp32(top - origin);
  const std::int32_t indent = GetLeftIndent(textTop);
  if (CRun* floating = m_pLeftFloat.get()) {
    const bool dropCap = style.m_wDropCapLines != 0 && style.m_wDropCapChars != 0 &&
                         floating->GetObjectType() == MFCObjectType::CharRun;
    if (dropCap) {
      // Used when no visible text run with a height follows: the letter then stands on its own
      // ascent.
      std::int64_t baseline = top + floating->GetAscent();
      for (const auto& run : m_runs) {
        if (run->GetObjectType() == MFCObjectType::CharRun && !run->IsHidden() && run->GetHeight() != 0) {
          // Lowers the first visible text run's baseline by half its height for each drop-cap
          // line. With ascent 15, height 20 and 3 lines, the baseline is top + 15 + 30.
          baseline = top + run->GetAscent() + std::int64_t{run->GetHeight()} * style.m_wDropCapLines / 2;
          break;
        }
      }
      // The drop cap ends right at the text's indent; other left floats keep a margin from it.
      floating->Draw(dc, Clamp32(x + std::int64_t{indent} - floating->GetTotalWidth()), Clamp32(baseline),
                     floating->GetAscent(), floating->GetDescent());
    } else {
      floating->Draw(dc, Clamp32(x + std::int64_t{indent} - floating->GetTotalWidth() - ScaleX(kFloatMargin)),
                     Clamp32(top + floating->GetHeight() + ScaleY(kFloatMargin)), floating->GetHeight(), 0);
    }
  }
  if (CRun* floating = m_pRightFloat.get()) {
    floating->Draw(dc, Clamp32(x + std::int64_t{indent} + GetLineWidth(textTop) + ScaleX(kFloatMargin)),
                   Clamp32(top + floating->GetHeight()), floating->GetHeight(), 0);
  }

  bool going = true;
  std::int64_t lineTop = top;
  {
    if (dc != nullptr) dc->SetBkMode(kTransparent);
    // Lives in this inner block so that the alignment is restored before the bottom border is
    // drawn.
    const RightToLeftAlign align(dc, m_pStyle->IsRightToLeft());
    for (std::size_t i = 0; i < m_lines.GetCount(); ++i) {
      CLine& line = m_lines.GetAt(i);
      const std::int32_t height = line.GetFullHeight();
      // Lines run downwards, so none after this one can show. lineTop is then already below the
      // clip, and drawBottomBorder's own clip test drops the border, given a spacing that is not
      // negative.
      if (clip != nullptr && lineTop > clip->bottom) break;
      // Lines above the clip are not drawn, but their height still counts below.
      if (clip == nullptr || lineTop + height > clip->top) {
        going = DrawLine(dc, x, Clamp32(lineTop), line, clip);
        if (!going) break;
      }
      lineTop += height;
    }
  }

  if (going) drawBottomBorder(dc, frame, lineTop, clip);
  CDrawNesting::LeaveParagraph(this, &m_pDrawNesting);
  return going;
}

// Draws the picture, the side borders and the top border in that order. Returns the top of the
// first line, and the outer edges of the side borders for the bottom border to reuse.
CPara::Frame CPara::drawFrame(CDC* dc, std::int32_t x, std::int64_t origin, const CRect* clip) {
  const CParaStyle& style = *m_pStyle;
  std::int64_t top = origin + ScaleY(style.m_nSpaceBefore);
  if (style.m_nShading != 0 || (style.m_wStyleFlags & 0x0400) != 0) VESTAMAR_PORT_NOTICE();

  const std::int32_t L = GetLeftIndent(Clamp32(top - origin));
  const std::int32_t R = GetLineWidth(Clamp32(top - origin));
  const CBorder& left = style.m_brLeft;
  const CBorder& right = style.m_brRight;
  // Spacing counts only when there is a border: width 2 and spacing 5 scaled give 7, while width 0
  // gives 0 whatever the spacing.
  const std::int64_t leftSpan = left.m_nBorderWidth != 0 ? std::int64_t{ScaleX(left.m_nBorderWidth)} + ScaleX(left.m_nBorderSpacing) : 0;
  const std::int64_t rightSpan =
      right.m_nBorderWidth != 0 ? std::int64_t{ScaleX(right.m_nBorderWidth)} + ScaleX(right.m_nBorderSpacing) : 0;

  if (CHGraphRun* picture = style.GetPicture()) {
    // Must come before the ascent and height are read, as they place the picture below.
    picture->Measure(dc);
    const std::int32_t ascent = picture->GetAscent();
    picture->Draw(dc, Clamp32(x + std::int64_t{L} - leftSpan), Clamp32(top + ascent), ascent,
                  picture->GetHeight() - ascent);
  }

  // The side borders run from the content top (less the space before of a
  // joined paragraph) to the end of the content.
  const std::int64_t sideTop = top - (m_bJoinAbove != 0 ? ScaleY(style.m_nSpaceBefore) : 0);
  // The layout height covers the space before and after. With origin 100, space before 10, space
  // after 6 and height 80, top is 110 and the bars end at 174, or at 180 when joined below.
  const std::int64_t sideBottom =
      top + m_nLayoutHeight - ScaleY(style.m_nSpaceBefore) - (m_bJoinBelow != 0 ? 0 : ScaleY(style.m_nSpaceAfter));
  if (left.m_nBorderWidth != 0) {
    // The bar lies outside the text, with the border spacing left between its inner edge and the
    // indent.
    FillBar(dc, left.m_crBorderColor, x + std::int64_t{L} - leftSpan, sideTop,
               x + std::int64_t{L} - ScaleX(left.m_nBorderSpacing), sideBottom);
  }
  if (right.m_nBorderWidth != 0) {
    const std::int64_t from = x + std::int64_t{L} + R + ScaleX(right.m_nBorderSpacing);
    FillBar(dc, right.m_crBorderColor, from, sideTop, from + ScaleX(right.m_nBorderWidth), sideBottom);
  }
  const std::int64_t spanLeft = x + std::int64_t{L} - leftSpan;
  const std::int64_t spanRight = x + std::int64_t{L} + R + rightSpan;
  const CBorder& above = style.m_brTop;
  if (m_bJoinAbove == 0 && above.m_nBorderWidth != 0) {
    const std::int32_t w = BorderHeight(ScaleY(above.m_nBorderWidth));
    if (clip == nullptr || (clip->top < top + w && top < clip->bottom)) {
      FillBar(dc, above.m_crBorderColor, spanLeft, top, spanRight, top + w);
    }
    // Moves on even if the clip kept the border from being drawn, because the text position must
    // not depend on the clip.
    top += w + ScaleY(above.m_nBorderSpacing);
  }

  return Frame{top, spanLeft, spanRight};
}

// `bottom` is the end of the last line. A paragraph joined below draws nothing here, so no rule
// cuts through the joined block.
void CPara::drawBottomBorder(CDC* dc, const Frame& frame, std::int64_t bottom, const CRect* clip) {
  const CBorder& below = m_pStyle->m_brBottom;
  if (m_bJoinBelow != 0 || below.m_nBorderWidth == 0) return;
  const std::int64_t from = bottom + ScaleY(below.m_nBorderSpacing);
  const std::int32_t w = BorderHeight(ScaleY(below.m_nBorderWidth));
  if (clip == nullptr || (clip->top < from + w && from < clip->bottom)) {
    FillBar(dc, below.m_crBorderColor, frame.spanLeft, from, frame.spanRight, from + w);
  }
}

// Fills a rectangle in one colour; the null pen keeps an outline from being drawn around it.
// Coordinates stay in 64 bits up to the clamp in the call.
void CPara::FillBar(CDC* dc, COLORREF color, std::int64_t left, std::int64_t top, std::int64_t right,
                    std::int64_t bottom) {
  if (dc == nullptr) return;
  CBrush brush(color);
  CBrush* oldBrush = dc->SelectObject(&brush);
  auto* oldPen = static_cast<CPen*>(dc->SelectStockObject(kNullPen));
  dc->Rectangle(Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom));
  // The old objects go back before `brush` is destroyed at the end of the function, since GDI
  // objects must not be deleted while selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// Draws the line's runs on a shared baseline and stores where the line was drawn. A line without
// height stores its position too, but draws nothing and answers true.
bool CPara::DrawLine(CDC* dc, std::int32_t x, std::int32_t y, CLine& line, const CRect* clip) {
  line.m_nDrawX = x;
  line.m_nDrawY = y;
  const std::int32_t height = line.GetFullHeight();
  if (height == 0) return true;
  // Without a clip, the line's own box decides which runs are visible.
  const CRect visible = clip != nullptr ? *clip
                                        : CRect{x, y, Clamp32(std::int64_t{x} + line.m_nLeft + line.m_nRoom),
                                                Clamp32(std::int64_t{y} + height)};
  std::vector<CRun*> runs;
  CollectLineRuns(line.m_posFirstRun, std::min(line.m_posEndRun, m_runs.size()), runs);
  const bool rightToLeft = m_pStyle->IsRightToLeft();
  const std::int32_t baseline = Clamp32(std::int64_t{y} + line.GetBaseline());
  for (CRun* run : runs) {
    const std::int32_t total = run->GetTotalWidth();
    std::int64_t left = std::int64_t{x} + run->GetLayoutValue();
    // Mirrors the run inside the layout width. With width 500, offset 40 and run width 60, the run
    // covers x + 400 to x + 460.
    if (rightToLeft) left = std::int64_t{x} + m_nLayoutWidth - run->GetLayoutValue() - total;
    const std::int64_t right = left + total;
    // In a paragraph with embedded content no run is skipped, even one outside the visible part.
    if ((right < visible.left || left > visible.right) && m_bHasEmbedded == 0) continue;
    // The lead width is taken from the side where reading begins: from the right edge in a
    // right-to-left paragraph, from the left edge otherwise.
    const std::int64_t at = rightToLeft ? std::int64_t{x} + m_nLayoutWidth - run->GetLayoutValue() - run->GetLeadWidth()
                                        : left + run->GetLeadWidth();
    if (!run->Draw(dc, Clamp32(at), baseline, line.m_nAscent, line.m_nLineHeight - line.m_nAscent)) return false;
  }
  return true;
}

// Without embedded content this only stores the position of each line. With it, floats and lines
// are really drawn here, ahead of the main pass in Draw, which draws them again.
void CPara::PlaceLines(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) {
  const std::int64_t top = std::int64_t{y} - skip + GetContentTop();
  if (m_bHasEmbedded != 0) {
    const std::int32_t textTop = Clamp32(top - (std::int64_t{y} - skip));
    const std::int32_t indent = GetLeftIndent(textTop);
    if (CRun* floating = m_pLeftFloat.get()) {
      floating->Draw(dc, Clamp32(x + std::int64_t{indent} - floating->GetTotalWidth() - ScaleX(kFloatMargin)),
                     Clamp32(top + floating->GetHeight()), floating->GetHeight(), 0);
    }
    if (CRun* floating = m_pRightFloat.get()) {
      floating->Draw(dc, Clamp32(x + std::int64_t{indent} + GetLineWidth(textTop) + ScaleX(kFloatMargin)),
                     Clamp32(top + floating->GetHeight()), floating->GetHeight(), 0);
    }
  }
  std::int64_t lineTop = top;
  for (std::size_t i = 0; i < m_lines.GetCount(); ++i) {
    CLine& line = m_lines.GetAt(i);
    if (m_bHasEmbedded != 0) {
      const RightToLeftAlign align(dc, m_pStyle->IsRightToLeft());
      // The answer is not used, so a run that stops its line does not keep later lines from being
      // placed.
      DrawLine(dc, x, Clamp32(lineTop), line, clip);
    } else {
      line.m_nDrawX = x;
      line.m_nDrawY = Clamp32(lineTop);
    }
    lineTop += line.GetFullHeight();
  }
}

namespace {

// What Invert needs of one line: its numbering, box and where it was drawn.
struct InvertLine {
  std::int32_t start;
  std::int32_t top;
  std::int32_t bottom;
};

}  // namespace

// Inverts positions from `start` up to but not including `end`, counted by index numbering if
// `index` is set. It relies on the position stored by the last Draw; inverting the same range
// again restores the picture.
void CPara::Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) {
  if (end < start) std::swap(start, end);
  if (start == end || dc == nullptr) return;
  const bool rightToLeft = m_pStyle->IsRightToLeft();
  const std::int64_t x = m_nDrawX;
  const RightToLeftAlign align(dc, rightToLeft);
  // Mirrors and clips a rectangle of paragraph x values, then inverts it.
  const auto invert = [&](std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    if (rightToLeft) {
      // The left edge is worked out first because `right` is overwritten next. With x 10 and width
      // 500, the span 50 to 90 becomes 430 to 470.
      const std::int64_t mirroredLeft = x + m_nLayoutWidth - (right - x);
      right = x + m_nLayoutWidth - (left - x);
      left = mirroredLeft;
    }
    CRect rect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
    if (Intersect(rect, clip)) dc->InvertRect(&rect);
  };
  // The runs of a line that [from, to) covers, one rectangle each.
  const auto invertRuns = [&](const CLine& line, const InvertLine& box, std::int64_t from, std::int64_t to) {
    if (clip != nullptr && (box.bottom <= clip->top || box.top >= clip->bottom)) return;
    std::int64_t p = box.start;
    const std::size_t last = std::min(line.m_posEndRun, m_runs.size());
    for (std::size_t i = line.m_posFirstRun; i < last; ++i) {
      CRun& run = *m_runs[i];
      // These runs have no index positions, so `p` must not advance over them.
      if (index && run.IsNonIndex()) continue;
      const std::int32_t n = run.GetPositionCount();
      const std::int64_t rs = p;
      const std::int64_t re = p + n;
      p = re;
      if (n == 0 || re <= from || rs >= to) continue;
      const std::int64_t runX = x + run.GetLayoutValue();
      const std::int32_t total = run.GetTotalWidth();
      // A run covered in full uses its whole width and needs no measuring of positions.
      if (from <= rs && re <= to) {
        invert(runX, box.top, runX + total, box.bottom);
        continue;
      }
      std::int64_t a = run.PositionToX(dc, static_cast<std::int32_t>(std::max(from, rs) - rs));
      std::int64_t b = run.PositionToX(dc, static_cast<std::int32_t>(std::min(to, re) - rs));
      // Distances in a right-to-left run count from its right edge. For a width of 60, offsets 10
      // and 25 become 50 and 35, hence the min and max below.
      if (run.IsRightToLeft()) {
        a = total - a;
        b = total - b;
      }
      invert(runX + std::min(a, b), box.top, runX + std::max(a, b), box.bottom);
    }
  };

  // Rebuilt the same way as in PlaceLines, so that the inverted bars fall on the lines as drawn.
  std::int64_t lineTop = std::int64_t{m_nDrawY} - m_nDrawSkip + GetContentTop();
  std::int64_t walked = 0;
  const CLine* lastLine = nullptr;
  for (std::size_t i = 0; i < m_lines.GetCount(); ++i) {
    const CLine& line = m_lines.GetAt(i);
    const std::int32_t lineStart = index ? line.m_nIndexStart : line.m_nStart;
    if (lineStart >= end) break;
    if (clip != nullptr && clip->bottom < lineTop) break;
    // The paragraph's last line has one extra position at its end, which is left out here and
    // handled after the loop.
    const std::int32_t count = (index ? line.m_nIndexCount : line.m_nCount) - (line.m_bLast != 0 ? 1 : 0);
    const std::int64_t lineEnd = std::int64_t{lineStart} + count;
    const InvertLine box{lineStart, Clamp32(lineTop), Clamp32(lineTop + line.GetFullHeight())};
    // Three cases: the range starts inside the line, covers it, or starts at or before it and ends
    // inside. For a line from 10 to 20, the range 12 to 15 takes the first case and 10 to 15 the
    // third.
    if (start > lineStart && start < lineEnd) {
      invertRuns(line, box, start, std::min<std::int64_t>(end, lineEnd));
    } else if (start <= lineStart && end >= lineEnd) {
      // A fully covered line is inverted in one piece from its left to its right edge, so gaps
      // between runs are included.
      invert(x + line.m_nLeft, box.top, x + line.m_nRight, box.bottom);
    } else if (end > lineStart && end < lineEnd) {
      invertRuns(line, box, lineStart, end);
    }
    walked = lineEnd;
    lastLine = &line;
    lineTop += line.GetFullHeight();
  }
  // The range takes in the final position held back above, shown as a block half the line height
  // wide after the text. If the last line starts at 40 with count 11, `walked` is 50 and an `end`
  // of 51 draws it.
  if (lastLine != nullptr && lastLine->m_bLast != 0 && end == walked + 1) {
    const std::int32_t height = lastLine->GetFullHeight();
    // The loop has already moved lineTop past the last line, so its height is taken off again.
    const std::int64_t top = lineTop - height;
    invert(x + lastLine->m_nRight, top, x + lastLine->m_nRight + height / 2, top + height);
  }
}

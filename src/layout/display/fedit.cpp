// The display window's data, set-up, message dispatch, rectangles, layout
// and scroll-bar ranges. Painting and the selection are in fedit_paint.cpp.
#include "layout/display/fedit.h"

#include <algorithm>
#include <exception>

#include "core/log/log.h"
#include "core/util/describe_thrown.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/point_info.h"
#include "layout/format/format_list.h"
#include "layout/interlinear/interlinear_data.h"
#include "layout/title/title.h"
#include "layout/winsys/dc.h"
#include "text/langtable/language.h"

namespace {

// The scroll bars of the window: vertical along the right edge, horizontal
// along the bottom.
constexpr std::uint32_t kVerticalBarStyle = 5;
constexpr std::uint32_t kHorizontalBarStyle = 4;
constexpr int kVerticalBarWidthMetric = 2;
constexpr int kHorizontalBarHeightMetric = 3;
constexpr int kLineUnitMetric = 4;

// The sign is restored from 16 bits, so a point left of or above the window survives packing:
// 0xFFFF becomes -1.
std::int16_t LowWord(WPARAM value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }
std::int16_t HighWord(WPARAM value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((value >> 16) & 0xFFFF));
}

CPoint PointOf(WPARAM packed) { return CPoint{LowWord(packed), HighWord(packed)}; }

// Rounds up when a is not negative: 33 over 16 gives 3. A divisor of zero or less gives 0.
std::int32_t CeilDiv(std::int64_t a, std::int32_t b) {
  if (b <= 0) return 0;
  return static_cast<std::int32_t>((a + b - 1) / b);
}

}  // namespace

CFEdit::CFEdit() {
  // The window keeps the language table loaded while it lives; a missing
  // table leaves text measured without language records.
  try {
    CLanguage::LoadLanguages();
  } catch (const std::exception&) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, "FEdit", "Language table not read: %s", util::DescribeCurrentException().c_str());
  }
  Reset();
}

CFEdit::~CFEdit() {
  // The lists go while the language table and the article cache still exist.
  headerList_.reset();
  bodyList_.reset();
  CLanguage::UnloadLanguages();
  ReleaseArticleCache();
}

// topPara_ and articleStarts_ point into the body list, so they are cleared along with it.
// Margins, options and scroll ranges are left alone.
void CFEdit::Reset() {
  caretPos_ = -1;
  caretPoint_ = CPoint{};
  caretHeight_ = 16;
  lineUnit_ = 16;
  selStart_ = selEnd_ = 0;
  drawnSelStart_ = drawnSelEnd_ = 0;
  firstArticle_ = 0;
  lastArticle_ = 0;
  topPara_ = nullptr;
  topOffset_ = 0;
  displayOptions_ = 0;
  headerList_.reset();
  bodyList_.reset();
  articleStarts_.clear();
  title_ = nullptr;
  continuous_ = false;
  scrolling_ = false;
  leftGutter_ = rightGutter_ = false;
  thumbNavigation_ = false;
  hitInfo_ = std::make_unique<CPointInfo>();
}

bool CFEdit::Create(std::uint32_t style, const CRect& creationRect, CWnd* parent, std::uint32_t controlId,
                    std::uint32_t options) {
  options_ = options;
  controlId_ = controlId;
  selecting_ = false;
  hoverHot_ = false;
  if ((options & kNarrowMarginMask) == kNarrowMarginMask) leftMargin_ = 1;
  textRect_ = CRect{leftMargin_, topMargin_, creationRect.right - leftMargin_, creationRect.bottom - topMargin_};
  headerRect_ = CRect{leftMargin_, topMargin_, creationRect.Width() - leftMargin_, creationRect.Height() - topMargin_};
  CWnd::Create("QWSFEdit", style, creationRect, parent, controlId);
  // A range of 0 stands for a hidden bar; CalcRects reserves the vertical bar's width only when
  // vRange_ is not 0.
  vRange_ = hRange_ = hOffset_ = 0;
  vScrollBar_.SetScrollRange(0, 0);
  hScrollBar_.SetScrollRange(0, 0);
  caretPos_ = -1;
  topPara_ = nullptr;
  const bool vertical = vScrollBar_.Create(kVerticalBarStyle, textRect_, this);
  const bool horizontal = hScrollBar_.Create(kHorizontalBarStyle, textRect_, this);
  return vertical && horizontal;
}

void CFEdit::Invalidate(bool /*erase*/) {
  if (GetHostView() != nullptr) GetHostView()->setNeedsDisplay();
}

void CFEdit::UpdateWindow() { Invalidate(); }

int CFEdit::ArticleRangeLoaded(std::uint32_t /*first*/, std::uint32_t /*last*/) { return 0; }

// Packed values travel in wParam, with x or width in the low half and y or height in the high
// half, whereas Win32 carries them in lParam for mouse moves, clicks and sizes. Messages without a
// case are dropped, and the result is 0 either way.
LRESULT CFEdit::WindowProc(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Sizes are read unsigned, unlike points, so a side above 32767 does not turn negative.
      OnSize(0, static_cast<std::uint16_t>(wParam & 0xFFFF), static_cast<std::uint16_t>((wParam >> 16) & 0xFFFF));
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<std::uint32_t>(wParam));
      break;
    case WM_HSCROLL:
      OnHScroll(ScrollCodeOf(wParam), ScrollPositionOf(wParam), reinterpret_cast<CScrollBar*>(lParam));
      break;
    case WM_VSCROLL:
      OnVScroll(ScrollCodeOf(wParam), ScrollPositionOf(wParam), reinterpret_cast<CScrollBar*>(lParam));
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam, PointOf(wParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(lParam, PointOf(wParam));
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(lParam, PointOf(wParam));
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(lParam, PointOf(wParam));
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(lParam, PointOf(wParam));
      break;
    case WM_MOUSEWHEEL:
      OnMouseWheel(IsWheelDown(wParam));
      break;
    case WM_MOUSEHOVER: {
      const CPoint point = PointOf(wParam);
      OnMouseHover(point.x, point.y);
      break;
    }
    default:
      break;
  }
  return 0;
}

void CFEdit::OnSize(std::uint32_t /*type*/, std::int32_t cx, std::int32_t cy) {
  CalcRects(cx, cy);
  Recalc(true);
}

// --- Set-up ---

void CFEdit::SetTitle(CTitle* title) {
  // The articles are dropped while title_ still names the previous title.
  DropLoadedArticles();
  topPara_ = nullptr;
  topOffset_ = 0;
  title_ = title;
  formatList_ = title != nullptr ? title->GetFormatList() : nullptr;
  styleTable_ = title != nullptr ? title->GetStyleTable() : nullptr;
  if (title != nullptr && title->GetWindowOption()) options_ |= kNoCaret;
  firstArticle_ = lastArticle_ = currentArticle_ = kNoArticle;
  // Continuous text will need the vertical bar: show it now.
  if (title != nullptr && title->IsContinuousText() && vRange_ == 0 && (options_ & kFixedScrollBars) == 0) {
    vScrollBar_.ShowScrollBar(true, hRange_ != 0);
    // A placeholder: a range other than 0 makes the next CalcRects leave room for the bar.
    vRange_ = 1;
  }
  articleShown_ = false;
}

void CFEdit::ClearTitle() {
  if (title_ != nullptr) {
    if (CInterlinearData* data = title_->GetInterlinearData(false)) data->ResetFormats();
    title_->ResetNamedFormats();
  }
  DropLoadedArticles();
  title_ = nullptr;
  formatList_ = nullptr;
  styleTable_ = nullptr;
  continuous_ = false;
  firstArticle_ = lastArticle_ = currentArticle_ = kNoArticle;
  Reset();
}

// Takes ownership of both lists; either may be null. The old top paragraph belonged to the
// replaced body, so topPara_ moves to the new first paragraph, or to null when there is none.
// Nothing is laid out here; that waits for Recalc.
void CFEdit::SetLists(std::unique_ptr<CParaList> header, std::unique_ptr<CParaList> body) {
  headerList_ = std::move(header);
  bodyList_ = std::move(body);
  topPara_ = bodyList_ != nullptr && bodyList_->GetCount() != 0 ? bodyList_->GetAt(0) : nullptr;
  topOffset_ = 0;
  articleStarts_.clear();
  if (topPara_ != nullptr) articleStarts_.push_back(topPara_);
  selStart_ = selEnd_ = drawnSelStart_ = drawnSelEnd_ = 0;
  hOffset_ = 0;
}

void CFEdit::SetMargins(std::int32_t left, std::int32_t top) {
  leftMargin_ = left;
  topMargin_ = top;
  if (GetHostView() != nullptr) Resize(true);
}

CDC* CFEdit::MeasuringContext() const { return GetDC(); }

// The zoom is set on the formats and the lists before run widths are measured; Resize then lays
// the lines out from those widths.
void CFEdit::SetZoom(std::int32_t percent) {
  if (formatList_ != nullptr) formatList_->SetZoom(percent);
  CDC* dc = MeasuringContext();
  for (CParaList* list : {headerList_.get(), bodyList_.get()}) {
    if (list == nullptr) continue;
    list->SetZoom(percent);
    list->CalcRunWidths(dc);
  }
  Resize(true);
}

void CFEdit::Resize(bool recalc) {
  if (GetHostView() == nullptr) return;
  const platform::ViewRect& frame = GetHostView()->frame();
  CalcRects(TruncateToDevice(frame.width), TruncateToDevice(frame.height));
  if (recalc) Recalc(true);
}

// Sets the rectangles from the full view size, undoing what Recalc took off them, so it runs
// before a fresh Recalc. With cx 400, a left margin of 8 and a bar 16 wide, the client area runs
// from 8 to 376; gutters narrow only the text.
void CFEdit::CalcRects(std::int32_t cx, std::int32_t cy) {
  textRect_.left = leftMargin_;
  textRect_.top = topMargin_;
  const std::int32_t bar = vRange_ != 0 ? GetSystemMetrics(kVerticalBarWidthMetric) : 0;
  textRect_.right = clientRect_.right = cx - leftMargin_ - bar;
  clientRect_.left = leftMargin_;
  clientRect_.top = topMargin_;
  textRect_.bottom = clientRect_.bottom = cy - topMargin_;
  if (leftGutter_) textRect_.left += kGutterWidth;
  if (rightGutter_) textRect_.right -= kGutterWidth;
  lineUnit_ = GetSystemMetrics(kLineUnitMetric);
  if (textRect_.Height() < 3 * lineUnit_) lineUnit_ /= 2;
  headerRect_.left = leftMargin_;
  headerRect_.right = cx - textRect_.left - leftMargin_;
  headerRect_.bottom = cy - textRect_.top - 1;
}

std::int32_t CFEdit::HeightAboveTop() const {
  if (bodyList_ == nullptr || topPara_ == nullptr) return 0;
  return bodyList_->GetParaTop(topPara_);
}

// Counts in line units. With total 1000, text height 400, unit 16 and the top at 0, the range is
// 600 / 16 + 1 = 38. The sums are 64-bit so that large heights cannot overflow before the clamp.
void CFEdit::SetVerticalRange(std::int32_t total, std::int32_t textHeight) {
  if (lineUnit_ <= 0) return;
  std::int64_t range;
  std::int64_t above = 0;
  if (topPara_ != nullptr) {
    above = std::int64_t{HeightAboveTop()} + topOffset_;
    const std::int64_t remaining = total - above;
    // Slack is the blank space below the body when the top lies past the usual end. With 700
    // above, 300 remain and slack is 100, so the range is 700 / 16 + 1 = 44, which still holds the
    // position 44 set below.
    const std::int64_t slack = std::max<std::int64_t>(0, textHeight - remaining);
    range = (std::int64_t{total} - textHeight + slack) / lineUnit_ + 1;
  } else {
    range = (std::int64_t{total} - textHeight) / lineUnit_ + 1;
  }
  vRange_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(range, 0, INT32_MAX));
  vScrollBar_.SetScrollRange(0, static_cast<std::uint32_t>(vRange_));
  vScrollBar_.SetScrollPos(static_cast<std::uint32_t>(std::max(0, CeilDiv(above, lineUnit_))));
}

// Lays the body out while holding the reading place: the text position at the top edge is taken
// from the old lines, then looked up in the new ones to set topOffset_. bodyList_ must not be
// null. The result is Layout's answer for the given height.
bool CFEdit::LayoutBody(CDC* dc, std::int32_t height) {
  // Lines of another width: a pixel offset into the old top line would show
  // the lower part of a line under the header (a view laid out at its least
  // size, scrolled there, then given its real size).
  const bool rewraps = textRect_.Width() != bodyWidth_;
  bodyWidth_ = textRect_.Width();
  if (topPara_ == nullptr || topOffset_ <= 0 || topPara_->GetLines().GetCount() == 0)
    return bodyList_->Layout(dc, textRect_.Width(), height);
  bool inside = false;
  std::int32_t anchor = topPara_->PositionFromPoint(dc, 0, topOffset_, &inside);
  std::int32_t cutHeight = 0;
  const CPoint cut = topPara_->PointFromPosition(dc, anchor, &cutHeight, true);
  // Pixels of the top line hidden above the edge: offset 50 in a line that starts at 40 gives 10.
  std::int64_t intoLine = std::int64_t{topOffset_} - cut.y;
  if (rewraps && intoLine > 0 && cutHeight > 0) {
    // The line the top cuts goes; the first whole line under it leads.
    const std::int64_t below = std::int64_t{cut.y} + cutHeight;
    // If that line is 20 high, below is 60. When the paragraph reaches further, the line at 60
    // becomes the anchor; otherwise the next paragraph leads from its start. In the last line of
    // the last paragraph neither applies, and the cut line stays the anchor.
    const std::size_t next = bodyList_->IndexOf(topPara_) + 1;
    if (below < topPara_->m_nLayoutHeight) {
      anchor = topPara_->PositionFromPoint(dc, 0, layout_article::Clamp32(below), &inside);
      intoLine = 0;
    } else if (next < bodyList_->GetCount()) {
      topPara_ = bodyList_->GetAt(next);
      topOffset_ = 0;
      return bodyList_->Layout(dc, textRect_.Width(), height);
    }
  }
  const bool fits = bodyList_->Layout(dc, textRect_.Width(), height);
  std::int32_t lineHeight = 0;
  const CPoint moved = topPara_->PointFromPosition(dc, anchor, &lineHeight, true);
  if (lineHeight > 0) {
    // The new line may be less high than the old one; the cap keeps the top edge inside it.
    const std::int64_t within = std::min<std::int64_t>(intoLine, lineHeight - 1);
    topOffset_ = layout_article::Clamp32(std::max<std::int64_t>(0, std::int64_t{moved.y} + within));
  }
  return fits;
}

// Works from top to bottom: the header fixes where the text begins, the body then settles the
// vertical bar, and the remaining width settles the horizontal one. The rectangles shrink in
// place, so they should come fresh from CalcRects; a second run on the same ones would take the
// horizontal bar's height off again.
void CFEdit::Recalc(bool updateScrollBars) {
  if (textRect_.Width() <= 0 || bodyList_ == nullptr) return;
  CDC* dc = MeasuringContext();
  if (bodyList_->GetCount() == 0) {
    LayoutBody(dc, 0);
    return;
  }

  // The header band: at most half the text area high.
  if (headerList_ != nullptr) {
    const std::int32_t oldBottom = headerRect_.bottom;
    headerList_->Layout(dc, headerRect_.Width(), 0);
    headerRect_.bottom =
        std::min(headerRect_.top + textRect_.Height() / 2, headerRect_.top + headerList_->m_nHeight);
    textRect_.top = clientRect_.top = headerRect_.bottom + kSeparatorGap;
    if (headerRect_.bottom != oldBottom) Invalidate();
  }

  const bool fixedBars = (options_ & kFixedScrollBars) != 0;
  if (updateScrollBars) {
    const std::int32_t textHeight = textRect_.Height();
    if (continuous_) {
      LayoutBody(dc, 0);
      if (topPara_ != nullptr && topOffset_ > topPara_->m_nLayoutHeight) topOffset_ = 0;
      UpdateContinuousScrollBar(true);
    } else if (vRange_ != 0) {
      LayoutBody(dc, 0);
      const std::int32_t total = bodyList_->m_nHeight;
      if (total >= textHeight) {
        SetVerticalRange(total, textHeight);
      } else if (!fixedBars) {
        vRange_ = 0;
        vScrollBar_.ShowScrollBar(false, false);
        // The hidden bar's width goes back to the text, and the top returns to the first paragraph
        // before the wider layout, so LayoutBody has no place to hold.
        textRect_.right += GetSystemMetrics(kVerticalBarWidthMetric);
        clientRect_.right += GetSystemMetrics(kVerticalBarWidthMetric);
        topPara_ = bodyList_->GetAt(0);
        topOffset_ = 0;
        LayoutBody(dc, 0);
      }
    } else {
      const bool fits = LayoutBody(dc, textHeight);
      if (!fits && !fixedBars) {
        textRect_.right -= GetSystemMetrics(kVerticalBarWidthMetric);
        clientRect_.right -= GetSystemMetrics(kVerticalBarWidthMetric);
        // The narrower text can wrap into more lines, so the range below uses the height from this
        // second layout.
        LayoutBody(dc, 0);
        vScrollBar_.ShowScrollBar(true, hRange_ != 0);
        SetVerticalRange(bodyList_->m_nHeight, textHeight);
      } else if (!fits) {
        // The bar stays hidden: the body is still laid out whole.
        LayoutBody(dc, 0);
      }
    }
  }

  // The horizontal bar.
  if (bodyList_->m_nMaxWidth <= bodyList_->m_nWidth) {
    if (hRange_ != 0) hScrollBar_.ShowScrollBar(false, false);
    hRange_ = hOffset_ = 0;
    hScrollBar_.SetScrollRange(0, 0);
  } else if (!fixedBars) {
    if (hRange_ == 0) hScrollBar_.ShowScrollBar(true, vRange_ != 0);
    textRect_.bottom -= GetSystemMetrics(kHorizontalBarHeightMetric);
    const std::int32_t w = textRect_.Width();
    const std::int64_t widest = bodyList_->m_nMaxWidth;
    // One step is a quarter of the text width: widest 1000 and w 400 give (1000 + 100 - 400) / 100
    // = 7. For w from -3 to 3, w / 4 is 0 and cannot divide, so the range is 1.
    hRange_ = (w < -3 || w > 3) ? static_cast<std::int32_t>((widest + w / 4 - w) / (w / 4)) : 1;
    hScrollBar_.SetScrollRange(0, static_cast<std::uint32_t>(std::max(0, hRange_)));
    hScrollBar_.SetScrollPos(0);
  }

  if (updateScrollBars) Invalidate();
  // Sent with or without bar updates, but the early returns above send nothing.
  NotifyParent(kMsgTitlePosChanged, 0, 0);
}

void CFEdit::NotifyParent(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

bool CFEdit::UpdateGutters(const CParaList& list) {
  const bool needLeft = list.m_bMarkup6;
  const bool needRight = list.m_bMarkup7;
  const bool needsAny = needLeft || needRight;
  const bool hasAny = leftGutter_ || rightGutter_;
  if (needsAny == hasAny) return false;
  // Only the flags change here; the text rectangle follows at the next CalcRects.
  leftGutter_ = needLeft;
  rightGutter_ = needRight;
  return true;
}

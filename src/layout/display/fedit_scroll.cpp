// Scrolling of the display window: pixel scrolling of the text area, the
// vertical and horizontal bars, the wheel, keeping the caret in view, the
// scroll bar of continuous text and the queries that map body positions to
// articles and to the top of the text area.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/log/log.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/style/para_style.h"
#include "layout/title/title.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// Scroll codes of the bar messages.
enum ScrollCode : unsigned {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7,
  kEndScroll = 8,
};

// The whole title spans about this many scroll units in continuous text.
constexpr float kContinuousUnits = 20000.0f;
// The top position is read this far under the top of the text area.
constexpr std::int32_t kTopProbe = 10;
constexpr std::int32_t kWheelLines = 3;

// Rounds a positive distance up to whole units: 25 with unit 12 gives (25 + 11) / 12 * 12 = 36. A
// unit of zero or less leaves the value as it is, which also avoids dividing by zero.
std::int64_t RoundUp(std::int64_t value, std::int32_t unit) {
  if (unit <= 0) return value;
  return (value + unit - 1) / unit * unit;
}

}  // namespace

// --- Pixel scrolling ---

std::int32_t CFEdit::ScrollBy(std::int32_t dy) {
  // A positive dy moves the text down, towards its start; a negative one moves towards the end.
  // The scrolling_ flag turns away a nested call made while a load, repaint or notification of
  // this scroll is running.
  if (dy == 0 || scrolling_ || bodyList_ == nullptr || bodyList_->GetCount() == 0) return 0;
  if (topPara_ == nullptr) topPara_ = bodyList_->GetAt(0);
  scrolling_ = true;
  std::int64_t amount = dy;
  if (dy < 0) {
    CPara* const savedPara = topPara_;
    const std::int32_t savedOffset = topOffset_;
    // The offset is counted from the top of topPara_, in 64 bits so that a large dy can't overflow
    // the sum.
    std::int64_t offset = std::int64_t{topOffset_} - dy;
    std::size_t at = bodyList_->IndexOf(topPara_);
    // Walks down until the offset falls within a paragraph: with heights 40 and 60, an offset of
    // 70 becomes 30 in the second. The comparison is strict, so an offset of exactly 40 stays with
    // the first paragraph, scrolled out in full. This path loads no article; in continuous text
    // PaintBody does that when the window repaints.
    while (at < bodyList_->GetCount() && bodyList_->GetAt(at)->m_nLayoutHeight < offset) {
      offset -= bodyList_->GetAt(at)->m_nLayoutHeight;
      ++at;
    }
    if (at >= bodyList_->GetCount()) {
      // Past the end of the body nothing moves.
      topPara_ = savedPara;
      topOffset_ = savedOffset;
      scrolling_ = false;
      return 0;
    }
    topPara_ = bodyList_->GetAt(at);
    topOffset_ = Clamp32(offset);
  } else {
    std::int64_t offset = std::int64_t{topOffset_} - dy;
    // Each step to the previous paragraph adds its height until the offset is no longer negative.
    // From offset 10 with dy 50 it starts at -40; earlier paragraphs of 30 and 25 pixels take it
    // to -10 and then 15.
    while (offset < 0) {
      std::size_t at = bodyList_->IndexOf(topPara_);
      if (at == 0 && continuous_) {
        // The local offset already includes the old top offset, so clearing the member here loses
        // no distance.
        topOffset_ = 0;
        std::int32_t added = 0;
        bool relayout = false;
        if (LoadAdjacentArticle(true, true, &added, &relayout)) {
          if (relayout) Resize(true);
          // Paragraphs loaded in front shift the indexes, so the top paragraph has to be looked up
          // again.
          at = bodyList_->IndexOf(topPara_);
        }
      }
      // The offset still missing is negative, so adding it cuts the amount to what can be moved:
      // with topOffset_ 10 and dy 50 at the first paragraph it is -40, and the window scrolls by
      // 10.
      if (at == 0 || at >= bodyList_->GetCount()) {
        // The start of the text: scroll only as far as it.
        amount += offset;
        offset = 0;
        break;
      }
      topPara_ = bodyList_->GetAt(at - 1);
      offset += topPara_->m_nLayoutHeight;
    }
    topOffset_ = Clamp32(offset);
  }

  // The top paragraph and its offset must be final by now, because UpdateWindow paints at once and
  // PaintBody draws from them.
  ScrollWindow(0, Clamp32(amount));
  UpdateWindow();
  if (continuous_) {
    UpdateContinuousScrollBar(true);
  } else if (lineUnit_ > 0) {
    // The bar follows the requested lines, not the amount moved.
    const std::int64_t position = std::int64_t{vScrollBar_.GetScrollPos()} - dy / lineUnit_;
    // Clamped before the cast: a request for more lines than remain above would go negative and
    // turn into a huge unsigned position.
    vScrollBar_.SetScrollPos(static_cast<std::uint32_t>(std::clamp<std::int64_t>(position, 0, std::max(0, vRange_))));
    NotifyParent(kMsgTitlePosChanged, 0, 0);
  }
  // Cleared only after the repaint and the notification, so a parent that answers by scrolling
  // gets 0 instead of recursing.
  scrolling_ = false;
  return Clamp32(amount);
}

// Outside continuous text only whole lines are scrolled, with the remainder cut off towards zero:
// 50 with a unit of 12 becomes 48, and less than a line becomes 0, which ScrollBy ignores.
void CFEdit::ScrollLines(std::int32_t dy) {
  if (!continuous_ && lineUnit_ > 0) dy = dy / lineUnit_ * lineUnit_;
  ScrollBy(dy);
}

// A page is one line unit shorter than the text area, so a line of the old view stays visible for
// the reader.
void CFEdit::PageUp() { ScrollLines(textRect_.Height() - lineUnit_); }

void CFEdit::PageDown() { ScrollLines(-(textRect_.Height() - lineUnit_)); }

// Takes a distance without sign and gives it the sign ScrollBy expects, negative for forward. With
// atLeastOne even a distance of 0 moves a full line unit. The result is the signed amount really
// moved.
std::int32_t CFEdit::ScrollByUnits(std::int64_t pixels, bool forward, bool atLeastOne) {
  std::int64_t rounded = RoundUp(pixels, lineUnit_);
  if (atLeastOne) rounded = std::max<std::int64_t>(rounded, lineUnit_);
  return ScrollBy(Clamp32(forward ? -rounded : rounded));
}

// --- The bars and the wheel ---

void CFEdit::OnVScroll(unsigned code, std::uint32_t position, CScrollBar* /*bar*/) {
  if ((options_ & kKeepFocus) == 0) SetFocus();
  // A thumb release leaves this flag set after its GoToArticle, so the next bar message clears it
  // here; the top and bottom codes clear it themselves.
  thumbNavigation_ = false;
  const std::int64_t barPosition = vScrollBar_.GetScrollPos();
  const std::int64_t range = vRange_;
  const std::int32_t textHeight = textRect_.Height();
  // The article number is unsigned and kNoArticle marks none, so that value is ruled out first and
  // the bounds are compared in 64 bits.
  const bool currentInTitle = title_ != nullptr && title_->IsContinuousText() && currentArticle_ != kNoArticle &&
                              static_cast<std::int64_t>(currentArticle_) >= title_->GetFirstArticle() &&
                              static_cast<std::int64_t>(currentArticle_) <= title_->GetLastArticle();
  const std::int64_t bodyHeight = bodyList_ != nullptr ? bodyList_->m_nHeight : 0;
  const std::int64_t scrolled = std::int64_t{HeightAboveTop()} + topOffset_;

  // A thumb dropped at the very end is handled as the bottom code, which goes to the last article
  // exactly instead of estimating one from the thumb position.
  if (code == kThumbPosition && position == range && (continuous_ || title_ == nullptr)) code = kBottom;
  switch (code) {
    case kLineUp:
      if (barPosition != 0) ScrollLines(lineUnit_);
      break;
    case kLineDown:
      if (barPosition != range) ScrollLines(-lineUnit_);
      break;
    case kPageUp:
      if (barPosition != 0) PageUp();
      break;
    case kPageDown:
      // With range 40, position 37 and a unit of 12, 36 pixels remain; that is less than a text
      // area of 100, so the scroll is -36 and not a page.
      if (barPosition != range) {
        // Near the end only as far as the bottom of the range.
        if ((range - barPosition) * lineUnit_ < textHeight)
          ScrollLines(Clamp32((barPosition - range) * lineUnit_));
        else
          PageDown();
      }
      break;
    case kThumbPosition:
    case kThumbTrack: {
      if (lineUnit_ <= 0) break;
      const std::int64_t distance = std::llabs(barPosition - std::int64_t{position});
      const std::int64_t loaded = bodyHeight + lineUnit_;
      // The right side is the body height in lines, rounded up: 1000 pixels with a unit of 12 give
      // (1012 - 1) / 12 = 84. A thumb less than that many lines away is reached by plain
      // scrolling, and only on release; tracking moves nothing here.
      if (distance < (loaded - 1) / lineUnit_) {
        if (code == kThumbPosition) ScrollLines(Clamp32((barPosition - std::int64_t{position}) * lineUnit_));
        break;
      }
      if (!continuous_ || title_ == nullptr) break;
      // Far from the loaded text: the article the thumb stands for.
      const std::int32_t count = std::max(1, title_->GetArticleCount());
      // Turns the thumb position back into an article, centred by half the loaded lines. With 50
      // articles each spans 400 units; position 2100 less 42 for a 1000 pixel body gives 2058, and
      // 2058 / 400 selects the article 5 after the first. The result is capped at the last
      // article.
      const std::int64_t t = std::max<std::int64_t>(0, std::int64_t{position} - (loaded / lineUnit_) / 2);
      const auto k = static_cast<std::int64_t>(std::max(0.0f, static_cast<float>(t) / (kContinuousUnits / count)));
      const std::int64_t target =
          std::min<std::int64_t>(std::int64_t{title_->GetFirstArticle()} + k, title_->GetLastArticle());
      // Only the release navigates. While the thumb is being dragged the target is just previewed.
      if (code == kThumbPosition) {
        thumbNavigation_ = true;
        GoToArticle(static_cast<std::int32_t>(target));
      } else {
        PreviewArticle(static_cast<std::uint32_t>(target));
      }
      break;
    }
    case kTop:
      if (currentInTitle) {
        thumbNavigation_ = true;
        GoToArticle(title_->GetFirstArticle());
        thumbNavigation_ = false;
      } else if (vRange_ != 0) {
        ScrollLines(Clamp32(scrolled));
      }
      break;
    case kBottom:
      if (currentInTitle) {
        thumbNavigation_ = true;
        GoToArticle(title_->GetLastArticle());
        thumbNavigation_ = false;
        // Going to the last article is not enough to show its end; placing the caret at the end of
        // the loaded body scrolls there. Passing caretHidden_ keeps a hidden caret hidden.
        if (bodyList_ != nullptr) SetCaret(bodyList_->m_nLength, nullptr, false, caretHidden_);
      } else if (vRange_ != 0) {
        // The sum is minus the height still below the view: 200 scrolled, a text area of 100 and a
        // body of 1000 give -700, a scroll towards the end.
        ScrollLines(Clamp32(scrolled + textRect_.bottom - bodyHeight - textRect_.top));
      }
      break;
    case kEndScroll:
      VESTAMAR_PORT_NOTICE();
      break;
    default:
      break;
  }
}

void CFEdit::OnHScroll(unsigned code, std::uint32_t position, CScrollBar* /*bar*/) {
  if ((options_ & kKeepFocus) == 0) SetFocus();
  const std::int64_t range = std::max(0, hRange_);
  std::int64_t at = hScrollBar_.GetScrollPos();
  switch (code) {
    // Line and page codes both move by a single unit, and at either end they return before any
    // repaint.
    case kLineUp:
    case kPageUp:
      if (at == 0) return;
      --at;
      break;
    case kLineDown:
    case kPageDown:
      if (at >= range) return;
      ++at;
      break;
    case kThumbPosition:
      at = std::min<std::int64_t>(position, range);
      break;
    case kTop:
      at = 0;
      break;
    case kBottom:
      at = range;
      break;
    default:
      // Tracking waits for the release.
      return;
  }
  // The horizontal unit is a quarter of the text width.
  hOffset_ = Clamp32(at * (textRect_.Width() / 4));
  hScrollBar_.SetScrollPos(static_cast<std::uint32_t>(at));
  Invalidate();
  // The caret's x depends on hOffset_, so it has to be placed again after the change. SetCaret can
  // also scroll vertically if the caret was out of view.
  SetCaret(caretPos_);
}

void CFEdit::OnMouseWheel(bool towardsEnd) {
  if (vRange_ <= 0) return;
  if (towardsEnd) {
    // Only the way to the end is checked against the bar; towards the start ScrollBy itself stops
    // at the first paragraph.
    if (vScrollBar_.GetScrollPos() != static_cast<std::uint32_t>(vRange_)) ScrollLines(-kWheelLines * lineUnit_);
  } else {
    ScrollLines(kWheelLines * lineUnit_);
  }
}

// Gives each article an equal share of the bar and counts the loaded body in lines. With 50
// articles, a body of 1000 pixels and a unit of 12, the range is 84 + 49 * 400 = 19684. If the
// first loaded article is 5 after the title's first and 130 pixels are scrolled away, the position
// is 2000 + 11 = 2011.
void CFEdit::UpdateContinuousScrollBar(bool notify) {
  if (bodyList_ == nullptr || bodyList_->m_nHeight == 0 || lineUnit_ <= 0) return;
  // A title that counts no articles counts one: no division by zero.
  const std::int32_t count = title_ != nullptr ? std::max(1, title_->GetArticleCount()) : 1;
  const float scale = kContinuousUnits / static_cast<float>(count);
  const std::int64_t titleFirst = title_ != nullptr ? title_->GetFirstArticle() : 0;
  // With no article loaded the title's first one stands in, so the article part of the position is
  // 0.
  const std::int64_t first = firstArticle_ == kNoArticle ? titleFirst : std::int64_t{firstArticle_};
  const std::int64_t range = (std::int64_t{bodyList_->m_nHeight} + lineUnit_) / lineUnit_ +
                             static_cast<std::int64_t>(static_cast<float>(count - 1) * scale);
  vRange_ = Clamp32(std::max<std::int64_t>(range, 0));
  vScrollBar_.SetScrollRange(0, static_cast<std::uint32_t>(vRange_));
  const std::int64_t scrolled = std::int64_t{HeightAboveTop()} + topOffset_;
  const std::int64_t position = static_cast<std::int64_t>(static_cast<float>(first - titleFirst) * scale) +
                                (scrolled + lineUnit_ - 1) / lineUnit_;
  vScrollBar_.SetScrollPos(static_cast<std::uint32_t>(std::clamp<std::int64_t>(position, 0, vRange_)));
  if (notify) NotifyParent(kMsgTitlePosChanged, 0, 0);
}

// --- The caret ---

CPoint CFEdit::CaretPointOf(std::int32_t position, std::int32_t* height) const {
  // The point is relative to the top of topPara_, before any scroll offset is applied, and y is -1
  // for a position above that paragraph. Callers must have checked that there is a body.
  return bodyList_->PointFromPosition(MeasuringContext(), topPara_, position, height, caretAtLineEnd_);
}

// Stores the position, makes sure its paragraph can be measured from the top paragraph, converts
// the point to window coordinates and then scrolls the line into view. A position of -1 only hides
// the caret and leaves caretPos_ alone; others are clamped to the body.
void CFEdit::SetCaret(std::int32_t position, CPara* hint, bool toTop, bool keepHidden) {
  if (position == -1) {
    caretHidden_ = true;
    if ((options_ & kNoCaret) == 0) HideCaret();
    return;
  }
  if (bodyList_ == nullptr || bodyList_->GetCount() == 0) return;
  if (position < 0) position = 0;
  if (position >= bodyList_->m_nLength) {
    position = bodyList_->m_nLength;
    caretAtLineEnd_ = false;
  }
  if (topPara_ == nullptr) topPara_ = bodyList_->GetAt(0);
  caretPos_ = position;
  if (!keepHidden) caretHidden_ = false;
  const std::int32_t textHeight = textRect_.Height();

  std::int32_t height = 0;
  CPoint point = CaretPointOf(position, &height);
  if (point.y == -1) {
    // Above the top paragraph: bring the caret's paragraph up.
    std::int32_t start = 0;
    CPara* para = hint != nullptr && bodyList_->IndexOf(hint) < bodyList_->GetCount()
                      ? hint
                      : bodyList_->GetParaAt(position, &start);
    // Measured from the caret's own paragraph, since counting from the top paragraph gave no
    // usable point.
    const CPoint inPara =
        bodyList_->PointFromPosition(MeasuringContext(), para, position, &height, caretAtLineEnd_);
    // Sums from the caret's line through the whole top paragraph: 40 left in its own, 30 between
    // and 50 in the top one make 120. Counting the top paragraph in full makes the distance enough
    // whatever topOffset_ is.
    std::int64_t e = std::int64_t{para->m_nLayoutHeight} - inPara.y;
    for (std::size_t i = bodyList_->IndexOf(para) + 1, top = bodyList_->IndexOf(topPara_);
         i <= top && i < bodyList_->GetCount(); ++i)
      e += bodyList_->GetAt(i)->m_nLayoutHeight;
    e = RoundUp(e, lineUnit_);
    if (e > textHeight) {
      // A scroll back may load and drop articles: keep the position by its
      // article and its offset there.
      std::int32_t articleStart = 0;
      // Suppose the caret is at 500 in an article starting at 400. If the scroll loads text that
      // moves this start to 700, the caret must become 700 + 100 = 800. When the article is no
      // longer loaded the start is -1 and the old number stays.
      const std::uint32_t article = ArticleAtPosition(position, &articleStart, false);
      const std::int32_t offset = position - articleStart;
      ScrollBy(Clamp32(e));
      const std::int32_t newStart = ArticleStartPosition(article, false);
      if (newStart >= 0) position = caretPos_ = newStart + offset;
      point = CaretPointOf(position, &height);
    } else {
      // For a short distance the caret's line simply becomes the first visible line, which needs a
      // full repaint because no ScrollWindow call shifts the pixels.
      topPara_ = para;
      topOffset_ = inPara.y;
      point = CaretPointOf(position, &height);
      Invalidate();
      UpdateWindow();
      if (continuous_) {
        UpdateContinuousScrollBar(true);
      } else {
        // The bar shows the new top as layout computes it.
        if (vRange_ != 0) SetVerticalRange(bodyList_->m_nHeight, textHeight);
        NotifyParent(kMsgTitlePosChanged, 0, 0);
      }
    }
  }
  caretHeight_ = height;
  caretPoint_ = CPoint{Clamp32(std::int64_t{point.x} + textRect_.left - hOffset_),
                       Clamp32(std::int64_t{point.y} + textRect_.top - topOffset_)};

  // Into view, in whole line units.
  const std::int32_t y = caretPoint_.y;
  std::int32_t moved = 0;
  const bool inside = y >= textRect_.top && std::int64_t{y} + lineUnit_ <= textRect_.bottom;
  if (y < textRect_.top) {
    // The distance is rounded up to whole lines, so the caret's line ends at or below the top
    // edge: 17 pixels with a unit of 12 scroll by 24.
    moved = ScrollByUnits(std::int64_t{textRect_.top} - y, false, false);
  } else if (!toTop) {
    if (std::int64_t{y} + lineUnit_ > textRect_.bottom)
      moved = ScrollByUnits(std::int64_t{y} + lineUnit_ - textRect_.bottom, true, true);
  } else if (!inside || vRange_ != 0) {
    const std::int64_t g = std::int64_t{y} - textRect_.top;
    // Rounded down so that the line is not pushed above the top edge: 30 pixels with a unit of 12
    // scroll by 24 and leave it 6 below.
    std::int64_t forward = lineUnit_ > 0 ? g / lineUnit_ * lineUnit_ : g;
    if (!continuous_) {
      // Not past the end of the text: the last line stays at the bottom.
      std::int32_t lastHeight = 0;
      // h is how far the end of the text lies below the text area. With g 60 and h 30 the scroll
      // is cut to 36; with h -10 the end is already above the bottom edge, and the text moves back
      // by 10.
      const CPoint end = CaretPointOf(bodyList_->m_nLength, &lastHeight);
      const std::int64_t h =
          std::int64_t{textRect_.top} + end.y - topOffset_ + lastHeight - textRect_.bottom;
      if (h < g) forward = h <= 0 ? h : RoundUp(h, lineUnit_);
    }
    if (forward != 0) moved = ScrollBy(Clamp32(-forward));
  }
  // Uses the amount ScrollBy reports, which can be smaller than the request when the start of the
  // text is reached.
  caretPoint_.y = Clamp32(std::int64_t{caretPoint_.y} + moved);
  if ((options_ & kNoCaret) == 0 && !caretHidden_) {
    ::SetCaretPos(caretPoint_.x, caretPoint_.y);
    ShowCaret();
  }
}

// --- Position queries ---

std::int32_t CFEdit::HeaderStoredLength() const { return headerList_ != nullptr ? headerList_->m_nIndexLength : 0; }

std::int32_t CFEdit::GetTopPosition(bool asIndex) {
  if (bodyList_ == nullptr || bodyList_->GetCount() == 0) return asIndex ? HeaderStoredLength() : 0;
  CPara* top = topPara_ != nullptr ? topPara_ : bodyList_->GetAt(0);
  const bool rightToLeft = top->GetStyle() != nullptr && top->GetStyle()->IsRightToLeft();
  // The probe starts at the edge where a line begins, which is the right one for right-to-left
  // text.
  const std::int32_t x = rightToLeft ? textRect_.Width() : 0;
  const std::int32_t raw =
      bodyList_->PositionFromPoint(MeasuringContext(), top, x, Clamp32(std::int64_t{topOffset_} + kTopProbe), nullptr);
  if (!asIndex) return raw;
  return Clamp32(std::int64_t{bodyList_->NonIndexToIndex(raw)} + HeaderStoredLength());
}

void CFEdit::GetTopArticlePosition(std::uint32_t* article, std::int32_t* offset) {
  const std::int32_t raw = GetTopPosition(false);
  std::int32_t start = 0;
  const std::uint32_t at = ArticleAtPosition(raw, &start, true);
  if (article != nullptr) *article = at;
  if (offset != nullptr) *offset = Clamp32(std::int64_t{GetTopPosition(true)} - start);
}

// Finds the last article whose start is not beyond the position: with starts at 0, 400 and 900,
// both 400 and 899 belong to the second. With a single article loaded the current one is returned
// with start 0.
std::uint32_t CFEdit::ArticleAtPosition(std::int32_t position, std::int32_t* start, bool asIndex) const {
  if (start != nullptr) *start = 0;
  if (title_ == nullptr) return 0;
  if (!continuous_ || articleStarts_.size() <= 1 || bodyList_ == nullptr) return currentArticle_;
  std::uint32_t found = firstArticle_;
  std::int64_t s = 0;
  // The starts in one pass over the body, not one per article.
  std::size_t next = 0;
  std::int32_t foundStart = 0;
  for (const CPara* para : bodyList_->GetParas()) {
    // Only the next expected start is compared, so articleStarts_ must be in body order; a start
    // that is missing from the body would hide the ones after it.
    if (next < articleStarts_.size() && para == articleStarts_[next]) {
      if (s > position) break;
      found = firstArticle_ + static_cast<std::uint32_t>(next);
      foundStart = Clamp32(s);
      ++next;
    }
    s += asIndex ? para->m_nIndexLength : para->m_nLength;
  }
  if (start != nullptr) *start = foundStart;
  return found;
}

// Outside continuous text the answer is 0 for any article. In continuous text -1 means that the
// article is not loaded, and callers must test for it.
std::int32_t CFEdit::ArticleStartPosition(std::uint32_t article, bool asIndex) const {
  if (!continuous_) return 0;
  if (firstArticle_ == kNoArticle || article < firstArticle_ || article > lastArticle_ || bodyList_ == nullptr)
    return -1;
  // The subtraction is unsigned and can't wrap, as smaller article numbers were turned away above.
  const std::size_t k = article - firstArticle_;
  if (k >= articleStarts_.size()) return -1;
  return bodyList_->GetParaStart(articleStarts_[k], 0, asIndex);
}

// Window indexes count the header first, so its stored length is taken off; an index inside the
// header ends up at the start of the body.
std::int32_t CFEdit::WindowIndexToBodyPosition(std::int32_t position) const {
  if (bodyList_ == nullptr) return 0;
  const std::int64_t inBody = std::int64_t{position} - HeaderStoredLength();
  return bodyList_->IndexToNonIndex(Clamp32(std::max<std::int64_t>(inBody, 0)), false);
}

// Header positions are converted by the header's own list. With a header of 20 positions, window
// position 50 is body position 30, whose index then has the header's stored length added.
std::int32_t CFEdit::WindowPositionToIndex(std::int32_t position) const {
  const std::int32_t headerLength = headerList_ != nullptr ? headerList_->m_nLength : 0;
  if (headerList_ != nullptr && position < headerLength) return headerList_->NonIndexToIndex(std::max(position, 0));
  if (bodyList_ == nullptr) return HeaderStoredLength();
  return Clamp32(std::int64_t{bodyList_->NonIndexToIndex(position - headerLength)} + HeaderStoredLength());
}

// A window range and its window: window positions (raw positions of the
// window's header list followed by its body list) to and from the range's
// ends, the range from the window's selection or caret, and the range
// selected in the window.
#include <algorithm>
#include <cstdint>

#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "reswindow/textrange/window_text_range.h"
#include "reswindow/textrange/text_range_display.h"

namespace {

std::int32_t HeaderRawLength(const CFEdit& window) {
  return window.GetHeaderList() != nullptr ? window.GetHeaderList()->m_nLength : 0;
}

std::int32_t HeaderIndexLength(const CFEdit& window) {
  return window.GetHeaderList() != nullptr ? window.GetHeaderList()->m_nIndexLength : 0;
}

// A continuous window holds several articles and reports a negative start for one it hasn't
// loaded; otherwise the current article alone counts, and only once it has a body.
bool IsLoaded(const CFEdit& window, std::uint32_t article) {
  if (window.IsContinuous()) return window.ArticleStartPosition(article, true) >= 0;
  return article == window.GetCurrentArticle() && window.GetBodyList() != nullptr;
}

// Where the article's own body positions start in the window's body list.
std::int32_t BodyStart(const CFEdit& window, std::uint32_t article, bool asIndex) {
  // In a window of one article the body starts with that article, so the answer is 0. max turns
  // the negative start of an article that isn't loaded into 0, so callers that care ask IsLoaded
  // first.
  return window.IsContinuous() ? std::max(0, window.ArticleStartPosition(article, asIndex)) : 0;
}

// Sums are formed in 64 bits and cut back here, so that large positions stop at the limits instead
// of overflowing.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Works in index positions, converting a raw position first. In a continuous window the header is
// taken off and the offset counted from the start of the article found; otherwise the offset still
// includes the header. Without a window the endpoint comes back unset.
WindowTextRange::Endpoint WindowTextRange::WindowPositionToLinear(std::int32_t position,
                                                                                 bool isIndex) const {
  Endpoint out;
  if (window_ == nullptr) return out;
  const std::int32_t index = isIndex ? position : window_->WindowPositionToIndex(position);
  std::uint32_t article = window_->GetCurrentArticle();
  std::int64_t offset = index;
  if (window_->IsContinuous()) {
    const std::int32_t inBody = Clamp32(std::int64_t{index} - HeaderIndexLength(*window_));
    std::int32_t start = 0;
    article = window_->ArticleAtPosition(inBody, &start, true);
    offset = std::int64_t{inBody} - start;
  }
  out.m_nArticle = article;
  out.m_nOffset = Clamp32(offset);
  out.m_nLinear = Clamp32(std::int64_t{range_.ArticleStart(article)} + offset);
  return out;
}

// The way back from WindowPositionToLinear. It gives -1 when there is no window, the end is unset
// or its article isn't loaded, so callers must test for a negative result.
std::int32_t WindowTextRange::ToWindowPosition(const Endpoint& end, bool asIndex) const {
  if (window_ == nullptr || !end.IsSet() || !IsLoaded(*window_, end.m_nArticle)) return -1;
  const std::int32_t headerIndex = HeaderIndexLength(*window_);
  const std::int64_t index =
      (window_->IsContinuous() ? headerIndex + std::int64_t{BodyStart(*window_, end.m_nArticle, true)} : 0) +
      end.m_nOffset;
  if (asIndex) return Clamp32(index);
  const CParaList* header = window_->GetHeaderList();
  if (header != nullptr && index < headerIndex) return header->IndexToNonIndex(Clamp32(index), false);
  const CParaList* body = window_->GetBodyList();
  if (body == nullptr) return HeaderRawLength(*window_);
  // Header and body convert separately, as their raw and index lengths differ. With a header of 12
  // raw and 10 index positions, index 15 is body index 5, and the result is 12 plus the raw
  // position of 5.
  return Clamp32(std::int64_t{HeaderRawLength(*window_)} + body->IndexToNonIndex(Clamp32(index - headerIndex), false));
}

std::int32_t WindowTextRange::RawToWindowPosition(const Endpoint& end) const {
  if (window_ == nullptr) return -1;
  // A raw value is a position in the list that holds the end's offset.
  const CParaList* header = window_->GetHeaderList();
  // Outside continuous windows the offset counts the header, so a small one lies in the header
  // list, whose raw positions are window positions already.
  if (!window_->IsContinuous() && header != nullptr && end.m_nOffset < header->m_nIndexLength) return end.m_nRawOffset;
  return Clamp32(std::int64_t{HeaderRawLength(*window_)} + BodyStart(*window_, end.m_nArticle, false) +
                 end.m_nRawOffset);
}

// Undoes RawToWindowPosition for the given article. It uses the window without a test, so the
// caller makes sure there is one.
std::int32_t WindowTextRange::WindowToRaw(std::int32_t position, std::uint32_t article) const {
  const std::int32_t headerRaw = HeaderRawLength(*window_);
  if (!window_->IsContinuous() && window_->GetHeaderList() != nullptr && position < headerRaw) return position;
  return Clamp32(std::int64_t{position} - headerRaw - BodyStart(*window_, article, false));
}

void WindowTextRange::SetFromWindowPositions(std::int32_t anchor, std::int32_t caret) {
  if (window_ == nullptr) return;
  // The caret counts from the body's start, hence the header's length is added to get a window
  // position.
  if (anchor < 0) anchor = Clamp32(std::int64_t{HeaderRawLength(*window_)} + std::max(0, window_->GetCaretPos()));
  if (caret < anchor) caret = anchor;
  const Endpoint s = WindowPositionToLinear(anchor, false);
  const Endpoint e = WindowPositionToLinear(caret, false);

  const std::int64_t rawDistance = std::int64_t{caret} - anchor;
  const std::int64_t indexDistance = std::int64_t{e.m_nLinear} - s.m_nLinear;
  // Raw offsets are kept only when the two distances differ. Raw 10 to 14 over linear 5 to 8 is 4
  // against 3, so they are kept; with equal distances both stay -1 and the linear positions are
  // enough.
  const bool keepRaw = rawDistance != indexDistance;
  std::int32_t rawStart = -1;
  std::int32_t rawEnd = -1;
  std::uint32_t rawEndArticle = e.m_nArticle;
  if (keepRaw) {
    rawStart = WindowToRaw(anchor, s.m_nArticle);
    if (window_->IsContinuous() && caret > anchor) {
      // The article of the last unit the range covers: an end on a
      // boundary belongs to the article before it.
      std::int32_t start = 0;
      // Stepping back one position finds the last unit covered. If an article starts at body
      // position 100 and the caret stands there, position 99 is asked, which gives the article
      // before.
      rawEndArticle = window_->ArticleAtPosition(
          Clamp32(std::max<std::int64_t>(std::int64_t{caret} - HeaderRawLength(*window_) - 1, 0)), &start, false);
    }
    rawEnd = WindowToRaw(caret, rawEndArticle);
  }
  range_.SetStart(s.m_nLinear, rawStart);
  range_.SetEnd(e.m_nLinear, rawEnd);
  if (!keepRaw) return;

  if (rawEndArticle != range_.GetEnd().m_nArticle) {
    // The end fell on an article boundary: it stays in the earlier article,
    // at the boundary's linear position.
    range_.SetEnd(e.m_nLinear - 1, rawEnd);
    Endpoint end = range_.GetEnd();
    end.m_nLinear += 1;
    range_.SetEndEndpoint(end);
  } else if (range_.GetEnd().m_nOffset == 0 && rawDistance == indexDistance + 1) {
    // The end stands at an article's very start and the raw distance is just one more than the
    // linear one: the raw offsets are dropped on both ends, which then go by their linear
    // positions.
    Endpoint start = range_.GetStart();
    Endpoint end = range_.GetEnd();
    start.m_nRawOffset = -1;
    end.m_nRawOffset = -1;
    range_.SetStartEndpoint(start);
    range_.SetEndEndpoint(end);
  }
}

int WindowTextRange::SetFromSelection() {
  if (window_ == nullptr) return 0;
  if (window_->HasSelection()) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    window_->GetSelectionAbsolute(&a, &b);
    // The window may report the selection's ends in either order, while SetFromWindowPositions
    // would collapse a caret before its anchor to an empty range.
    SetFromWindowPositions(std::min(a, b), std::max(a, b));
  } else {
    SetFromCaret();
  }
  return 0;
}

int WindowTextRange::SelectInWindow() {
  if (window_ == nullptr) return 0;
  const Endpoint& start = range_.GetStart();
  const Endpoint& end = range_.GetEnd();
  if (!start.IsSet()) return 0;
  if (start.m_nArticle != window_->GetCurrentArticle())
    window_->ShowArticle(static_cast<std::int32_t>(start.m_nArticle), start.m_nOffset, nullptr);

  // This has to follow ShowArticle, as positions depend on what is loaded. A raw offset of 0 or -1
  // goes through the index conversion instead.
  std::int32_t anchor = start.m_nRawOffset > 0 ? RawToWindowPosition(start) : ToWindowPosition(start, false);
  std::int32_t last = 0;
  if (end.IsSet() && IsLoaded(*window_, end.m_nArticle)) {
    last = end.m_nRawOffset > 0 ? RawToWindowPosition(end) : ToWindowPosition(end, false);
  } else {
    // The end's article isn't loaded, so its place is estimated from the anchor: the linear
    // distance plus one for each article crossed. Anchor 30, linear 200 to 260, article 4 to 6
    // gives 30 + 60 + 2 = 92.
    last = Clamp32(std::int64_t{anchor} + (std::int64_t{end.m_nLinear} - start.m_nLinear) +
                   (std::int64_t{end.m_nArticle} - start.m_nArticle));
  }
  // If only the end could be placed, the selection starts at 0; if neither could, -1 leads to
  // clearing it below.
  if (anchor < 0) anchor = last < 0 ? -1 : 0;

  // The window selects raw body positions.
  const std::int32_t headerRaw = HeaderRawLength(*window_);
  // Positions inside the header become 0, the first body position.
  const auto toBody = [headerRaw](std::int32_t position) { return std::max(0, position - headerRaw); };
  if (anchor < 0) {
    window_->SetSelection(-1, -1, false);
  } else {
    // max keeps the end from falling before the anchor; the caret is then put at the selection's
    // start.
    window_->SetSelection(toBody(anchor), toBody(std::max(last, anchor)), true);
    window_->SetCaret(toBody(anchor));
  }
  if (display_ != nullptr) display_->ShowNavigationCue();
  return 0;
}

// Painting of the display window: the band backgrounds, the body from its
// top paragraph, the header band over its separator line, and the selection,
// which is drawn by inverting the text so that drawing it twice removes it.
#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/nesting/draw_nesting.h"
#include "layout/title/title.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/gdi_objects.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kBlackPen = 7;

CRect Intersect(const CRect& a, const CRect& b) {
  CRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool Meets(const CRect& a, const CRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void CFEdit::PaintBackground(CDC& dc, const CRect& rect, std::uint32_t bandBit, bool whiteDefault) {
  if (title_ != nullptr && (title_->GetBandColorMask() & bandBit) != 0) {
    CBrush brush(title_->GetBandColor(bandBit));
    dc.FillRect(&rect, &brush);
  } else if (whiteDefault) {
    CBrush brush(kWhite);
    dc.FillRect(&rect, &brush);
  }
}

void CFEdit::OnPaint() {
  if (paintSuppressed_) return;
  CPaintDC dc(this);
  const CRect paint = dc.GetPaintRecord().paint;
  CRect client;
  GetClientRect(&client);

  // The host view has filled its frame white already.
  PaintBackground(dc, client, kBodyBand, false);

  if (bodyList_ != nullptr) PaintBody(dc, Intersect(paint, clientRect_));

  if (headerList_ != nullptr) {
    if (paint.top < headerRect_.bottom && title_ != nullptr) {
      CRect band = client;
      band.bottom = headerRect_.bottom;
      PaintBackground(dc, band, kHeaderBand, true);
    }
    // Lines are drawn whole, so a line scrolled part way above the text area
    // reaches up past its top: the header fill covers what lies in the band,
    // and the gap between the separator and the text gets the body's
    // background again.
    if (paint.top < clientRect_.top && headerRect_.bottom < clientRect_.top) {
      CRect gap = client;
      gap.top = headerRect_.bottom;
      gap.bottom = clientRect_.top;
      PaintBackground(dc, gap, kBodyBand, true);
    }
    if (Meets(paint, headerRect_)) {
      const CRect clip = Intersect(paint, headerRect_);
      headerList_->Draw(&dc, headerRect_.left, headerRect_.top, nullptr, 0, 0, &clip);
      // The separator: a black line as wide as the client area.
      dc.SelectStockObject(kBlackPen);
      dc.MoveTo(0, headerRect_.bottom);
      dc.LineTo(client.right, headerRect_.bottom);
    }
  }

  InvertRange(drawnSelStart_, drawnSelEnd_);
}

void CFEdit::PaintBody(CDC& dc, const CRect& clip) {
  if (continuous_ && topPara_ != nullptr) {
    // Continuous text loads articles until the clip is filled. A load may
    // drop articles at the start, so the sum starts again from topPara.
    const std::int64_t need = std::int64_t{clip.bottom} - textRect_.top;
    for (;;) {
      const auto& paras = bodyList_->GetParas();
      std::int64_t sum = -std::int64_t{topOffset_};
      for (std::size_t i = bodyList_->IndexOf(topPara_); i < paras.size() && sum < need; ++i)
        sum += paras[i]->m_nLayoutHeight;
      std::int32_t added = 0;
      bool relayout = false;
      if (sum >= need || !LoadAdjacentArticle(false, false, &added, &relayout)) break;
    }
  }

  CDrawNesting::EnterWindow(this, &interlinearState_);
  interlinearState_->clientRect = {clientRect_.left, clientRect_.top, clientRect_.right, clientRect_.bottom};
  bodyList_->m_pNesting = interlinearState_;
  bodyList_->Draw(&dc, textRect_.left, textRect_.top, topPara_, topOffset_, hOffset_, &clip);
  if (leftGutter_ || rightGutter_) VESTAMAR_PORT_NOTICE();
  CDrawNesting::LeaveWindow(this, &interlinearState_);
  // The record is gone: neither the list nor the paragraphs it drew may
  // keep it.
  bodyList_->m_pNesting = nullptr;
  for (CPara* para : bodyList_->GetParas()) para->m_pDrawNesting = nullptr;
}

std::int32_t CFEdit::TopOfTextPosition(CDC* dc) const {
  if (bodyList_ == nullptr || bodyList_->GetCount() == 0) return 0;
  const std::int32_t position = bodyList_->PositionFromPoint(dc, topPara_, 0, topOffset_, nullptr);
  std::int32_t start = 0;
  CPara* para = bodyList_->GetParaAt(position, &start);
  if (para == nullptr) return position;
  return start + para->LineStart(position - start, nullptr);
}

void CFEdit::InvertRange(std::int32_t a, std::int32_t b) {
  if (a == b || bodyList_ == nullptr || bodyList_->GetCount() == 0) return;
  if (b < a) std::swap(a, b);
  CDC* dc = GetDC();
  const std::int32_t from = std::max(a, TopOfTextPosition(dc));
  if (from >= b) return;
  bodyList_->Invert(dc, from, b, &textRect_, false);
}

void CFEdit::UpdateSelection() {
  const std::int32_t oldStart = std::min(drawnSelStart_, drawnSelEnd_);
  const std::int32_t oldEnd = std::max(drawnSelStart_, drawnSelEnd_);
  const std::int32_t newStart = std::min(selStart_, selEnd_);
  const std::int32_t newEnd = std::max(selStart_, selEnd_);
  if (oldStart == oldEnd || newStart == newEnd || oldEnd <= newStart || newEnd <= oldStart) {
    InvertRange(oldStart, oldEnd);
    InvertRange(newStart, newEnd);
  } else {
    InvertRange(oldStart, newStart);
    InvertRange(oldEnd, newEnd);
  }
  drawnSelStart_ = selStart_;
  drawnSelEnd_ = selEnd_;
}

// Laying out, drawing, inverting and formatting a paragraph list: each
// request goes to the paragraphs in order, with positions and heights made
// relative to each one.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/nesting/draw_nesting.h"
#include "layout/style/para_style.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// Text alignment of list drawing: baseline (64), update position off, left (2).
constexpr std::uint32_t kListTextAlign = 66;

const CParaStyle& StyleOf(const CPara& para) {
  return para.GetStyle() != nullptr ? *para.GetStyle() : GetDefaultParaStyle();
}

void ResetContext(CDC* dc) {
  if (dc == nullptr) return;
  dc->SetTextAlign(kListTextAlign);
  dc->SetViewportOrg(CPoint{0, 0});
}

}  // namespace

void CParaList::CalcRunWidths(CDC* dc) {
  for (CPara* para : paras_) para->CalcRunWidths(dc);
}

bool CParaList::Layout(CDC* dc, std::int32_t width, std::int32_t heightLimit) {
  m_bHasEmbedded = false;
  m_nMaxWidth = 0;
  m_nWidth = width;
  if (width <= 0) return true;
  m_nLength = 0;
  m_nHeight = 0;
  if (!paras_.empty()) paras_.front()->m_bJoinAbove = 0;
  std::int64_t height = 0;
  std::int64_t length = 0;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    CPara& para = *paras_[i];
    if (i + 1 < paras_.size()) {
      CPara& next = *paras_[i + 1];
      const CParaStyle& style = StyleOf(para);
      const CParaStyle& below = StyleOf(next);
      if (style.HasSameBorders(below)) {
        next.m_bJoinAbove = 1;
        // A top border of its own that the next paragraph lacks keeps the
        // mark as it was.
        if (!style.m_brTop.IsPresent() || below.m_brTop.IsPresent()) para.m_bJoinBelow = 1;
      } else {
        para.m_bJoinBelow = 0;
        next.m_bJoinAbove = 0;
      }
    }
    para.PrepareLayout(dc, width);
    if (!para.Layout(dc, width)) return false;
    height += para.m_nLayoutHeight;
    length += para.m_nLength;
    m_nHeight = Clamp32(height);
    m_nLength = Clamp32(length);
    m_nMaxWidth = std::max(m_nMaxWidth, para.m_nMinWidth);
    if (para.m_bHasEmbedded != 0) m_bHasEmbedded = true;
    // The window lays out with its client height to learn whether it needs
    // a vertical scroll bar.
    if (heightLimit != 0 && heightLimit < m_nHeight) return false;
  }
  // Lists joined end to end add this length + 1: the last end is not counted.
  if (m_nLength != 0) --m_nLength;
  return true;
}

bool CParaList::Draw(CDC* dc, std::int32_t x, std::int32_t y, CPara* first, std::int32_t skip, std::int32_t scrollX,
                     const CRect* clip) {
  CDrawNesting::EnterParaList(this, &m_pNesting);
  ResetContext(dc);
  const std::int32_t left = Clamp32(std::int64_t{x} - scrollX);
  m_nOriginX = left;
  m_nOriginY = y;

  std::size_t from = 0;
  if (first != nullptr) {
    const auto at = std::find(paras_.begin(), paras_.end(), first);
    from = static_cast<std::size_t>(at - paras_.begin());
    if (at != paras_.end() && (m_bHasEmbedded || !m_bSkipFloatPass)) {
      // Embedded objects of paragraphs scrolled out of view keep their places.
      std::int64_t top = y;
      for (std::size_t i = 0; i < from; ++i) top -= paras_[i]->m_nLayoutHeight;
      for (std::size_t i = 0; i < from; ++i) {
        const std::int32_t s = i == 0 ? skip : 0;
        paras_[i]->PlaceLines(dc, left, Clamp32(top), s, clip);
        top += std::int64_t{paras_[i]->m_nLayoutHeight} - s;
      }
    }
  }

  bool answer = true;
  std::int64_t top = y;
  std::size_t drawn = from;
  for (; drawn < paras_.size(); ++drawn) {
    CPara& para = *paras_[drawn];
    para.m_pDrawNesting = m_pNesting;
    answer = para.Draw(dc, left, Clamp32(top), skip, clip);
    if (!answer) {
      ++drawn;
      break;
    }
    top += std::int64_t{para.m_nLayoutHeight} - skip;
    skip = 0;
  }
  CDrawNesting::LeaveParaList(this, &m_pNesting);
  // A freed record must not stay behind in the paragraphs that shared it.
  if (m_pNesting == nullptr) {
    for (std::size_t i = from; i < drawn && i < paras_.size(); ++i) paras_[i]->m_pDrawNesting = nullptr;
  }
  return answer;
}

void CParaList::Invert(CDC* dc, std::int32_t from, std::int32_t to, const CRect* clip, bool index) {
  ResetContext(dc);
  if (to < from) std::swap(from, to);
  if (paras_.empty() || from == to) return;
  std::int64_t s = 0;
  for (CPara* para : paras_) {
    if (s >= to) break;
    const std::int32_t length = index ? para->m_nIndexLength : para->m_nLength;
    const std::int64_t end = s + length;
    if (s >= from && end <= to) {
      if (length != 0) para->Invert(dc, 0, length, clip, index);
    } else if (end > from) {
      para->Invert(dc, Clamp32(std::max<std::int64_t>(from - s, 0)), Clamp32(std::min<std::int64_t>(length, to - s)),
                   clip, index);
    }
    s = end;
  }
}

void CParaList::ApplyFormat(CDC* dc, std::int32_t from, std::int32_t to, const CFormatChange& change) {
  if (from == to) return;
  if (to < from) std::swap(from, to);
  std::int64_t s = 0;
  for (CPara* para : paras_) {
    if (s >= to) break;
    if (from < s + para->m_nLength) {
      const std::int64_t start = std::max<std::int64_t>(from - s, 0);
      const std::int64_t end = std::min<std::int64_t>(to - s, para->m_nLength);
      if (start < end) para->ApplyFormat(dc, Clamp32(start), Clamp32(end), change);
      if (para->m_bDirtyA != 0) m_bMarkup6 = true;
      if (para->m_bDirtyB != 0) m_bMarkup7 = true;
    }
    // The change can add runs and positions.
    s += para->m_nLength;
  }
}

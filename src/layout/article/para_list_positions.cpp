// Paragraph look-ups, points and positions of a paragraph list. Positions are
// counted from the list's first paragraph; points from the top of the first
// paragraph given (the window's first visible one).
#include <algorithm>
#include <cstdint>

#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/winsys/wnd.h"

using layout_article::Clamp32;

namespace {

// GetSystemMetrics index of the line height that an empty list answers.
constexpr int kEmptyLineHeightMetric = 4;

}  // namespace

// Each paragraph covers a half-open stretch, so a boundary belongs to the paragraph that follows.
// With lengths 5 and 3, position 4 is in the first with start 0, and position 5 is in the second
// with start 5.
CPara* CParaList::GetParaAt(std::int32_t position, std::int32_t* start) const {
  std::int64_t s = 0;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    const std::int64_t end = s + paras_[i]->m_nLength;
    // The last paragraph takes whatever is left: with lengths 5 and 3, position 20 still answers
    // the second paragraph with start 5. A caller that subtracts the start can thus get an offset
    // beyond the paragraph's length.
    if (position < end || i + 1 == paras_.size()) {
      if (start != nullptr) *start = Clamp32(s);
      return paras_[i];
    }
    s = end;
  }
  if (start != nullptr) *start = 0;
  return nullptr;
}

// The start is summed on every call, so it follows the current lengths. With base 100 and lengths
// 5 and 3, the second paragraph starts at 105. `index` chooses which of the two lengths is summed.
std::int32_t CParaList::GetParaStart(const CPara* para, std::int32_t base, bool index) const {
  std::int64_t s = base;
  for (const CPara* p : paras_) {
    if (p == para) return Clamp32(s);
    s += index ? p->m_nIndexLength : p->m_nLength;
  }
  return -1;
}

std::int32_t CParaList::GetParaTop(const CPara* para) const {
  std::int64_t top = 0;
  for (const CPara* p : paras_) {
    if (p == para) break;
    top += p->m_nLayoutHeight;
  }
  return Clamp32(top);
}

// Two sums run side by side: `start` grows from the list's first paragraph, because positions
// count from there, while `top` grows only from `first`, because points are measured from it.
CPoint CParaList::PointFromPosition(CDC* dc, CPara* first, std::int32_t position, std::int32_t* height,
                                    bool end) const {
  if (paras_.empty()) {
    if (height != nullptr) *height = GetSystemMetrics(kEmptyLineHeightMetric);
    return CPoint{0, 0};
  }
  std::int64_t start = 0;
  std::int64_t top = 0;
  std::int64_t lastTop = 0;
  bool reached = first == nullptr;
  for (CPara* para : paras_) {
    if (para == first) reached = true;
    if (reached) {
      // Paragraphs above `first` only advance `start`, so a position inside one of them is noticed
      // when `first` is reached. With two paragraphs of length 10, `first` the second and position
      // 4, `start` is 10 and the answer is (0, -1), with `height` left unwritten.
      if (position < start + para->m_nLength) {
        // From `first` on, a position before the holder's start lies above it.
        if (position < start) return CPoint{0, -1};
        CPoint point = para->PointFromPosition(dc, Clamp32(position - start), height, end);
        point.y = Clamp32(point.y + top);
        return point;
      }
      lastTop = top;
      top += para->m_nLayoutHeight;
    }
    start += para->m_nLength;
  }
  // A position past the end is answered as the end of the last paragraph. By now `top` already
  // includes that paragraph's height, which is why `lastTop` was kept.
  CPara* last = paras_.back();
  CPoint point = last->PointFromPosition(dc, last->m_nLength, height, end);
  point.y = Clamp32(point.y + lastTop);
  return point;
}

CPoint CParaList::PointFromPositionSkipEmpty(CDC* dc, CPara* first, std::int32_t position, std::int32_t* height,
                                             bool end) const {
  std::int32_t lineHeight = 0;
  // The height decides below whether to look further, so it needs somewhere to go even when the
  // caller passed null.
  std::int32_t* out = height != nullptr ? height : &lineHeight;
  if (paras_.empty()) return PointFromPosition(dc, first, position, out, end);
  std::int64_t start = 0;
  std::size_t holder = paras_.size();
  bool reached = first == nullptr;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    if (paras_[i] == first) reached = true;
    // This repeats the search of PointFromPosition in order to know which paragraph answered.
    // `holder` stays at the count when the position is past the end.
    if (reached && position < start + paras_[i]->m_nLength) {
      holder = i;
      break;
    }
    start += paras_[i]->m_nLength;
  }
  const CPoint point = PointFromPosition(dc, first, position, out, end);
  // The point stands as it is when no paragraph holds the position, when the position lies above
  // `first`, or when the holder gave a line height.
  if (holder == paras_.size() || position < start || *out != 0) return point;
  for (std::size_t i = holder + 1; i < paras_.size(); ++i) {
    CPara* next = paras_[i];
    if (next == nullptr || next->m_nLayoutHeight == 0) continue;
    const CPoint below = next->PointFromPosition(dc, 0, out, end);
    // `below` is measured from the next paragraph's own top, so its y is added to the holder's
    // point: 30 and 2 give 32. The x comes from the next paragraph, and `out` now has its line
    // height.
    return CPoint{below.x, Clamp32(std::int64_t{point.y} + below.y)};
  }
  return point;
}

std::int32_t CParaList::PositionFromPoint(CDC* dc, CPara* first, std::int32_t x, std::int32_t y,
                                          bool* atLineEnd) const {
  std::int64_t start = 0;
  std::int64_t top = 0;
  bool reached = first == nullptr;
  for (CPara* para : paras_) {
    if (para == first) reached = true;
    if (reached) {
      // The first paragraph whose bottom lies below y takes the point. With heights 20 and 30, y =
      // 25 goes to the second as 5. A negative y goes to the first paragraph considered and stays
      // negative.
      if (top + para->m_nLayoutHeight > y) {
        // An x left of the text is raised to 0, so a point in the left margin counts as the start
        // of its line. The paragraph's answer is relative to itself, hence the added `start`.
        return Clamp32(start + para->PositionFromPoint(dc, std::max(x, 0), Clamp32(y - top), atLineEnd));
      }
      top += para->m_nLayoutHeight;
    }
    start += para->m_nLength;
  }
  // Below the last paragraph the answer is the last position in the list: lengths adding up to 12
  // give 11. An empty list gives 0, and `atLineEnd` is not written here.
  return start - 1 > 0 ? Clamp32(start - 1) : 0;
}

std::int32_t CParaList::PositionFromPointInText(CDC* dc, CPara* first, std::int32_t x, std::int32_t y,
                                                CRun** run) const {
  std::int64_t start = 0;
  std::int64_t top = 0;
  bool reached = first == nullptr;
  for (CPara* para : paras_) {
    if (para == first) reached = true;
    if (reached) {
      if (top + para->m_nLayoutHeight > y) {
        const std::int32_t answer = para->PositionFromPointInText(dc, std::max(x, 0), Clamp32(y - top), run);
        // A negative answer means no run was hit and is passed on unchanged; adding `start` could
        // turn it into a valid-looking position.
        return answer < 0 ? answer : Clamp32(start + answer);
      }
      top += para->m_nLayoutHeight;
    }
    start += para->m_nLength;
  }
  return -1;
}

CHotSpot* CParaList::HotSpotFromPoint(CDC* dc, CPara* first, std::int32_t x, std::int32_t y) const {
  std::int64_t top = 0;
  bool reached = first == nullptr;
  for (CPara* para : paras_) {
    if (para == first) reached = true;
    if (!reached) continue;
    if (top + para->m_nLayoutHeight > y) {
      // Here an x of 0 or less finds nothing, unlike the position look-ups, which raise a negative
      // x to 0. m_bHasLinks spares paragraphs without links the search.
      if (para->m_bHasLinks == 0 || x <= 0) return nullptr;
      return para->HotSpotFromPoint(dc, x, Clamp32(y - top));
    }
    top += para->m_nLayoutHeight;
  }
  return nullptr;
}

// True says that a paragraph with links was given the point, not that it found a reference;
// results go through `collector`.
bool CParaList::FindMarginReferences(CPara* first, CPoint point, void* collector, std::int32_t options) const {
  std::int64_t top = 0;
  bool reached = first == nullptr;
  for (CPara* para : paras_) {
    if (para == first) reached = true;
    if (!reached) continue;
    if (top + para->m_nLayoutHeight > point.y) {
      if (para->m_bHasLinks == 0) return false;
      para->FindMarginReferences(CPoint{point.x, Clamp32(point.y - top)}, collector, options);
      return true;
    }
    top += para->m_nLayoutHeight;
  }
  return false;
}

// Both kinds of length are summed together, so the offset is taken in one count and the answer
// given in the other. If the first paragraph has length 10 and index length 8, position 12 asks
// the second for 2 and adds 8 to its answer. A position past the end gives the total index length.
std::int32_t CParaList::NonIndexToIndex(std::int32_t position) const {
  std::int64_t start = 0;
  std::int64_t indexStart = 0;
  for (const CPara* para : paras_) {
    if (position < start + para->m_nLength) {
      return Clamp32(indexStart + para->NonIndexToIndex(Clamp32(position - start)));
    }
    start += para->m_nLength;
    indexStart += para->m_nIndexLength;
  }
  return Clamp32(indexStart);
}

std::int32_t CParaList::IndexToNonIndex(std::int32_t index, bool before) const {
  std::int64_t start = 0;
  std::int64_t indexStart = 0;
  for (const CPara* para : paras_) {
    // A paragraph with index length 0 can never hold the index, so an index on its start goes to
    // the next paragraph that has index positions.
    if (index < indexStart + para->m_nIndexLength) {
      return Clamp32(start + para->IndexToNonIndex(Clamp32(index - indexStart), before));
    }
    start += para->m_nLength;
    indexStart += para->m_nIndexLength;
  }
  return Clamp32(start);
}

std::int32_t CParaList::FindRun(const CRun* run) const {
  std::int64_t start = 0;
  for (const CPara* para : paras_) {
    const std::int32_t answer = para->FindRun(run);
    // -1 is the paragraph's way of saying the run is not there, so it must be tested before
    // `start` is added.
    if (answer != -1) return Clamp32(start + answer);
    start += para->m_nLength;
  }
  return -1;
}

std::int32_t CParaList::FindAnchor(const char* name) const {
  std::int64_t start = 0;
  for (CPara* para : paras_) {
    const std::int32_t answer = para->FindAnchor(name);
    if (answer != -1) return Clamp32(start + answer);
    start += para->m_nLength;
  }
  return -1;
}

std::int32_t CParaList::FindReference(const refs::CExtRef* reference, bool flag) const {
  // -2 with the flag set: no later paragraph, in this pass or the next, is
  // given the reference.
  for (const bool firstPass : {true, false}) {
    // Each pass walks the whole list again and must count from 0. The second begins only when no
    // paragraph found the reference in the first, so a first-pass match further down wins over a
    // second-pass match near the top.
    std::int64_t start = 0;
    for (CPara* para : paras_) {
      const std::int32_t answer = para->FindReference(reference, flag, firstPass);
      if (answer >= 0) return Clamp32(start + answer);
      // The paragraphs that follow are still asked, but with a null reference. Without the flag,
      // -2 is treated like any other miss.
      if (answer == -2 && flag) reference = nullptr;
      start += para->m_nLength;
    }
  }
  return -1;
}

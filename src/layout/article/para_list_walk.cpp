// Range walks, run look-ups and the last paragraph of a paragraph list.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/article/range_functor.h"
#include "layout/style/para_style.h"

bool CParaList::WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                          std::int32_t offset) {
  // The ends may come in either order. An empty range returns true without the functor hearing of
  // it.
  if (end < start) std::swap(start, end);
  if (start == end) return true;
  // A stop here or in a paragraph returns at once, so EndParaList is called only after a walk that
  // ran to its end.
  if (!functor.BeginParaList(this, start, end, offset)) return false;
  std::int64_t p = 0;
  for (CPara* para : paras_) {
    if (p >= end) break;
    if (para == nullptr) continue;
    // Read before the paragraph is walked: `p` advances by this value even if the functor changes
    // the paragraph's length.
    const std::int32_t length = para->m_nLength;
    // The range is cut to the paragraph and made relative to it. With two paragraphs of length 10
    // and the range [5, 12), the first walks [5, 10) and the second [0, 2), with 10 added to the
    // offset.
    const std::int64_t a = std::max<std::int64_t>(0, start - p);
    const std::int64_t b = std::min<std::int64_t>(length, end - p);
    if (a < b && b > 0 && a < length) {
      const auto at = static_cast<std::int32_t>(std::clamp<std::int64_t>(offset + p, INT32_MIN, INT32_MAX));
      if (!para->WalkRange(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), functor, at)) return false;
    }
    p += length;
  }
  return functor.EndParaList(this);
}

void CParaList::GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts,
                       bool indexOnly) const {
  std::int64_t offset = 0;
  for (const CPara* para : paras_) {
    if (para == nullptr) continue;
    // `start` goes to every paragraph unchanged; only the offset moves on. Results from all
    // paragraphs gather in the same two vectors.
    para->GetRun(start, runs, starts, static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, INT32_MIN, INT32_MAX)),
                 false);
    offset += indexOnly ? para->m_nIndexLength : para->m_nLength;
  }
}

CPara* CParaList::GetLastTextPara() const {
  if (paras_.empty() || paras_.back() == nullptr) return nullptr;
  return paras_.back()->GetLastTextPara();
}

bool CParaList::LastParaFlowsOn() const {
  // The first paragraph decides. Without one, or when it has no style, the answer is false.
  if (paras_.empty() || paras_.front() == nullptr || paras_.front()->GetStyle() == nullptr) return false;
  return (paras_.front()->GetStyle()->m_wStyleFlags & CParaStyle::kHeaderStyle) != 0;
}

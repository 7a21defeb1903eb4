// The paragraph list's display options and line-break operations: list
// positions in, the paragraph's answer shifted by the lengths of the
// paragraphs before it out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"

// Each step walks the paragraphs in order, adding up their lengths until it reaches the one that
// holds the position, and asks that one with the position made relative to its start. A step that
// gets -1 there goes on into the neighbouring paragraphs. Expand changes the lengths these walks
// add up, and keeps the stored total in step with them.
void CParaList::ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) const {
  start = end = 0;
  std::int32_t at = 0;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    CPara* para = paras_[i];
    const std::int32_t length = para->m_nLength;
    if (position < at + length || i + 1 == paras_.size()) {
      if (position >= at + length) return;  // past the last paragraph
      std::int32_t s = 0;
      std::int32_t e = 0;
      para->ParseWordBreakSimple(position - at, s, e);
      start = s + at;
      end = e + at;
      return;
    }
    at += length;
  }
}

void CParaList::Expand(const ExpandRequest& request) {
  // The stored total may be anything: the change is added in 64 bits.
  for (CPara* para : paras_) {
    // Only the difference goes into the total: with 50 stored and a paragraph growing from 10 to
    // 12, it becomes 52.
    const std::int64_t before = para->m_nLength;
    para->Expand(request);
    m_nLength = layout_article::Clamp32(m_nLength - before + para->m_nLength);
  }
}

std::int32_t CParaList::GetStartOfNextWordSimple(std::int32_t position) const {
  std::int32_t at = 0;
  std::size_t i = 0;
  while (i < paras_.size() && position >= at + paras_[i]->m_nLength) at += paras_[i++]->m_nLength;
  if (i == paras_.size()) return -1;
  std::int32_t answer = paras_[i]->GetStartOfNextWordSimple(position - at);
  while (answer == -1 && i + 1 < paras_.size()) {
    at += paras_[i++]->m_nLength;
    // Asked with -1 so that a break at the paragraph's own position 0 counts. With lengths 5 and
    // 7, a step from position 4 can so lead to 5.
    answer = paras_[i]->GetStartOfNextWordSimple(-1);
  }
  return answer == -1 ? -1 : answer + at;
}

std::int32_t CParaList::GetStartOfPrevWordSimple(std::int32_t position) const {
  if (paras_.empty()) return -1;
  std::vector<std::int32_t> starts(paras_.size());
  std::int32_t total = 0;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    starts[i] = total;
    total += paras_[i]->m_nLength;
  }
  if (position == -1 || position >= total + 1) position = total + 1;
  std::size_t i = paras_.size() - 1;
  while (i > 0 && starts[i] > position) --i;
  std::int32_t answer = paras_[i]->GetStartOfPrevWordSimple(position - starts[i]);
  while (answer == -1 && i > 0) {
    --i;
    // -1 makes the earlier paragraph search back from its end. The index i moves with it, so the
    // answer is shifted by that paragraph's start.
    answer = paras_[i]->GetStartOfPrevWordSimple(-1);
  }
  return answer == -1 ? -1 : answer + starts[i];
}

// Word look-ups and word steps over a paragraph list: the paragraph holding
// the position answers, and the walk goes on into its neighbours when it has
// no word there. Past the end, the last paragraph is asked with its start
// taken as the sum of all lengths.
#include <cstdint>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"

using layout_article::Clamp32;

namespace {

struct Holder {
  std::size_t index = 0;
  std::int64_t start = 0;
  bool found = false;  // false: past the end
};

Holder FindHolder(const std::vector<CPara*>& paras, std::int32_t position) {
  Holder holder;
  std::int64_t start = 0;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    if (position < start + paras[i]->m_nLength) return Holder{i, start, true};
    start += paras[i]->m_nLength;
  }
  holder.index = paras.empty() ? 0 : paras.size() - 1;
  holder.start = start;
  return holder;
}

}  // namespace

void CParaList::GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) const {
  if (paras_.empty()) {
    start = end = 0;
    return;
  }
  const Holder holder = FindHolder(paras_, position);
  std::int32_t s = 0;
  std::int32_t e = 0;
  paras_[holder.index]->GetWordAt(Clamp32(position - holder.start), s, e, select);
  start = Clamp32(s + holder.start);
  end = Clamp32(e + holder.start);
}

void CParaList::GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) const {
  start = end = -1;
  if (paras_.empty()) return;
  Holder holder = FindHolder(paras_, position);
  std::int32_t s = -1;
  std::int32_t e = -1;
  paras_[holder.index]->GetNextWord(Clamp32(position - holder.start), s, e, text);
  while (s == e && holder.found && holder.index + 1 < paras_.size()) {
    holder.start += paras_[holder.index]->m_nLength;
    ++holder.index;
    paras_[holder.index]->GetNextWord(0, s, e, text);
  }
  start = Clamp32(s + holder.start);
  end = Clamp32(e + holder.start);
}

std::int32_t CParaList::GetStartOfNextWord(std::int32_t position) const {
  if (paras_.empty()) return -1;
  Holder holder = FindHolder(paras_, position);
  CPara* para = paras_[holder.index];
  std::int32_t answer = -1;
  para->GetStartOfNextWord(Clamp32(position - holder.start), answer);
  if (answer >= 0 && answer < para->m_nLength) return Clamp32(answer + holder.start);
  if (!holder.found) return -1;
  for (std::size_t i = holder.index + 1; i < paras_.size(); ++i) {
    holder.start += paras_[i - 1]->m_nLength;
    std::int32_t s = -1;
    std::int32_t e = -1;
    paras_[i]->GetNextWord(-1, s, e, nullptr);
    if (s != e) return Clamp32(s + holder.start);
  }
  return -1;
}

std::int32_t CParaList::GetStartOfPrevWord(std::int32_t position) const {
  if (paras_.empty()) return -1;
  if (position < 0 || position >= m_nLength) position = m_nLength;
  const Holder holder = FindHolder(paras_, position);
  std::int64_t start = holder.start;
  std::int32_t answer = -1;
  if (holder.found) {
    paras_[holder.index]->GetStartOfPrevWord(Clamp32(position - start), answer);
    if (answer != -1) return Clamp32(answer + start);
  } else {
    // The position is the sum of all lengths, as after reading: the last
    // paragraph answers from its end, at its own start.
    CPara* last = paras_.back();
    start -= last->m_nLength;
    last->GetStartOfPrevWord(Clamp32(position - start), answer);
    if (answer != -1) return Clamp32(answer + start);
  }
  for (std::size_t i = holder.index; i-- > 0;) {
    start -= paras_[i]->m_nLength;
    paras_[i]->GetStartOfPrevWord(-1, answer);
    if (answer != -1) return Clamp32(answer + start);
  }
  return -1;
}

std::int32_t CParaList::MoveForwardWords(std::int32_t position, std::int32_t count) const {
  for (std::int32_t i = 0; i < count; ++i) {
    position = GetStartOfNextWord(position);
    if (position < 0 || position >= m_nLength) return m_nLength;
  }
  return position;
}

std::int32_t CParaList::MoveBackWords(std::int32_t position, std::int32_t count) const {
  for (std::int32_t i = 0; i < count; ++i) {
    position = GetStartOfPrevWord(position);
    if (position <= 0) return 0;
  }
  return position;
}

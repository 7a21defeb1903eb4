// Joining paragraph lists end to end and cutting paragraphs away, for a
// window that keeps a run of consecutive articles in one list.
#include <algorithm>
#include <cstdint>

#include "layout/article/para.h"
#include "layout/article/para_list.h"

bool CParaList::TakeParas(CParaList& from, bool atFront) {
  if (&from == this || from.paras_.empty()) return true;
  // One mark says for every paragraph whether the list frees it: lists that
  // differ can only join when this one is empty, and it then takes over
  // `from`'s mark. Else an owned paragraph would leak or a borrowed one be
  // freed twice.
  if (from.m_bOwnsParas != m_bOwnsParas) {
    if (!paras_.empty()) return false;
    m_bOwnsParas = from.m_bOwnsParas;
  }
  paras_.insert(atFront ? paras_.begin() : paras_.end(), from.paras_.begin(), from.paras_.end());
  from.paras_.clear();
  from.m_nLength = 0;
  return true;
}

void CParaList::DeleteParas(std::size_t first, std::size_t count) {
  first = std::min(first, paras_.size());
  count = std::min(count, paras_.size() - first);
  const auto begin = paras_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  if (m_bOwnsParas) {
    for (auto it = begin; it != end; ++it) delete *it;
  }
  paras_.erase(begin, end);
}

std::size_t CParaList::IndexOf(const CPara* para) const {
  return static_cast<std::size_t>(std::find(paras_.begin(), paras_.end(), para) - paras_.begin());
}

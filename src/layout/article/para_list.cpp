/*
 * Builds a paragraph list from a file record or as a stretch of another list, and keeps its totals
 * in step as paragraphs and runs are added. The list holds raw pointers, and one ownership mark
 * decides for all of them whether emptying the list deletes them. Zoom and the float-pass setting
 * are stored here and also passed down to the paragraphs, while the width and marks are gathered
 * up from them. A sub-list that shares paragraphs must not outlive them.
 */
#include "layout/article/para_list.h"

#include <algorithm>
#include <utility>

#include "files/input/read_values.h"
#include "layout/article/clamp32.h"
#include "layout/article/para.h"
#include "layout/runs/run.h"

CParaList::CParaList(input::File& file, CFormatList* formats, CParaStyleTable* styles, ITitle* title,
                     CFEdit* window, std::uint16_t loadOptions)
    : m_pFormats(formats), m_pStyles(styles) {
  // A constructor that throws never gets its destructor run, and the vector would free only its
  // pointers. The handler therefore deletes the paragraphs read so far before passing the
  // exception on.
  try {
    input::ReadValue<std::uint16_t>(file);  // overwritten by the count
    const auto count = input::ReadValue<std::uint16_t>(file);
    m_wStored = input::ReadValue<std::uint16_t>(file);
    m_nLength = m_nIndexLength = static_cast<std::int32_t>(input::ReadValue<std::uint32_t>(file));
    // Every entry takes at least its kind.
    input::CheckItemCount(file, count, sizeof(std::uint16_t));
    // Reserving happens only after the count has been checked against the file. It also means
    // push_back below never has to allocate, so a pointer just released cannot be lost to an
    // exception.
    paras_.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
      // An entry that yields no paragraph uses up its turn but gets no slot, so GetCount() can be
      // lower than the count in the record.
      if (std::unique_ptr<CPara> para = CreatePara(file, styles, formats, title, window, loadOptions)) {
        paras_.push_back(para.release());
      }
    }
  } catch (...) {
    RemoveAll();
    throw;
  }
}

CParaList::CParaList(const CParaList& source, const CPara* first, const CPara* end, bool shared)
    : m_wStored(source.m_wStored),
      m_nZoom(source.m_nZoom),
      m_bSkipFloatPass(true),
      m_pFormats(source.m_pFormats),
      m_pStyles(source.m_pStyles),
      m_bOwnsParas(!shared) {
  // With a null `first`, copying starts at once. A `first` that is not in the source leaves the
  // new list empty.
  bool taking = first == nullptr;
  for (CPara* para : source.paras_) {
    if (para == nullptr) continue;
    // `end` is tested before `first`, so passing the same paragraph for both gives an empty list.
    if (para == end) break;
    if (para == first) taking = true;
    if (!taking) continue;
    paras_.push_back(para);
    m_nLength += para->m_nLength;
    m_nIndexLength += para->m_nIndexLength;
  }
}

CParaList::~CParaList() { RemoveAll(); }

void CParaList::Append(std::unique_ptr<CPara> para) {
  if (para == nullptr) return;
  // Both lengths are read while `para` still holds the paragraph; after release() the pointer is
  // null.
  m_nLength = layout_article::Clamp32(std::int64_t{m_nLength} + para->m_nLength);
  m_nIndexLength = layout_article::Clamp32(std::int64_t{m_nIndexLength} + para->m_nIndexLength);
  paras_.push_back(para.release());
}

void CParaList::RemoveAll() {
  // A sub-list made as shared only forgets its pointers here, since another list still uses the
  // paragraphs.
  if (m_bOwnsParas) {
    for (CPara* para : paras_) delete para;
  }
  paras_.clear();
  m_nLength = 0;
}

void CParaList::SetSkipFloatPass(bool skip) {
  m_bSkipFloatPass = skip;
  for (CPara* para : paras_) para->SetSkipFloatPass(skip);
}

void CParaList::SetZoom(std::int32_t zoom) {
  m_nZoom = zoom;
  for (CPara* para : paras_) para->SetZoom(zoom);
}

// Starts from cleared values, so a mark disappears once no paragraph carries it any more.
// m_nMaxWidth ends up as the largest of the paragraphs' minimum widths.
void CParaList::RecalcFlags() {
  m_bHasEmbedded = false;
  m_nMaxWidth = 0;
  m_bMarkup6 = false;
  m_bMarkup7 = false;
  for (const CPara* para : paras_) {
    m_nMaxWidth = std::max(m_nMaxWidth, para->m_nMinWidth);
    m_bHasEmbedded = m_bHasEmbedded || para->m_bHasEmbedded != 0;
    m_bMarkup6 = m_bMarkup6 || para->m_bDirtyA != 0;
    m_bMarkup7 = m_bMarkup7 || para->m_bDirtyB != 0;
  }
}

void CParaList::PrependRun(std::unique_ptr<CRun> run) {
  if (paras_.empty() || run == nullptr) return;
  // Counted before the move, because `run` is null once AddRun has taken it.
  const std::int32_t positions = run->GetPositionCount();
  paras_.front()->AddRun(-1, std::move(run), true);
  m_nLength += positions;
}

void CParaList::AppendRun(std::unique_ptr<CRun> run) {
  if (paras_.empty() || run == nullptr) return;
  const std::int32_t positions = run->GetPositionCount();
  CPara* last = paras_.back();
  // The index names the run after which the new one goes: with three runs it is 2, and with none
  // it is -1, the same value PrependRun passes.
  last->AddRun(static_cast<std::ptrdiff_t>(last->GetRunCount()) - 1, std::move(run), true);
  m_nLength += positions;
}

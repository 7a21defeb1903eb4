/*
 * Brings the k-th positioned tab of the cells in a table row to one height and one x. The finder
 * walks a cell's laid-out lines, adding up heights and run widths; the aligner compares the cells'
 * answers, puts extra runs around the references and lays the changed cells out again. The search
 * starts afresh for each k, because the runs put in for one reference move those after it.
 */
#include "layout/article/margin_reference.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "layout/article/clamp32.h"
#include "layout/article/html_table_para.h"
#include "layout/article/line.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/runs/char_run.h"
#include "layout/runs/tab_run.h"

using layout_article::Clamp32;

namespace {

// State bits the runs put in for alignment carry: not indexed, and (for the
// spacer) a line height of their own; paragraph layout keeps such runs only
// while the paragraph's layout flag is clear.
constexpr std::uint16_t kAlignmentRunState = CRun::kNotIndexed | CRun::kBreakHeight;
constexpr char16_t kZeroWidthSpace[] = u"\u200B";

// Inserts a run after place `after` (-1: first), counting its positions, and
// drops what the paragraph measured of its words.
void InsertCounted(CPara& para, std::ptrdiff_t after, std::unique_ptr<CRun> run) {
  para.AddRun(after, std::move(run), true);
  para.ResetBreakInfo();
}

// The first text run at or after place `from`; null when none follows.
CCharRun* FirstTextRun(const CPara& para, std::size_t from) {
  for (std::size_t i = from; i < para.GetRunCount(); ++i) {
    CRun* run = para.GetRun(i);
    if (run->GetObjectType() == MFCObjectType::CharRun) return static_cast<CCharRun*>(run);
  }
  return nullptr;
}

// Lays the paragraphs out again at their widths, keeping the runs alignment
// put in.
void LayOutAgain(CParaList& list, CDC* dc) {
  for (CPara* para : list.GetParas()) {
    para->m_bRemoveTransient = 0;
    para->Layout(dc, para->m_nLayoutWidth);
    // Set to 1 whatever it held before, so a later ordinary layout may drop the alignment runs
    // again.
    para->m_bRemoveTransient = 1;
  }
}

}  // namespace

bool IsMarginReference(const CRun& run) {
  return run.GetObjectType() == MFCObjectType::TabRun &&
         static_cast<const CTabRun&>(run).GetTabKind() == CTabRun::kPositionedTab;
}

std::int32_t CountMarginReferences(const CParaList& list) {
  std::int64_t count = 0;
  for (const CPara* para : list.GetParas()) {
    for (const auto& run : para->GetRuns()) {
      if (IsMarginReference(*run)) ++count;
    }
  }
  return Clamp32(count);
}

MarginReference FindMarginReference(CParaList& list, std::int32_t k) {
  MarginReference pending;
  bool remembered = false;
  std::int64_t seen = 0;
  std::int64_t y = 0;
  std::int32_t lineNumber = 0;
  for (CPara* para : list.GetParas()) {
    const CLineList& lines = para->GetLines();
    for (std::size_t l = 0; l < lines.GetCount(); ++l) {
      const CLine& line = lines.GetAt(l);
      if (line.GetFullHeight() > 0) y += line.GetFullHeight();
      ++lineNumber;
      std::int64_t x = 0;
      // The end place can be kNoRun, the largest size_t, so it is cut to the run count.
      const std::size_t end = std::min(line.m_posEndRun, para->GetRunCount());
      for (std::size_t i = line.m_posFirstRun; i < end; ++i) {
        // The reference is answered once the walk takes a run after it.
        if (remembered) return pending;
        CRun* run = para->GetRun(i);
        // The count moves on only for margin references, as the left test fails first for other
        // runs; k = 1 matches the second one.
        if (IsMarginReference(*run) && seen++ == k) {
          pending.list = &list;
          pending.para = para;
          pending.run = run;
          pending.line = &line;
          pending.position = i;
          pending.y = Clamp32(y);
          pending.lineNumber = lineNumber;
          pending.x = Clamp32(x);
          pending.found = true;
          remembered = true;
        }
        x += run->GetWidth();
      }
    }
  }
  return MarginReference{};
}

void CHtmlTablePara::AlignMarginReferences(Row& row, CDC* dc) {
  const std::int32_t count = row.minMarginRefs;
  std::vector<Cell*> cells;
  for (Cell& cell : row.cells) {
    if (cell.marginRefCount != 0 && cell.content != nullptr) cells.push_back(&cell);
  }
  std::vector<MarginReference> found(cells.size());
  for (std::int32_t k = 0; k < count; ++k) {
    for (std::size_t i = 0; i < cells.size(); ++i) found[i] = FindMarginReference(*cells[i]->content, k);

    // Only references at the greatest y compete for x. With (y 40, x 100), (60, 30) and (60, 50)
    // the result is 60 and 50, and the x of 100 plays no part.
    std::int32_t maxY = 0;
    std::int32_t maxX = -1;
    for (const MarginReference& reference : found) {
      if (reference.y > maxY || (reference.y == maxY && reference.x > maxX)) {
        maxY = reference.y;
        maxX = reference.x;
      }
    }
    for (const MarginReference& reference : found) {
      if (reference.found && reference.y == maxY && reference.x == maxX) {
        static_cast<CTabRun*>(reference.run)->SetAligned(true);
      }
    }

    for (std::size_t i = 0; i < cells.size(); ++i) {
      const MarginReference& reference = found[i];
      // A cell without a k-th reference has no later one either, so the whole alignment ends here.
      if (!reference.found) return;
      CPara& para = *reference.para;
      CRun& run = *reference.run;
      std::size_t at = reference.position;
      const auto state = static_cast<std::uint16_t>(run.GetState() | kAlignmentRunState);
      // With maxY 60 and y 40 the spacer is 20 high. Put in after place at - 1, it takes the
      // reference's place, so at moves up by one to point to the reference again.
      if (reference.y < maxY) {
        auto spacer = std::make_unique<CRun>();
        spacer->SetLineBreak(true);
        spacer->SetState(state);
        spacer->SetHeight(maxY - reference.y);
        InsertCounted(para, static_cast<std::ptrdiff_t>(at) - 1, std::move(spacer));
        ++at;
      }
      if (maxX != -1) static_cast<CTabRun&>(run).SetTabTarget(maxX);
      // Looked up before the zero-width run goes in, so the format comes from text that was
      // already there.
      CCharRun* text = FirstTextRun(para, at);
      auto zeroWidth = std::make_unique<CCharRun>(CLString(kZeroWidthSpace), text != nullptr ? text->GetFormat() : nullptr,
                                                  run.GetFlags(), state, run.GetFields());
      InsertCounted(para, static_cast<std::ptrdiff_t>(at), std::move(zeroWidth));
      // The next round measures the lines, so they must already include the runs just put in.
      LayOutAgain(*cells[i]->content, dc);
    }
  }
}

/*
 * Lets a list of child paragraphs answer as one paragraph. Positions and heights run on from child
 * to child, so a typical method finds the child concerned, takes off what the children before it
 * cover, asks the child in its own coordinates and adds that start back to the answer. A few
 * templates do the walking: finding a holder, taking the first or last answer, searching across
 * children and splitting a range. The length, index length and height members are totals over the
 * children, and methods that change children have to keep them in step.
 */
#include "layout/article/mini_para_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/log/log.h"
#include "files/input/file.h"
#include "files/input/read_values.h"
#include "files/io/exceptions.h"
#include "layout/article/clamp32.h"
#include "layout/article/expand_request.h"
#include "layout/article/range_functor.h"
#include "layout/nesting/draw_nesting.h"
#include "layout/runs/article_record_error.h"
#include "layout/runs/end_of_paragraph_run.h"
#include "layout/winsys/dc.h"

using layout_article::Clamp32;

namespace {

// The fewest bytes a child's record takes: seven u16 header fields.
constexpr std::size_t kSmallestChildRecord = 7 * sizeof(std::uint16_t);
// Text alignment of drawing, as the paragraph list sets it.
constexpr std::uint32_t kListTextAlign = 66;

}  // namespace

// The positions of the list are those of its children, so it starts with no runs and zero lengths,
// whatever the base constructor set up.
CMiniParaList::CMiniParaList(CFormatList* formats) : CPara(formats) {
  m_runs.clear();
  m_nLength = m_nIndexLength = 0;
}

// Reading order matters: the base class takes its own part of the record first, then come two
// 16-bit values, then the children one after another from the same file.
CMiniParaList::CMiniParaList(input::File& file, CParaStyleTable* styles, CFormatList* formats, ITitle* title,
                             CFEdit* window, std::uint16_t state)
    : CPara(file, styles, formats, title, window, state) {
  input::ReadValue<std::uint16_t>(file);  // overwritten by the count
  const auto count = input::ReadValue<std::uint16_t>(file);
  try {
    // Checked before the reserve, so a count the record cannot hold costs no memory. A count of
    // 100 needs at least 1400 bytes. Only this check is inside the try; an overrun while a child
    // is read leaves as it is.
    input::CheckItemCount(file, count, kSmallestChildRecord);
  } catch (const io::OverrunError&) {
    throw ArticleRecordError("cell list of " + std::to_string(count) + " paragraphs longer than its record");
  }
  children_.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    // The end run goes after the child's last run, or first when it has none (count 0 gives place
    // -1). It is counted, so the totals below must be summed after this loop.
    auto child = std::make_unique<CPara>(file, styles, formats, title, window, state);
    child->AddRun(static_cast<std::ptrdiff_t>(child->GetRunCount()) - 1, std::make_unique<CEndOfParagraphRun>(),
                  true);
    children_.push_back(std::move(child));
  }
  // The children's totals replace the stored ones.
  std::int64_t length = 0;
  std::int64_t indexLength = 0;
  for (const auto& child : children_) {
    length += child->m_nLength;
    indexLength += child->m_nIndexLength;
  }
  m_nLength = Clamp32(length);
  m_nIndexLength = Clamp32(indexLength);
  m_nZoom = 100;
  m_bSkipFloatPass = 0;
}

CMiniParaList::~CMiniParaList() { children_.clear(); }

// The lengths are read before the move, which leaves child empty. The layout height is not touched
// here; the next layout sums it.
void CMiniParaList::AddChild(std::unique_ptr<CPara> child) {
  if (child == nullptr) return;
  m_nLength = Clamp32(std::int64_t{m_nLength} + child->m_nLength);
  m_nIndexLength = Clamp32(std::int64_t{m_nIndexLength} + child->m_nIndexLength);
  children_.push_back(std::move(child));
}

// Walks the children with running totals and stops at the first whose end position or bottom edge
// satisfies the test. When none does, child is null while start and top hold the totals of the
// whole list, which holderOf relies on.
template <typename Reaches>
CMiniParaList::Holder CMiniParaList::firstReaching(Reaches reaches) const {
  Holder holder;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    CPara* child = children_[i].get();
    if (reaches(holder.start + child->m_nLength, holder.top + child->m_nLayoutHeight)) {
      holder.child = child;
      holder.index = i;
      return holder;
    }
    holder.start += child->m_nLength;
    holder.top += child->m_nLayoutHeight;
  }
  holder.child = nullptr;
  return holder;
}

// With children of length 5, 8 and 4, position 4 belongs to the first child and position 5 to the
// second, whose start is 5. Position 17 or more gives the third child with start 17, the total.
// The child is null only for an empty list.
CMiniParaList::Holder CMiniParaList::holderOf(std::int32_t position) const {
  Holder holder = firstReaching([&](std::int64_t end, std::int64_t) { return end > position; });
  if (holder.child == nullptr && !children_.empty()) {
    // Past the end: the last child, at the total length and height.
    holder.child = children_.back().get();
    holder.index = children_.size() - 1;
  }
  return holder;
}

// A point below the last child has no holder, unlike a position past the end; the totals are then
// dropped too. With heights 30 and 50, y 30 falls in the second child at top 30, and y 80 in none.
CMiniParaList::Holder CMiniParaList::holderOfY(std::int32_t y) const {
  const Holder holder = firstReaching([&](std::int64_t, std::int64_t bottom) { return bottom > y; });
  return holder.child != nullptr ? holder : Holder{};
}

// Only -1 counts as not found. The first child with another answer wins, and its answer is moved
// by the lengths of the children before it.
template <typename Ask>
std::int32_t CMiniParaList::firstFound(Ask ask) const {
  std::int64_t s = 0;
  for (const auto& child : children_) {
    const std::int32_t a = ask(*child);
    if (a != -1) return Clamp32(s + a);
    s += child->m_nLength;
  }
  return -1;
}

// Here 0 means no answer, and the last child that gives another value wins; the value is returned
// without a shift. For position 7 over lengths 5 and 8, the first child is asked at 7, beyond its
// end, and the second at 2, where the walk stops.
template <typename Ask>
std::int32_t CMiniParaList::lastNonZeroUpTo(std::int32_t position, Ask ask) {
  std::int32_t answer = 0;
  std::int64_t s = 0;
  for (const auto& child : children_) {
    const std::int32_t a = ask(*child, Clamp32(position - s));
    if (a != 0) answer = a;
    s += child->m_nLength;
    if (s > position) break;
  }
  return answer;
}

// Starts in the child that holds the position and goes on to later children while the answer is
// -1. Those are asked at -1, ahead of their first position, so a match at their position 0 still
// counts. With lengths 5, 8 and 4, position 7 asks the second child at 2; if that fails, an answer
// of 0 from the third gives 13.
template <typename Ask>
std::int32_t CMiniParaList::askForward(std::int32_t position, Ask ask) const {
  std::int64_t s = 0;
  std::size_t i = 0;
  while (i < children_.size() && s + children_[i]->m_nLength <= position) s += children_[i++]->m_nLength;
  if (i == children_.size()) return -1;
  std::int32_t answer = ask(*children_[i], Clamp32(position - s));
  while (answer == -1 && i + 1 < children_.size()) {
    s += children_[i++]->m_nLength;
    answer = ask(*children_[i], -1);
  }
  return answer == -1 ? -1 : Clamp32(s + answer);
}

// Steps back from the end to the last child starting at or before the position, so a position
// equal to the total lands in the last child at its full length. Earlier children are asked at -1,
// which the backward searches here take as the end.
template <typename Ask>
std::int32_t CMiniParaList::askBackward(std::int32_t position, Ask ask) const {
  if (children_.empty()) return -1;
  std::int64_t s = 0;
  for (const auto& child : children_) s += child->m_nLength;
  std::size_t i = children_.size();
  do {
    --i;
    s -= children_[i]->m_nLength;
  } while (s > position && i > 0);
  // Only a negative position gets here, so callers turn the values that mean the end into the
  // length first.
  if (s > position) return -1;
  std::int32_t answer = ask(*children_[i], Clamp32(position - s));
  while (answer == -1 && i > 0) {
    --i;
    s -= children_[i]->m_nLength;
    answer = ask(*children_[i], -1);
  }
  return answer == -1 ? -1 : Clamp32(s + answer);
}

void CMiniParaList::sumChildren() {
  std::int64_t height = 0;
  std::int64_t length = 0;
  std::int64_t indexLength = 0;
  for (const auto& child : children_) {
    height += child->m_nLayoutHeight;
    length += child->m_nLength;
    indexLength += child->m_nIndexLength;
    // The flag is only ever raised here; a child losing its links does not clear it.
    if (child->m_bHasLinks != 0) m_bHasLinks = 1;
  }
  m_nLayoutHeight = Clamp32(height);
  m_nLength = Clamp32(length);
  m_nIndexLength = Clamp32(indexLength);
}

// Splits a range over the children, each part in the child's own positions. Range 3 to 15 over
// lengths 5, 8 and 4 gives 3 to 5, 0 to 8 and 0 to 2. A reversed range is swapped and an empty one
// calls nothing, yet a child of length 0 inside the range is called with 0 and 0, so a callback
// that cannot take an empty part has to test for it.
template <typename Call>
void CMiniParaList::forRange(std::int32_t start, std::int32_t end, bool index, Call call) {
  if (end < start) std::swap(start, end);
  if (start == end) return;
  std::int64_t s = 0;
  for (const auto& child : children_) {
    if (s >= end) break;
    CPara& para = *child;
    const std::int32_t length = index ? para.m_nIndexLength : para.m_nLength;
    if (s >= start && s + length <= end) {
      call(para, 0, length);
    } else if (s + length > start) {
      call(para, Clamp32(std::max<std::int64_t>(start - s, 0)), Clamp32(std::min<std::int64_t>(length, end - s)));
    }
    // The call can change the child's length.
    s += index ? para.m_nIndexLength : para.m_nLength;
  }
}

void CMiniParaList::CalcRunWidths(CDC* dc) {
  for (const auto& child : children_) child->CalcRunWidths(dc);
  sumChildren();
}

// Stacks the children at the full width. The totals are cleared first and summed again only when
// each child is laid out, since layout can change lengths as well as heights. The children's own
// answers are not looked at.
bool CMiniParaList::Layout(CDC* dc, std::int32_t width) {
  m_nMinWidth = 0;
  m_nLayoutHeight = 0;
  m_nLength = 0;
  m_nIndexLength = 0;
  m_nLayoutWidth = width;
  for (const auto& child : children_) {
    child->PrepareLayout(dc, width);
    child->Layout(dc, width);
  }
  sumChildren();
  return true;
}

bool CMiniParaList::Draw(CDC* dc, std::int32_t x, std::int32_t y, std::int32_t skip, const CRect* clip) {
  // Drawn on its own, the cell list makes the record and frees it after.
  const bool ownRecord = m_pDrawNesting == nullptr;
  // Takes the address of the pointer so that a record can be made when there is none; the children
  // then share it through their own pointers.
  CDrawNesting::EnterMiniList(this, &m_pDrawNesting);
  if (dc != nullptr) {
    dc->SetTextAlign(kListTextAlign);
    dc->SetViewportOrg(CPoint{0, 0});
  }
  m_nDrawX = x;
  m_nDrawY = y;
  bool answer = true;
  std::int64_t top = y;
  for (const auto& child : children_) {
    child->m_pDrawNesting = m_pDrawNesting;
    answer = child->Draw(dc, x, Clamp32(top), skip, clip);
    // Leaves the loop rather than the method, so the nesting entered above is still left below.
    if (!answer) break;
    // The skip cuts only the first child. With y 100, skip 20 and a first child 50 high, the
    // second is drawn at 130 with skip 0.
    top += std::int64_t{child->m_nLayoutHeight} - skip;
    skip = 0;
  }
  CDrawNesting::LeaveMiniList(this, &m_pDrawNesting);
  if (ownRecord && m_pDrawNesting != nullptr) {
    const CDrawNesting& r = *m_pDrawNesting;
    // The record goes only when no outer or inner level is still noted in it. The children hold
    // copies of the pointer, which must be cleared along with it or they would point to freed
    // memory.
    if (r.window == nullptr && r.paraList == nullptr && r.table == nullptr && r.paragraph == nullptr &&
        r.htmlTable == nullptr) {
      delete m_pDrawNesting;
      m_pDrawNesting = nullptr;
      for (const auto& child : children_) child->m_pDrawNesting = nullptr;
    }
  }
  return answer;
}

// Only y needs moving, as the children are stacked and share the same left edge. An empty list
// gives the origin and leaves height unwritten.
CPoint CMiniParaList::PointFromPosition(CDC* dc, std::int32_t position, std::int32_t* height, bool end) {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return CPoint{0, 0};
  CPoint point = holder.child->PointFromPosition(dc, Clamp32(position - holder.start), height, end);
  point.y = Clamp32(point.y + holder.top);
  return point;
}

std::int32_t CMiniParaList::PositionFromPoint(CDC* dc, std::int32_t x, std::int32_t y, bool* inside) {
  const Holder holder = holderOfY(y);
  if (holder.child == nullptr) return 0;
  return Clamp32(holder.start + holder.child->PositionFromPoint(dc, x, Clamp32(y - holder.top), inside));
}

std::int32_t CMiniParaList::PositionFromPointInText(CDC* dc, std::int32_t x, std::int32_t y, CRun** run) {
  const Holder holder = holderOfY(y);
  if (holder.child == nullptr) return -1;
  const std::int32_t answer = holder.child->PositionFromPointInText(dc, x, Clamp32(y - holder.top), run);
  // A negative answer is a code, not a position, so it goes back without the shift.
  return answer < 0 ? answer : Clamp32(holder.start + answer);
}

std::int32_t CMiniParaList::LineEnd(std::int32_t position, const CLine* line) const {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return 0;
  return Clamp32(holder.start + holder.child->LineEnd(Clamp32(position - holder.start), line));
}

std::int32_t CMiniParaList::LineStart(std::int32_t position, const CLine* line) const {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return 0;
  return Clamp32(holder.start + holder.child->LineStart(Clamp32(position - holder.start), line));
}

void CMiniParaList::Invert(CDC* dc, std::int32_t start, std::int32_t end, const CRect* clip, bool index) {
  forRange(start, end, index, [&](CPara& child, std::int32_t a, std::int32_t b) {
    child.Invert(dc, a, b, clip, false);
  });
}

CHotSpot* CMiniParaList::HotSpotFromPoint(CDC* dc, std::int32_t x, std::int32_t y) {
  const Holder holder = holderOfY(y);
  if (holder.child == nullptr) return nullptr;
  return holder.child->HotSpotFromPoint(dc, x, Clamp32(y - holder.top));
}

// The answer is 1 whether or not a child lies at the point; what the child returns is dropped.
std::int32_t CMiniParaList::FindMarginReferences(CPoint point, void* collector, std::int32_t options) {
  const Holder holder = holderOfY(point.y);
  if (holder.child != nullptr) {
    holder.child->FindMarginReferences(CPoint{point.x, Clamp32(point.y - holder.top)}, collector, options);
  }
  return 1;
}

std::int32_t CMiniParaList::ScanToPosition(std::int32_t position) {
  return lastNonZeroUpTo(position, [](CPara& child, std::int32_t p) { return child.ScanToPosition(p); });
}

std::int32_t CMiniParaList::ScanToPositionB(std::int32_t position) {
  return lastNonZeroUpTo(position, [](CPara& child, std::int32_t p) { return child.ScanToPositionB(p); });
}

std::int32_t CMiniParaList::FindRun(const CRun* run) const {
  return firstFound([&](CPara& child) { return child.FindRun(run); });
}

std::int32_t CMiniParaList::FindAnchor(const char* name) {
  return firstFound([&](CPara& child) { return child.FindAnchor(name); });
}

std::int32_t CMiniParaList::FindValue(std::int32_t value) {
  return firstFound([&](CPara& child) { return child.FindValue(value); });
}

// Children are asked from the front and a later match replaces an earlier one, so the match
// nearest the position wins. Children wholly before the position are asked at a place beyond their
// end, and the walk stops after the one that holds it.
std::int32_t CMiniParaList::FindValueBackward(std::int32_t value, std::int32_t position, bool flag) {
  std::int32_t answer = -1;
  std::int64_t s = 0;
  for (const auto& child : children_) {
    const std::int32_t a = child->FindValueBackward(value, Clamp32(position - s), flag);
    if (a != -1) answer = Clamp32(s + a);
    s += child->m_nLength;
    if (s > position) break;
  }
  return answer;
}

std::int32_t CMiniParaList::FindValueForward(std::int32_t value, std::int32_t position, bool flag) {
  std::int64_t s = 0;
  for (const auto& child : children_) {
    const std::int64_t end = s + child->m_nLength;
    // A child ending exactly at the position is asked too. With lengths 5 and 8 and position 5,
    // the first is asked at 5 and then the second at 0; from position 3 the second is asked at -2.
    if (end >= position) {
      const std::int32_t a = child->FindValueForward(value, Clamp32(position - s), flag);
      if (a != -1) return Clamp32(s + a);
    }
    s = end;
  }
  return -1;
}

std::int32_t CMiniParaList::FindReference(const refs::CExtRef* reference, bool flag, bool firstPass) {
  std::int64_t s = 0;
  for (const auto& child : children_) {
    const std::int32_t a = child->FindReference(reference, flag, firstPass);
    if (a >= 0) return Clamp32(s + a);
    // With flag set, an answer of -2 makes the later children search with a null reference. The -2
    // itself is not passed on: without a match the list answers -1.
    if (a == -2 && flag) reference = nullptr;
    s += child->m_nLength;
  }
  return -1;
}

// An answer from a child that starts before first stands until a later child replaces it; one from
// a child at or after first ends the walk. With lengths 5, 8 and 4, first 7 and second 15, the
// children are asked for 7 to 15, 2 to 10 and -6 to 2. The out value is set to 0 once the walk
// reaches first.
std::int32_t CMiniParaList::TestRange(std::int32_t first, std::int32_t second, std::uint8_t* out) {
  std::int32_t answer = 0;
  std::int64_t s = 0;
  for (const auto& child : children_) {
    const std::int32_t a = child->TestRange(Clamp32(first - s), Clamp32(second - s), out);
    if (a != 0) {
      answer = a;
      if (s >= first) {
        if (out != nullptr) *out = 0;
        break;
      }
    }
    s += child->m_nLength;
    if (s >= first && out != nullptr) *out = 0;
    if (s >= second) break;
  }
  return answer;
}

// Children before the position are called as well, with a place beyond their end; those after its
// holder are not. Position 7 over lengths 5, 8 and 4 calls the first with 7 and the second with 2.
void CMiniParaList::SetAtPosition(std::int32_t position, std::int32_t value) {
  std::int64_t s = 0;
  for (const auto& child : children_) {
    child->SetAtPosition(Clamp32(position - s), value);
    s += child->m_nLength;
    if (s > position) break;
  }
}

// The offset is where the list itself starts for the caller: with offset 100 and lengths 5 and 8
// the children get 100 and 105.
void CMiniParaList::VisitAll(std::int32_t a, std::int32_t b, std::int32_t offset) {
  std::int64_t s = offset;
  for (const auto& child : children_) {
    child->VisitAll(a, b, Clamp32(s));
    s += child->m_nLength;
  }
}

void CMiniParaList::NotifyAll(std::int32_t a, std::int32_t b) {
  for (const auto& child : children_) child->NotifyAll(a, b);
}

std::int32_t CMiniParaList::InsertAtIndex(CDC* dc, std::int32_t index, std::int32_t value) {
  const Holder holder = holderOf(IndexToNonIndex(index, false));
  if (holder.child == nullptr) return 0;
  std::int64_t indexStart = 0;
  // The holder's start counts all positions, while the child expects an index, so the index
  // lengths before it are summed separately.
  for (std::size_t i = 0; i < holder.index; ++i) indexStart += children_[i]->m_nIndexLength;
  const std::int32_t answer = holder.child->InsertAtIndex(dc, Clamp32(index - indexStart), value);
  // A refusal (-1) inserted nothing and must not shorten the list.
  if (answer > 0) m_nLength = Clamp32(std::int64_t{m_nLength} + answer);
  return answer;
}

// The child writes start and end in its own positions and both are then moved in place. With no
// children they keep the caller's values, as in the three methods that follow.
void CMiniParaList::FindWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return;
  holder.child->FindWordAt(Clamp32(position - holder.start), start, end);
  start = Clamp32(start + holder.start);
  end = Clamp32(end + holder.start);
}

bool CMiniParaList::GetWordAt(std::int32_t position, std::int32_t& start, std::int32_t& end, bool select) {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return false;
  const bool answer = holder.child->GetWordAt(Clamp32(position - holder.start), start, end, select);
  start = Clamp32(start + holder.start);
  end = Clamp32(end + holder.start);
  return answer;
}

void CMiniParaList::GetNextWord(std::int32_t position, std::int32_t& start, std::int32_t& end, CLString* text) {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return;
  holder.child->GetNextWord(Clamp32(position - holder.start), start, end, text);
  start = Clamp32(start + holder.start);
  end = Clamp32(end + holder.start);
}

void CMiniParaList::GetPrevWord(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  const Holder holder = holderOf(position);
  if (holder.child == nullptr) return;
  holder.child->GetPrevWord(Clamp32(position - holder.start), start, end);
  start = Clamp32(start + holder.start);
  end = Clamp32(end + holder.start);
}

void CMiniParaList::GetStartOfNextWord(std::int32_t position, std::int32_t& start) {
  start = -1;
  Holder holder = holderOf(position);
  if (holder.child == nullptr) return;
  std::int32_t answer = -1;
  children_[holder.index]->GetStartOfNextWord(Clamp32(position - holder.start), answer);
  // Later children are asked at -1 so that a word at their very start is found; holder.start has
  // to move on with the index for the sum below.
  while (answer == -1 && holder.index + 1 < children_.size()) {
    holder.start += children_[holder.index]->m_nLength;
    ++holder.index;
    children_[holder.index]->GetStartOfNextWord(-1, answer);
  }
  if (answer == -1) return;
  // Capped at the list's length, so the result never points past the end.
  start = Clamp32(std::min<std::int64_t>(holder.start + answer, m_nLength));
}

void CMiniParaList::GetStartOfPrevWord(std::int32_t position, std::int32_t& start) {
  // Both -1 and a position past the end mean the end of the list, which askBackward places in the
  // last child.
  if (position == -1 || position >= m_nLength) position = m_nLength;
  start = askBackward(position, [](CPara& child, std::int32_t p) {
    std::int32_t answer = -1;
    child.GetStartOfPrevWord(p, answer);
    return answer;
  });
}

// Both results stay 0 when no child holds the position. The child fills locals, so the caller's
// values are written only after the shift.
void CMiniParaList::ParseWordBreakSimple(std::int32_t position, std::int32_t& start, std::int32_t& end) {
  start = end = 0;
  std::int64_t s = 0;
  for (const auto& child : children_) {
    if (s + child->m_nLength > position) {
      std::int32_t a = 0;
      std::int32_t b = 0;
      child->ParseWordBreakSimple(Clamp32(position - s), a, b);
      start = Clamp32(s + a);
      end = Clamp32(s + b);
      return;
    }
    s += child->m_nLength;
  }
}

std::int32_t CMiniParaList::GetStartOfNextWordSimple(std::int32_t position) {
  return askForward(position, [](CPara& child, std::int32_t p) { return child.GetStartOfNextWordSimple(p); });
}

std::int32_t CMiniParaList::GetStartOfPrevWordSimple(std::int32_t position) {
  if (position < 0 || position >= m_nLength) position = m_nLength;
  return askBackward(position, [](CPara& child, std::int32_t p) { return child.GetStartOfPrevWordSimple(p); });
}

void CMiniParaList::Expand(const ExpandRequest& request) {
  if (request.options == 0) return;
  for (const auto& child : children_) {
    // The child's old lengths are taken out before it expands and its new ones put back after.
    // With a total of 17, a child growing from 8 to 11 gives 9 + 11 = 20, and the totals are right
    // again before the next child's turn.
    std::int64_t length = std::int64_t{m_nLength} - child->m_nLength;
    std::int64_t indexLength = std::int64_t{m_nIndexLength} - child->m_nIndexLength;
    child->Expand(request);
    m_nLength = Clamp32(length + child->m_nLength);
    m_nIndexLength = Clamp32(indexLength + child->m_nIndexLength);
  }
}

void CMiniParaList::ApplyFormat(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) {
  forRange(start, end, false, [&](CPara& child, std::int32_t a, std::int32_t b) {
    // forRange can hand over an empty part, which is not passed on. The dirty flags are still
    // carried up from each child visited, and never cleared here.
    if (a < b) child.ApplyFormat(dc, a, b, change);
    if (child.m_bDirtyA != 0) m_bDirtyA = 1;
    if (child.m_bDirtyB != 0) m_bDirtyB = 1;
  });
}

void CMiniParaList::ApplyFormatRange(CDC* dc, std::int32_t start, std::int32_t end, const CFormatChange& change) {
  // forRange does nothing for an empty range, so this case goes straight to the child at that
  // position, still as an empty range.
  if (start == end) {
    const Holder holder = holderOf(start);
    if (holder.child != nullptr) {
      const std::int32_t at = Clamp32(start - holder.start);
      holder.child->ApplyFormatRange(dc, at, at, change);
    }
    return;
  }
  forRange(start, end, false, [&](CPara& child, std::int32_t a, std::int32_t b) {
    if (a < b) child.ApplyFormatRange(dc, a, b, change);
    if (child.m_bDirtyA != 0) m_bDirtyA = 1;
    if (child.m_bDirtyB != 0) m_bDirtyB = 1;
  });
}

void CMiniParaList::RecalcLengths() {
  std::int64_t sum = 0;
  for (const auto& child : children_) {
    // Each child recounts before its length is added, so the sum rests on fresh values.
    child->RecalcLengths();
    sum += child->m_nLength;
  }
  const std::int32_t length = Clamp32(sum);
  if (length != m_nLength && LogLevelEnabled(kLogDebug)) {
    LogMessage(kLogDebug, "RecalcLengths", "Resetting CParaList from %d to %d", m_nLength, length);
  }
  m_nLength = m_nIndexLength = length;
}

void CMiniParaList::DeleteRange(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t& repaint, bool keep,
                                std::vector<std::unique_ptr<CRun>>* kept) {
  if (end < start) std::swap(start, end);
  if (start == end) return;
  // The range counts the positions as they were: a child's start does not
  // move back with what the children before it lost, or the next child
  // would lose positions outside the range.
  std::int64_t s = 0;
  for (const auto& child : children_) {
    if (s >= end) break;
    // The old length is kept for both the step and the total. Deleting 3 to 10 over lengths 5, 8
    // and 4 takes 3 to 5 from the first child and 0 to 5 from the second; stepping by the first
    // child's new length of 3 would take 0 to 7 instead.
    const std::int32_t length = child->m_nLength;
    if (s + length > start) {
      child->DeleteRange(dc, Clamp32(std::max<std::int64_t>(start - s, 0)),
                         Clamp32(std::min<std::int64_t>(length, end - s)), repaint, keep, kept);
      m_nLength = Clamp32(std::int64_t{m_nLength} - length + child->m_nLength);
    }
    s += length;
  }
}

std::int32_t CMiniParaList::FormatRange(std::int32_t start, std::int32_t end, std::int32_t value) {
  forRange(start, end, false, [&](CPara& child, std::int32_t a, std::int32_t b) { child.FormatRange(a, b, value); });
  return 0;
}

void CMiniParaList::RangeOperation(CDC* dc, std::int32_t start, std::int32_t end, std::int32_t a, std::int32_t b) {
  forRange(start, end, false,
           [&](CPara& child, std::int32_t from, std::int32_t to) { child.RangeOperation(dc, from, to, a, b); });
}

std::int32_t CMiniParaList::QueryEditAt(std::int32_t position) {
  // Only a child that holds the position; none past the end.
  const Holder holder = firstReaching([&](std::int64_t end, std::int64_t) { return end > position; });
  if (holder.child == nullptr) return 0;
  return holder.child->QueryEditAt(Clamp32(position - holder.start));
}

// A position past the end goes to the last child here and in the two methods below, whereas
// QueryEditAt answers 0 for it.
void CMiniParaList::EditAtPositionA(std::int32_t a, std::int32_t position) {
  const Holder holder = holderOf(position);
  if (holder.child != nullptr) holder.child->EditAtPositionA(a, Clamp32(position - holder.start));
}

void CMiniParaList::EditAtPositionB(std::int32_t a, std::int32_t position) {
  const Holder holder = holderOf(position);
  if (holder.child != nullptr) holder.child->EditAtPositionB(a, Clamp32(position - holder.start));
}

void CMiniParaList::EditAtPositionC(std::int32_t a, std::int32_t position) {
  const Holder holder = holderOf(position);
  if (holder.child != nullptr) holder.child->EditAtPositionC(a, Clamp32(position - holder.start));
}

// Keeps both counts side by side: the index picks the child, the full lengths give the shift. If
// the first child has length 5 and index length 4, index 5 asks the second child for its index 1
// and adds 5. An index past the end gives 0, not the length.
std::int32_t CMiniParaList::IndexToNonIndex(std::int32_t index, bool before) const {
  std::int64_t start = 0;
  std::int64_t indexStart = 0;
  for (const auto& child : children_) {
    if (index < indexStart + child->m_nIndexLength) {
      return Clamp32(start + child->IndexToNonIndex(Clamp32(index - indexStart), before));
    }
    start += child->m_nLength;
    indexStart += child->m_nIndexLength;
  }
  return 0;
}

// The mirror of IndexToNonIndex: in the same example, position 6 asks the second child at 1 and
// adds 4. Past the end it gives 0 too.
std::int32_t CMiniParaList::NonIndexToIndex(std::int32_t raw) const {
  std::int64_t start = 0;
  std::int64_t indexStart = 0;
  for (const auto& child : children_) {
    if (raw < start + child->m_nLength) {
      return Clamp32(indexStart + child->NonIndexToIndex(Clamp32(raw - start)));
    }
    start += child->m_nLength;
    indexStart += child->m_nIndexLength;
  }
  return 0;
}

// The start value reaches each child unchanged; only the offset moves on, by index lengths or full
// lengths as indexOnly says.
void CMiniParaList::GetRun(std::int32_t start, std::vector<CRun*>& runs, std::vector<std::int32_t>& starts,
                           std::int32_t offset, bool indexOnly) const {
  std::int64_t at = offset;
  for (const auto& child : children_) {
    child->GetRun(start, runs, starts, Clamp32(at), false);
    at += indexOnly ? child->m_nIndexLength : child->m_nLength;
  }
}

std::int32_t CMiniParaList::FindMarkForward(std::int32_t position, const char* name, std::string& text) const {
  return askForward(position, [&](CPara& child, std::int32_t p) { return child.FindMarkForward(p, name, text); });
}

std::int32_t CMiniParaList::FindMarkBackward(std::int32_t position, const char* name, std::string& text) const {
  if (position < 0 || position >= m_nLength) position = m_nLength;
  return askBackward(position, [&](CPara& child, std::int32_t p) { return child.FindMarkBackward(p, name, text); });
}

// The functor sees the list opened, then the children in the range, then the list closed. A false
// from the opening or a child stops the walk, and the closing call is then left out. An empty
// range succeeds without any call.
bool CMiniParaList::WalkRange(std::int32_t start, std::int32_t end, HvrUtil::IFromStartToEndFunctor& functor,
                              std::int32_t offset) {
  if (end < start) std::swap(start, end);
  if (start == end) return true;
  if (!functor.BeginCellList(this, start, end, offset)) return false;
  std::int64_t p = 0;
  for (const auto& child : children_) {
    if (p >= end) break;
    const std::int32_t length = child->m_nLength;
    const std::int64_t a = std::max<std::int64_t>(0, start - p);
    const std::int64_t b = std::min<std::int64_t>(length, end - p);
    if (a < b && b > 0 && a < length) {
      // The range is in the child's positions while the offset carries its place in the whole.
      // With offset 100, range 3 to 10 and lengths 5 and 8, the children get 3 to 5 at 100 and 0
      // to 5 at 105.
      if (!child->WalkRange(Clamp32(a), Clamp32(b), functor, Clamp32(offset + p))) return false;
    }
    p += length;
  }
  return functor.EndCellList(this);
}

CPara* CMiniParaList::GetLastTextPara() {
  if (children_.empty()) return nullptr;
  // Asks the last child instead of returning it, so a child that holds paragraphs itself can
  // answer with one of its own.
  return children_.back()->GetLastTextPara();
}

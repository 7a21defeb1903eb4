// The display window's selection as the host and the text ranges read and
// set it, and the search for the nth occurrence of a word.
#include <algorithm>
#include <cstdint>

#include "core/log/log.h"
#include "layout/article/clamp32.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "text/lstring/lstring.h"

using layout_article::Clamp32;

namespace {

// Unit by unit over the whole length of both: a word equals the wanted text
// only when every unit does.
bool SameUnits(const CLString& a, const CLString& b) {
  const int length = a.GetLength();
  if (length != b.GetLength()) return false;
  for (int i = 0; i < length; ++i) {
    if (a.GetAt(i) != b.GetAt(i)) return false;
  }
  return true;
}

}  // namespace

void CFEdit::GetSelection(std::int32_t* start, std::int32_t* end, bool asIndex) {
  if (selStart_ == selEnd_ && caretPos_ != -1) selStart_ = selEnd_ = caretPos_;
  std::int64_t s = selStart_;
  std::int64_t e = selEnd_;
  if (asIndex && bodyList_ != nullptr) {
    s = std::int64_t{bodyList_->NonIndexToIndex(selStart_)} + HeaderStoredLength();
    e = std::int64_t{bodyList_->NonIndexToIndex(selEnd_)} + HeaderStoredLength();
  }
  if (start != nullptr) *start = Clamp32(s);
  if (end != nullptr) *end = Clamp32(e);
}

void CFEdit::GetSelectionAbsolute(std::int32_t* start, std::int32_t* end) {
  if (start == nullptr || end == nullptr) return;
  GetSelection(start, end, false);
  const std::int32_t header = headerList_ != nullptr ? headerList_->m_nLength : 0;
  *start = Clamp32(std::int64_t{*start} + header);
  *end = Clamp32(std::int64_t{*end} + header);
}

void CFEdit::SetSelection(std::int32_t start, std::int32_t end, bool noCaret) {
  if (start == -1) {
    selStart_ = selEnd_ = caretPos_;
  } else if (start == 0 && end == -1 && !continuous_) {
    selStart_ = 0;
    selEnd_ = bodyList_ != nullptr ? bodyList_->m_nLength : 0;
  } else {
    // Continuous text has no whole body to select: (0, -1) stays as given.
    selStart_ = start;
    selEnd_ = end;
  }
  if (!noCaret) {
    caretPos_ = selEnd_;
    SetCaret(selEnd_);
  }
  UpdateSelection();
}

bool CFEdit::SelectOccurrence(const CLString& word, std::int32_t n, const refs::CExtRef* reference) {
  if (bodyList_ == nullptr || n < 1) return false;
  // The text layer's case folding is not provided here.
  VESTAMAR_PORT_NOTICE();
  std::int32_t position = 0;
  if (reference != nullptr) position = std::max(bodyList_->FindReference(reference, false), 0);
  std::int32_t count = 0;
  for (;;) {
    std::int32_t start = -1;
    std::int32_t end = -1;
    CLString text;
    // The next word at or after the position.
    bodyList_->GetNextWord(position - 1, start, end, &text);
    if (start == end || start < 0 || end <= position - 1) return false;
    if (SameUnits(text, word) && ++count == n) {
      SetSelection(start, end, false);
      return true;
    }
    position = end;
  }
}

/*
 * Edits multilingual text at the level of its stored units: folding letter forms, reserving room,
 * appending one character and squeezing spaces. CollapseSpaces works in place, moving the kept
 * units forward.
 */
#include <algorithm>

#include "text/lstring/final_letter_forms.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace {

using languageruns::kDefaultLanguage;
using languageruns::kRunEnd;
using languageruns::kRunStart;
using size_type = unicode::ustring::size_type;

constexpr char16_t kSpace = u' ';

}  // namespace

void CMLString::FoldFinalForms() {
  if (!text_.empty()) FoldFinalLetterForms(text_.data(), static_cast<int>(text_.size()));
}

void CMLString::Reserve(int n) {
  if (n > 0) text_.reserve(static_cast<size_type>(n) + 1);
}

CMLString& CMLString::AppendChar(char16_t ch, int languageId) {
  if (ch == 0) return *this;
  const auto id = static_cast<std::uint16_t>(languageId);
  if (id == 0 || id == kDefaultLanguage) {
    text_.push_back(ch);
    return *this;
  }
  const char16_t run[] = {kRunStart, id, ch, kRunEnd};
  text_.append(run, 4);
  return *this;
}

void CMLString::CollapseSpaces() {
  char16_t* units = text_.data();
  const size_type n = text_.size();
  size_type written = 0;
  bool spacePending = false;
  for (size_type i = 0; i < n; ++i) {
    const char16_t unit = units[i];
    if (unit == kSpace) {
      // Markers count as written, so a space after a leading run start is kept. "  a  b " becomes
      // "a b".
      spacePending = written > 0;
      continue;
    }
    if (spacePending) {
      // This space stands for at least one skipped unit, so the write position never overtakes the
      // read position.
      units[written++] = kSpace;
      spacePending = false;
    }
    units[written++] = unit;
    // The identifier after a run start is copied whatever it is.
    if (unit == kRunStart && i + 1 < n) units[written++] = units[++i];
  }
  // A space still pending here was never written, which drops trailing spaces.
  if (written != n) text_.resize(written);
}

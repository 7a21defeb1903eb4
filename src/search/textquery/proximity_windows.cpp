/*
 * Works out how far n words or n verses reach from a position. WordWindows steps through the
 * loaded article word by word; VerseWindows moves a reference through the versification and turns
 * wrapping or failure into a bound. Load must come before the word steps.
 */
#include "search/textquery/proximity_windows.h"

#include <climits>

#include "core/log/assertion.h"
#include "refs/display/read_codes.h"
#include "refs/ref/ext_ref.h"
#include "search/textquery/title_seams.h"

namespace KardoRes {
namespace {

// Steps longer than this go round any versification.
constexpr int32_t kMostVerseSteps = 65535;

}  // namespace

void WordWindows::Load(int32_t article) {
  // A failed load is remembered too, so asking again for the same article neither retries nor
  // reports it twice.
  if (any_ && article == article_) return;
  any_ = true;
  article_ = article;
  loaded_ = words_ != nullptr && words_->LoadArticle(article);
  if (!loaded_) {
    AssertionInfo info("pTitle->LoadArticle(lArticle, &Article)", __FILE__, __LINE__);
    ReportAssertion(info);
  }
}

int32_t WordWindows::Before(int32_t pos, int32_t n) const {
  if (!loaded_) return pos;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t previous = words_->PreviousWordStart(pos);
    if (previous <= 0) return 0;
    if (previous >= pos) break;  // no earlier word
    pos = previous;
  }
  return pos;
}

int32_t WordWindows::After(int32_t pos, int32_t n) const {
  if (!loaded_) return pos;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t next = words_->NextWordStart(pos);
    if (next <= pos) break;  // the end of the article
    pos = next;
  }
  return pos;
}

int64_t VerseWindows::Before(int32_t verse, int32_t n) const {
  refs::CExtRef ref(static_cast<refs::RefNumber>(verse), map_);
  // Plain counting stops at 1: verse 3 less 5 gives 1, not -2. The 64-bit arithmetic keeps large
  // counts from overflowing.
  if (map_ == nullptr || !ref.IsValid()) return verse - int64_t{n} < 1 ? 1 : verse - int64_t{n};
  if (n > kMostVerseSteps || ref.Back(n) == refs::kRefFailed) return 1;
  const int32_t moved = ref.GetNumber();
  // Stepping back can only lower the number, so a result that is not lower shows a wrap.
  return moved >= verse ? 1 : moved;  // wrapped past the start
}

int64_t VerseWindows::After(int32_t verse, int32_t n) const {
  refs::CExtRef ref(static_cast<refs::RefNumber>(verse), map_);
  if (map_ == nullptr || !ref.IsValid()) return verse + int64_t{n};
  if (n > kMostVerseSteps || ref.Forward(n) == refs::kRefFailed) return INT32_MAX;
  const int32_t moved = ref.GetNumber();
  if (moved > verse) return moved;
  // Wrapped past the end: the last verse, one step back from the first.
  refs::CExtRef last(static_cast<refs::RefNumber>(1), map_);
  // Number 1 need not exist in this versification, so it is moved to a valid verse before stepping
  // back.
  last.SnapToValid(map_);
  if (last.Back(1) == refs::kRefFailed) return INT32_MAX;
  return last.GetNumber();
}

}  // namespace KardoRes

// Bounds and endpoints: linear positions mapped to (article, offset) by
// bisecting the article index's cumulative starts, kept inside the bounds.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>

#include "core/com/wide_str.h"
#include "core/log/assertion.h"
#include "indexes/article/article_index.h"
#include "indexes/position/position_string.h"
#include "layout/title/title.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace KardoRes {

// Linear position at which the article begins. Without an article index every article begins at 0,
// and FindArticle then puts each position in article 0 with the position itself as offset.
std::int32_t CKardoResourceTextRange::ArticleStart(std::uint32_t article) const {
  if (articleIndex_ == nullptr) return 0;
  return static_cast<std::int32_t>(articleIndex_->GetCumulativeCount(static_cast<std::int32_t>(article), false));
}

// The same cumulative count, but with the article itself included.
std::int32_t CKardoResourceTextRange::ArticleEnd(std::uint32_t article) const {
  if (articleIndex_ == nullptr) return 0;
  return static_cast<std::int32_t>(articleIndex_->GetCumulativeCount(static_cast<std::int32_t>(article), true));
}

// Fills the bounds directly through FindArticle, because SetPosition clips to these very bounds.
// When the last article's end equals the next article's start, the upper bound is stored as that
// next article at offset 0. The current start and end are not clipped again here.
void CKardoResourceTextRange::SetBounds(std::int32_t firstArticle, std::int32_t lastArticle) {
  lower_ = Endpoint{};
  lower_.m_nLinear = ArticleStart(static_cast<std::uint32_t>(firstArticle));
  FindArticle(lower_.m_nLinear, lower_.m_nArticle, lower_.m_nOffset);
  upper_ = Endpoint{};
  upper_.m_nLinear = ArticleEnd(static_cast<std::uint32_t>(lastArticle));
  FindArticle(upper_.m_nLinear, upper_.m_nArticle, upper_.m_nOffset);
}

void CKardoResourceTextRange::SetBoundsFromTitle() {
  if (title_ == nullptr) return;
  SetBounds(title_->GetFirstArticle(), title_->GetLastArticle());
}

// Finds the last article whose start is at or before the position. With starts 0, 10, 25 and 40,
// position 30 gives article 2 and offset 5. Where several articles share one start, the last of
// them is chosen.
bool CKardoResourceTextRange::FindArticle(std::int32_t linear, std::uint32_t& article, std::int32_t& offset) const {
  const std::int32_t count = articleIndex_ != nullptr ? articleIndex_->GetArticleCount() : 0;
  std::int32_t low = 0;
  std::int32_t high = count - 1;
  while (low < high) {
    // Articles below low start at or before the position, and those above high start after it.
    // This needs starts that never decrease.
    const std::int32_t middle = (low + high) / 2;
    if (ArticleStart(static_cast<std::uint32_t>(middle)) > linear)
      high = middle - 1;
    else
      low = middle + 1;
  }
  // The loop stops without having tested low, so one more comparison chooses between it and the
  // article before.
  std::int32_t found = ArticleStart(static_cast<std::uint32_t>(low)) <= linear ? low : low - 1;
  // A position before the first article's start still lies in the first.
  if (found < 0) found = 0;
  article = static_cast<std::uint32_t>(found);
  // A damaged article index may give starts far from the position (even
  // below 0): the offset is taken in 64 bits and held to what an int holds.
  const std::int64_t within = std::int64_t{linear} - ArticleStart(article);
  offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(within, INT32_MIN, INT32_MAX));
  return true;
}

// A negative position stands for the upper bound, which is why callers that compute positions must
// clamp them at 0 first.
void CKardoResourceTextRange::SetPosition(std::int32_t linear, Endpoint& endpoint, std::int32_t rawOffset) const {
  if (linear < 0) linear = upper_.m_nLinear;
  endpoint.m_nLinear = linear;
  endpoint.m_nRawOffset = rawOffset;
  const bool found = FindArticle(linear, endpoint.m_nArticle, endpoint.m_nOffset);
  if (!found) {
    AssertionInfo info("bFound", __FILE__, __LINE__);
    ReportAssertion(info);
  }
  // Clipping copies the whole bound, so the linear position, article and offset keep agreeing. The
  // raw offset passed in is replaced along with them.
  if (endpoint.m_nLinear > upper_.m_nLinear)
    endpoint = upper_;
  else if (endpoint.m_nLinear < lower_.m_nLinear)
    endpoint = lower_;
}

// Keeps the start from passing the end by pulling the end along: on a range from 10 to 20, a start
// of 25 leaves both at 25 if the bounds allow it.
void CKardoResourceTextRange::SetStart(std::int32_t linear, std::int32_t rawOffset) {
  SetPosition(linear, start_, rawOffset);
  if (end_.m_nLinear < start_.m_nLinear) end_ = start_;
}

// The mirror of SetStart: on a range from 10 to 20, an end of 5 moves the start down to 5 as well.
void CKardoResourceTextRange::SetEnd(std::int32_t linear, std::int32_t rawOffset) {
  SetPosition(linear, end_, rawOffset);
  if (end_.m_nLinear < start_.m_nLinear) start_ = end_;
}

// The length is a difference of linear positions, so it also holds for a range that runs over
// several articles. It does not go negative as long as the endpoints are set through SetStart and
// SetEnd.
void CKardoResourceTextRange::GetPosition(std::uint32_t& article, std::int32_t& offset, std::int32_t& length) const {
  article = start_.m_nArticle;
  offset = start_.m_nOffset;
  length = end_.m_nLinear - start_.m_nLinear;
}

unicode::ustring CKardoResourceTextRange::FormatPosition() const {
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t length = 0;
  GetPosition(article, offset, length);
  const HvrUtil::CPositionString position(title_, article, static_cast<std::uint32_t>(offset),
                                          static_cast<std::uint32_t>(length));
  return position.Format(false);
}

// No exception leaves this method; each becomes a result code. The output is cleared first and
// filled only after the last step that can throw, so a failed call leaves a null pointer.
HRESULT CKardoResourceTextRange::GetPositionString(char16_t** text) const {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  try {
    WideStrResultBuilder made;
    const unicode::ustring position = FormatPosition();
    char16_t* copy = made.text(std::u16string_view(position.c_str(), position.size()));
    made.handOut();
    *text = copy;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (long code) {
    // Result codes are also thrown as plain long values. Only the out-of-memory code is kept;
    // others are reported as E_FAIL.
    return code == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

// Works on local endpoints, leaving the range itself alone. Both go through SetPosition, so an
// article that sticks out of the bounds is cut to them, and one wholly outside shrinks to a single
// bound.
std::pair<CKardoResourceTextRange::Endpoint, CKardoResourceTextRange::Endpoint> CKardoResourceTextRange::GetArticleExtent(
    const Endpoint& endpoint) const {
  std::pair<Endpoint, Endpoint> extent;
  SetPosition(ArticleStart(endpoint.m_nArticle), extent.first, -1);
  SetPosition(ArticleEnd(endpoint.m_nArticle), extent.second, -1);
  return extent;
}

}  // namespace KardoRes

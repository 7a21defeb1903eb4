/*
 * Answers requests about places in a resource by working through a temporary text range: saved
 * text into a span, a span into saved text, and a place into the one some units away. Each request
 * first binds a fresh range to the resource and its title, and gives up with false or an empty
 * text when there is no title. Results are copied out of the range before it goes away, so nothing
 * is kept between calls.
 */
#include "resource/kardo/range_requests.h"

#include "core/interfaces/resource_text_range.h"
#include "core/util/runtime_error.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace KardoRes {
namespace {

// A range over the resource, or false when the resource has no title yet.
bool Bind(CKardoResource& resource, CKardoResourceTextRange& range) {
  if (resource.title() == nullptr) return false;
  range.Init(&resource, resource.title());
  return true;
}

SearchUtil::CArticleOffsetRange SpanOf(const CKardoResourceTextRange& range) {
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  std::int32_t length = 0;
  range.GetPosition(article, offset, length);
  // A negative length becomes 0 before the cast; cast as it is, -1 would turn into a length of
  // 4294967295.
  return SearchUtil::CArticleOffsetRange(article, static_cast<std::uint32_t>(offset),
                                         static_cast<std::uint32_t>(length < 0 ? 0 : length));
}

}  // namespace

// A text that is neither a position nor a saved range of this resource
// (damaged forms included) is no position; only running out of memory
// passes.
bool RestorePersistedRange(CKardoResource& resource, const char16_t* text, SearchUtil::CArticleOffsetRange& range) {
  if (text == nullptr) return false;
  try {
    CKardoResourceTextRange restored;
    if (!Bind(resource, restored) || !restored.Restore(unicode::ustring(text))) return false;
    range = SpanOf(restored);
    return true;
  } catch (const util::RuntimeError&) {
    return false;
  } catch (long) {
    return false;
  }
}

unicode::ustring PersistedTextOf(CKardoResource& resource, const SearchUtil::CArticleOffsetRange& range) {
  CKardoResourceTextRange span;
  if (!Bind(resource, span)) return {};
  span.SetFromArticleOffsetRange(range, false);
  return span.Save(CKardoResourceTextRange::kSaveFull);
}

bool MoveByUnit(CKardoResource& resource, std::int32_t article, std::int32_t offset, const char16_t* unit,
                std::int32_t kind, std::int32_t count, std::int32_t& outArticle, std::int32_t& outOffset) {
  CKardoResourceTextRange range;
  if (!Bind(resource, range)) return false;
  const unicode::ustring start =
      resource.FormatPosition(SearchUtil::CArticleOffsetRange(static_cast<std::uint32_t>(article),
                                                              static_cast<std::uint32_t>(offset), 0));
  if (range.SetFromPositionString(start.c_str()) != 0) return false;
  std::int32_t moved = 0;
  // A move that succeeds but covers no units, as at an edge of the text, counts as a failure. The
  // outputs are written only after this test, so on false they keep the caller's values.
  if (range.Move(kTextRangeStart, unit, kind, count, &moved) != S_OK || moved == 0) return false;
  const SearchUtil::CArticleOffsetRange place = SpanOf(range);
  outArticle = static_cast<std::int32_t>(place.StartArticle());
  outOffset = static_cast<std::int32_t>(place.StartOffset());
  return true;
}

}  // namespace KardoRes

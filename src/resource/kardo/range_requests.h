// What the resource object asks of its text ranges: restoring a persisted
// range, the persisted text of a span, and moving a place by Bible units.
// Internal to the resource area.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"
#include "searchindex/article_offset_range.h"

namespace KardoRes {

class CKardoResource;

// The span of a persisted text range of this resource; false when the text
// is none.
bool RestorePersistedRange(CKardoResource& resource, const char16_t* text, SearchUtil::CArticleOffsetRange& range);
// The persisted text of a range over the span; empty when there is none.
unicode::ustring PersistedTextOf(CKardoResource& resource, const SearchUtil::CArticleOffsetRange& range);
// Moves the start of a range at (article, offset) by the unit ("sr:bible:1",
// "sr:bible:2") with the move kind and count of the range's Move; true, with
// the new place, when the move succeeded and moved.
bool MoveByUnit(CKardoResource& resource, std::int32_t article, std::int32_t offset, const char16_t* unit,
                std::int32_t kind, std::int32_t count, std::int32_t& outArticle, std::int32_t& outOffset);

}  // namespace KardoRes

// What the moves by units and the position codes of a text range share: an
// endpoint's place in its paragraph list, the word around it, the exact
// plain text of a few positions, the article extents, and the scheme record
// of the reference navigation. Internal to the text range's unit files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/unicode/ustring.h"
#include "resource/navigation/reference_navigator.h"
#include "resource/textrange/kardo_resource_text_range.h"

class CArticle;
class CParaList;

namespace KardoRes::range_units {

using Endpoint = CKardoResourceTextRangeEndpoint;

// The endpoint's article made current and its offset resolved to a list
// position (no list when the article does not load or no list holds it).
struct ListPlace {
  CParaList* list = nullptr;
  std::int32_t position = -1;
};
ListPlace ResolveEndpoint(CKardoResourceTextRange& range, const Endpoint& endpoint);

// The word around the endpoint's list position, in list positions; empty
// (start == end) when there is none.
struct WordAround {
  ListPlace place;
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool IsWord() const { return place.list != nullptr && start != end; }
};
WordAround FindWordAround(CKardoResourceTextRange& range, const Endpoint& endpoint, bool simple);

// The linear position of a list position of the current article (converted
// to an index position, the header's length added for a body list).
std::int32_t CurrentListLinear(CKardoResourceTextRange& range, const CParaList* list, std::int32_t position);

// Cumulative start and end of an article; 0 without an article index.
std::int32_t ArticleStartOf(const CKardoResourceTextRange& range, std::uint32_t article);
std::int32_t ArticleEndOf(const CKardoResourceTextRange& range, std::uint32_t article);

// The exact 16-bit text written for the linear positions [from, to), the
// writer's closing unit left out. Both ends are clamped to the bounds.
std::u16string ExactText(CKardoResourceTextRange& range, std::int32_t from, std::int32_t to);

// How many units at the front (or the back) of the text are non-spacing
// marks (general category Mn); a surrogate pair counts two units.
std::int32_t LeadingMarks(std::u16string_view text);
std::int32_t MarksBefore(std::u16string_view text, std::size_t end);

// The navigation's scheme record whose scheme text is the name upper-cased
// ("bible" finds "BIBLE"); none when the navigation has no such scheme.
std::optional<SchemeEntry> FindSchemeRecord(CReferenceNavigator& navigation, const unicode::ustring& name);

// (article, offset) pairs, for comparisons with scheme and reference spans.
struct Place {
  std::int64_t article = 0;
  std::int64_t offset = 0;
  friend auto operator<=>(const Place&, const Place&) = default;
};
inline Place PlaceOf(const Endpoint& endpoint) {
  return {static_cast<std::int64_t>(endpoint.m_nArticle), endpoint.m_nOffset};
}
inline Place StartOf(const SchemeEntry& entry) { return {entry.startArticle, entry.startOffset}; }
inline Place EndOf(const SchemeEntry& entry) { return {entry.endArticle, entry.endOffset}; }

// The level a reference unit steps by: -1 without a level above 0, else
// the smaller of the level and the scheme's field count.
std::int32_t ReferenceLevel(std::int32_t unitLevel, std::int32_t fieldCount);

}  // namespace KardoRes::range_units

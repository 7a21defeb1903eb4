/*
 * Turns a reference or a query into places in a title, and those places into ranges or position
 * strings. Both functions bind a temporary range to the resource and title, build a reference
 * source from it, and let that source do the lookup. Results are appended to the caller's vector,
 * so entries already there stay.
 */
#include "resource/textrange/text_range_searches.h"

#include "core/collections/name_value_map.h"
#include "core/params/parameter_text.h"
#include "indexes/position/position_string.h"
#include "layout/references/data_type_name_maps.h"
#include "layout/title/title.h"
#include "resource/names/data_type_names.h"
#include "resource/textrange/kardo_resource_text_range.h"
#include "resource/textrange/text_range_reference_source.h"
#include "resource/textrange/text_range_resource.h"

namespace KardoRes {

bool FindReferenceRanges(ITextRangeResource& resource, CTitle& title, const unicode::ustring& text,
                         std::uint32_t maximum, std::vector<std::unique_ptr<CKardoResourceTextRange>>& ranges) {
  CKardoResourceTextRange probe;
  probe.Init(&resource, &title);
  RangeReferenceSource source(probe);
  const bool stock = resource.HasStockIndex();
  // The same threshold goes into the lookup and is checked against the score it returns. With
  // stock indexes a score of 99 is refused; without them 80 is enough.
  const int minimum = stock ? 100 : 80;
  std::vector<ITextRangeReferenceSource::Places> groups;
  const int score = source->LookupReference(text, minimum, groups, maximum);
  if (score < minimum) return ranges.empty();
  // Topics and texts of a resource without stock indexes end with their
  // contents entry.
  const bool contents = !stock && ResUtil::IsTopicOrTextReference(HvrUtil::ToOldDataTypeName(text));
  for (const ITextRangeReferenceSource::Places& group : groups) {
    for (const SearchUtil::CArticleOffsetRange& place : group) {
      // The limit counts ranges the caller already had: with maximum 5 and three present, at most
      // two are added.
      if (ranges.size() >= maximum) return ranges.empty();
      auto range = std::make_unique<CKardoResourceTextRange>();
      range->Init(&resource, &title);
      range->SetFromArticleOffsetRange(place, contents);
      ranges.push_back(std::move(range));
    }
  }
  return ranges.empty();
}

HRESULT RunSearch(ITextRangeResource& resource, CTitle& title, const unicode::ustring& query,
                  const unicode::ustring& options, std::uint32_t reserved, std::vector<unicode::ustring>& positions) {
  NameValueMap map;
  if (!options.empty()) ParseNameValuePairs(map, options);
  CKardoResourceTextRange probe;
  probe.Init(&resource, &title);
  RangeReferenceSource source(probe);
  ITextRangeReferenceSource::Places hits;
  source->SearchQuery(query, map, reserved, hits);
  for (const SearchUtil::CArticleOffsetRange& hit : hits) {
    // A hit inside one article is written as start and length: offsets 40 to 55 give start 40,
    // length 15, and equal offsets give length 0. A hit across articles has no such length, so a
    // range formats it.
    if (hit.StartArticle() == hit.EndArticle() && hit.EndOffset() >= hit.StartOffset()) {
      const HvrUtil::CPositionString position(&title, hit.StartArticle(), hit.StartOffset(),
                                              hit.EndOffset() - hit.StartOffset());
      positions.push_back(position.Format(false));
    } else {
      CKardoResourceTextRange range;
      range.Init(&resource, &title);
      range.SetFromArticleOffsetRange(hit, false);
      positions.push_back(range.FormatPosition());
    }
  }
  return S_OK;
}

}  // namespace KardoRes

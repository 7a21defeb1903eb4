/*
 * Answers a search's questions about one resource from its title, its stock indexes, its metadata
 * or its own reference calls. Questions about data types and reference scores go to the stock data
 * types when the resource has stock indexes, and to the resource's own calls otherwise. A missing
 * title, index or metadata element gives null, zero or an empty value, so callers must test for
 * these.
 */
#include "search/state/kardo_search_resource.h"

#include "core/com/wide_str.h"
#include "indexes/book/bk_index.h"
#include "layout/title/title.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_indexes.h"

namespace KardoRes {

CTitle* CKardoSearchResource::GetSearchTitle() { return resource_.title(); }

indexes::CArticleIndex* CKardoSearchResource::GetArticleIndex() {
  CTitle* title = resource_.title();
  // Either link may be missing, the title or its book index; the null that results makes the
  // search state refuse each place.
  indexes::CBkIndex* book = title != nullptr ? title->GetBkIndex() : nullptr;
  return book != nullptr ? book->GetArticleIndex() : nullptr;
}

std::uint32_t CKardoSearchResource::GetTitleWord() {
  CTitle* title = resource_.title();
  return title != nullptr ? title->GetTitleFlags() : 0;
}

std::string CKardoSearchResource::GetMapName() {
  CTitle* title = resource_.title();
  return title != nullptr ? std::string(title->GetRefMapName()) : std::string();
}

bool CKardoSearchResource::HasDataType(const unicode::ustring& name) {
  if (resource_.HasStockIndexes() != 0) return resource_.stockDataTypes().HasDataType(name);
  WideStrListHolder names;
  // A failed listing counts as not having the type.
  if (resource_.GetReferenceDataTypes(names.countSlot(), names.textsSlot()) < 0) return false;
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    if (names.get()[i] != nullptr && name == names.get()[i]) return true;
  }
  return false;
}

std::int32_t CKardoSearchResource::LookupReference(const unicode::ustring& reference, std::int32_t quality,
                                                   std::vector<SearchUtil::CArticleOffsetRange>* ranges) {
  // Text without a dot is taken as a bare type name and answered all or nothing, 100 or 0;
  // CKardoSearchState::Prepare tests for exactly 100. No ranges are added on this path.
  if (reference.view().find(u'.') == std::u16string_view::npos) return HasDataType(reference) ? 100 : 0;
  if (resource_.HasStockIndexes() != 0) {
    std::vector<ResUtil::CResolvedReference> found;
    const int confidence = resource_.stockDataTypes().ResolveReferenceText(reference, quality, &found);
    if (ranges != nullptr) {
      // One resolved reference may bring several ranges; they are flattened behind whatever the
      // caller's vector already holds.
      for (const ResUtil::CResolvedReference& entry : found)
        ranges->insert(ranges->end(), entry.ranges.begin(), entry.ranges.end());
    }
    return confidence;
  }
  std::int32_t score = 0;
  // A failed call and a score of zero or less both come back as 0, before any positions are
  // converted.
  if (resource_.ScoreReference(reference.c_str(), quality, 0, &score) < 0 || score <= 0) return 0;
  if (ranges != nullptr) {
    WideStrListHolder positions;
    // The score stands even when the conversion fails or no position parses, so a positive answer
    // can come without ranges. A caller that needs a place checks for that, as Prepare does.
    if (resource_.ConvertReferenceToPositions(reference.c_str(), 0xFFFFFFFF, 0, positions.countSlot(),
                                              positions.textsSlot()) >= 0) {
      for (std::uint32_t i = 0; i < positions.size(); ++i) {
        SearchUtil::CArticleOffsetRange range;
        if (positions.get()[i] != nullptr && resource_.ParsePosition(positions.get()[i], range))
          ranges->push_back(range);
      }
    }
  }
  return score;
}

void CKardoSearchResource::ReferencesAt(const unicode::ustring& dataType, const SearchUtil::CArticleOffsetRange& place,
                                        std::vector<unicode::ustring>& out) {
  std::vector<unicode::ustring> found;
  resource_.DoFindReferences(place, dataType, false, found);
  // Appends, so a caller that wants this place's references alone clears its vector first, as
  // Satisfies does.
  out.insert(out.end(), found.begin(), found.end());
}

// A search index file is searched whatever the manifest's search-index
// version: without one the resource only answers references otherwise.
SearchUtil::CIndexManager* CKardoSearchResource::GetStockIndex() {
  return resource_.stockIndexes().GetIndexCount() > 0 ? resource_.stockIndexes().GetIndex(0) : nullptr;
}

bool CKardoSearchResource::HasStockIndexStream() {
  return resource_.stockIndexes().GetIndexCount() > 0 && resource_.stockIndexes().GetIndexFile(0) != nullptr;
}

XmlDom::XmlElement CKardoSearchResource::GetSearchMetadata() {
  void* element = nullptr;
  // Only S_OK counts: another success code gives an empty element, just as a failure does.
  if (resource_.GetMetadataElement(InterfaceId(), &element) != S_OK || element == nullptr) return {};
  return *static_cast<XmlDom::XmlElement*>(element);
}

}  // namespace KardoRes
